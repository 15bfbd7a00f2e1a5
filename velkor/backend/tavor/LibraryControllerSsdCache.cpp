// The SSD caching properties of a library controller.
#include <cstdint>
#include <cstdio>
#include <string>

#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/tavor/TavorAdapterLine.h"
#include "velkor/model/AttributeTranslation.h"
#include "velkor/tavor/common/Conversion.h"

void TavorAdapterLine::readSsdCaching(VelkAdapter& a, bool refresh) {
  const Common::shared_ptr<Core::Device> d = a.getVantleArrayAdapterDevicePtr();
  if (!d) return;
  std::string text;
  auto read = [&](const char* name) { return GetValueForAttribute(d, name, text); };
  auto decimal = [&] { return static_cast<int32_t>(Conversion::toNumber<int64_t>(text)); };

  // The caching algorithm records (their reader comes with the controller's
  // diagnostics) are not read yet: they keep "no record".
  if (read("ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT")) a.cacheLogicalDriveCount_ = decimal();
  if (read("ATTR_NAME_CACHE_PHYSICAL_DRIVE_COUNT")) a.cachePhysicalDriveCount_ = decimal();
  if (read("ATTR_NAME_SSD_CACHING_RAID5_WRITEBACK_ENABLED"))
    a.ssdCachingRaid5WriteBackEnabled_ = text == "ATTR_VALUE_SSD_CACHING_RAID5_WRITEBACK_ENABLED_TRUE";
  if (!refresh && read("ATTR_NAME_SSD_CACHING_VERSION")) {
    std::string readableName, readable;
    TranslateAttributesPair("ATTR_NAME_SSD_CACHING_VERSION", text, readableName, readable);
    const uint32_t version = Conversion::toNumber<uint32_t>(readable) + 2u;
    char number[16];
    std::snprintf(number, sizeof number, "%u", version);
    a.ssdCachingVersion_ = number;
  }
  if (!refresh && read("ATTR_NAME_CACHE_ARRAY_COUNT")) a.cacheArrayCount_ = decimal();
  if (read("ATTR_NAME_SSD_CACHING_MEMORY_AVAILABLE")) a.quickstowUnusedSize_ = text;
  if (read("ATTR_NAME_SSD_CACHING_MEMORY_USED")) a.quickstowUsedSize_ = text;
  if (read("ATTR_NAME_SSD_CACHING_ENABLED")) a.vantleCacheEnabled_ = text == "ATTR_VALUE_SSD_CACHING_ENABLED_TRUE";
}
