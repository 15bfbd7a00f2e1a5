// The SSD caching properties of a library controller.
#include <gtest/gtest.h>

#include <string>

#include "tests/velkor/backend/tavor/LibraryDevice.h"

namespace library_ssd_cache_test {

using librarydevice::Attributes;
using librarydevice::Built;

TEST(LibraryControllerSsdCache, Version) {
  struct Row {
    const char* text;
    const char* version;
  };
  const Row rows[] = {{"ATTR_VALUE_SSD_CACHING_VERSION_1", "3"},
                      {"ATTR_VALUE_SSD_CACHING_VERSION_0", "2"},
                      {"ATTR_VALUE_SSD_CACHING_VERSION_NONE", "2"}};
  for (const Row& r : rows) {
    Built b(Attributes{{"ATTR_NAME_SSD_CACHING_VERSION", r.text}});
    EXPECT_EQ(std::string(b.adapter->getSsdCachingVersion()), r.version) << r.text;
  }
}

TEST(LibraryControllerSsdCache, RefreshRereadsCountsButNotArraysOrVersion) {
  Built b({{"ATTR_NAME_CACHE_ARRAY_COUNT", "1"},
           {"ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT", "1"},
           {"ATTR_NAME_CACHE_PHYSICAL_DRIVE_COUNT", "2"},
           {"ATTR_NAME_SSD_CACHING_VERSION", "ATTR_VALUE_SSD_CACHING_VERSION_1"},
           {"ATTR_NAME_SSD_CACHING_ENABLED", "ATTR_VALUE_SSD_CACHING_ENABLED_TRUE"},
           {"ATTR_NAME_SSD_CACHING_MEMORY_USED", "512 MB"}});
  const VelkAdapter& a = *b.adapter;
  EXPECT_EQ(a.getCacheArrayCount(), 1);
  EXPECT_TRUE(a.getVantleCacheEnabled());
  EXPECT_EQ(std::string(a.getquickstowUsedSize()), "512 MB");
  EXPECT_EQ(std::string(a.getQuickstowUnusedSize()), "Not Applicable");

  b.set({{"ATTR_NAME_CACHE_ARRAY_COUNT", "2"},
         {"ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT", "3"},
         {"ATTR_NAME_CACHE_PHYSICAL_DRIVE_COUNT", "6"},
         {"ATTR_NAME_SSD_CACHING_VERSION", "ATTR_VALUE_SSD_CACHING_VERSION_7"},
         {"ATTR_NAME_SSD_CACHING_ENABLED", "ATTR_VALUE_SSD_CACHING_ENABLED_FALSE"}});
  b.adapter->updateAdapterDynamicProperties();
  EXPECT_EQ(a.getCacheArrayCount(), 1);
  EXPECT_EQ(a.getCacheLogicalDriveCount(), 3);
  EXPECT_EQ(a.getCachePhysicalDriveCount(), 6);
  EXPECT_EQ(std::string(a.getSsdCachingVersion()), "3");
  EXPECT_FALSE(a.getVantleCacheEnabled());
}

}  // namespace library_ssd_cache_test
