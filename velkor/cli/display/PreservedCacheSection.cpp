#include "velkor/cli/display/PreservedCacheSection.h"

#include <cstdio>

#include "velkor/cli/display/DisplayStream.h"
#include "velkor/cli/display/Primitives.h"
#include "velkor/model/PreservedLogicalDrive.h"

namespace velkor::cli {

void printPreservedCacheSection(const PreservedLogicalDrive* record, int section) {
  if (record == nullptr) return;
  const unsigned number =
      section < 0 ? record->getPreservedContainerNumber() : static_cast<unsigned>(section);
  CONFIGOUT->printf("\nCache Section# %u\n", number);
  char value[32];
  std::snprintf(value, sizeof value, "%d", static_cast<int>(record->getPreservedContainerNumber()));
  printProperty("Logical Drive Number", value);
  std::snprintf(value, sizeof value, "%d", static_cast<int>(record->getPreservedCachedPages()));
  printProperty("Number of Preserved Cache Pages", value);
  std::snprintf(value, sizeof value, "%d percent",
                static_cast<int>(record->getPreservedCachedPercentage()));
  printProperty("Percentage of Cache Pages Preserved", value);
  CONFIGOUT->write("\n");
}

}  // namespace velkor::cli
