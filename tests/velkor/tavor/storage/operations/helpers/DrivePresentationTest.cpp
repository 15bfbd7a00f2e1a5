// Marketing block counts (table rows first, else the decimal figure cut to
// one decimal and shown in binary units) and the location hint.
#include <gtest/gtest.h>

#include "tests/velkor/tavor/storage/operations/helpers/HelperTree.h"
#include "velkor/tavor/storage/operations/helpers/DrivePresentation.h"

namespace drive_presentation {

TEST(DrivePresentation, MarketingBlocks) {
  struct Row {
    const char* total;      // null: no attribute
    const char* blockSize;  // null: no attribute
    const char* expected;
  };
  const Row rows[] = {
      {nullptr, nullptr, ""},
      {"1953525168", nullptr, "2147483648"},
      {"636508", nullptr, "675840"},
      {"976773168", "4096", "1048576000"},
      {"01953525168", nullptr, "2147483650"},
      {"1000000000", nullptr, "1073741830"},
      {"1875385008", nullptr, "2013475640"},
      {"244190646", "4096", "268435460"},
      {"0", nullptr, "10"},
      {"many", nullptr, "10"},
      // No capacity can be shown: a block size of 0 or past 16 bits, a total
      // that is not finite or is negative.
      {"1000", "0", ""},
      {"1000", "65536", ""},
      {"inf", nullptr, ""},
      {"-5", nullptr, ""},
      {"1e300", nullptr, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.total ? row.total : "(none)");
    helper_tree::Tree t;
    if (row.total) helper_tree::set(t.logicalDrive, "ATTR_NAME_TOTAL_BLOCKS", row.total);
    if (row.blockSize) helper_tree::set(t.logicalDrive, "ATTR_NAME_BLOCK_SIZE", row.blockSize);
    EXPECT_EQ(StoragePres::PhysicalDrive::marketingBlocksFor(*t.logicalDrive), row.expected);
  }
}

TEST(DrivePresentation, LocationHint) {
  struct Row {
    const char* controllerName;
    const char* box;
    const char* bay;
    const char* expected;
  };
  const char* kNamed = "ATTR_VALUE_CONTROLLER_NAME_HESKER";
  const Row rows[] = {
      {kNamed, "0", "6", "ATTR_VALUE_LOCATION_HINT_FARTHEST_FROM_MEMORY"},
      {kNamed, "0", "7", "ATTR_VALUE_LOCATION_HINT_CLOSEST_TO_MEMORY"},
      {kNamed, "0", "5", "ATTR_VALUE_LOCATION_HINT_NONE"},
      {kNamed, "1", "6", "ATTR_VALUE_LOCATION_HINT_NONE"},
      {kNamed, "0", nullptr, "ATTR_VALUE_LOCATION_HINT_NONE"},
      {"ATTR_VALUE_CONTROLLER_NAME_OTHER", "0", "7", "ATTR_VALUE_LOCATION_HINT_NONE"},
  };
  for (const Row& row : rows) {
    helper_tree::Tree t;
    helper_tree::set(t.controller, "ATTR_NAME_CONTROLLER_NAME", row.controllerName);
    helper_tree::set(t.logicalDrive, "ATTR_NAME_BOX", row.box);
    if (row.bay) helper_tree::set(t.logicalDrive, "ATTR_NAME_BAY", row.bay);
    EXPECT_EQ(StoragePres::PhysicalDrive::locationHintFor(t.controller, *t.logicalDrive), row.expected);
  }
}

}  // namespace drive_presentation
