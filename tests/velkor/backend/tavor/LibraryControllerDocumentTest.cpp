// The two documents of a library controller: the full form leaves out the
// first family's entries (board part numbers, interface versions, staged
// firmware, the RAID 6 drive-count texts) and the user configuration form
// is the device name, the feature table's one entry and the last two
// settings.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/velkor/backend/fsa/RecordingWriter.h"
#include "tests/velkor/backend/tavor/LibraryDevice.h"
#include "velkor/backend/VelkAdapter.h"

namespace library_controller_document_test {

using librarydevice::Built;
using testsupport::RecordingWriter;

TEST(LibraryControllerDocument, FullFormLeavesOutTheFirstFamilyEntries) {
  Built b({});
  VelkAdapter& a = *b.adapter;
  // Features that would bring in conditional entries of both kinds.
  a.setFeature(featRaid6, 1);
  a.setFeature(featRaid6RS, 1);
  a.setFeature(featRaid1E, 1);
  RecordingWriter w;
  a.writeTo(&w);
  for (const char* name :
       {"vpdAssemblyPn", "vpdFruPn", "vpdBatteryFruPn", "vpdECVersion", "fsaApiBuildNum",
        "fsaApiVersion", "stagedFwBuildNum", "stagedFwVersion", "maxRaid6MajorCycle",
        "raid6DriveCounts", "raid6RSDriveCounts", "heatSensorTemperature", "metadeadEnabled"})
    EXPECT_FALSE(w.has(name)) << name;
  EXPECT_EQ(w.value("maxRaid6Members"), "128");
  EXPECT_EQ(w.value("maxRaid1EMembers"), "128");
  EXPECT_EQ(w.value("maxRaid10Members"), w.value("maxRaid60Members"));
  // The feature table closes the element.
  ASSERT_FALSE(w.items.empty());
  EXPECT_EQ(w.items.back().first.rfind("feat", 0), 0u) << w.items.back().first;
  EXPECT_EQ(w.value("featVantleArrayController"), "1");
}

TEST(LibraryControllerDocument, UserConfigurationFormIsNameFeatureAndTwoSettings) {
  Built b({});
  RecordingWriter w;
  b.adapter->writeToXML(&w);
  size_t at = 0;
  while (at < w.items.size() && w.items[at].first != "deviceName") ++at;
  ASSERT_LT(at, w.items.size());
  const std::vector<std::pair<std::string, std::string>> tail(
      w.items.begin() + static_cast<long>(at), w.items.end());
  const std::vector<std::string> names = {"deviceName", "featVantleArrayController",
                                          "StatisticDataCollectionEnabled",
                                          "globalPhysicalDevicesWriteCachePolicy"};
  ASSERT_EQ(tail.size(), names.size());
  for (size_t k = 0; k < names.size(); ++k) EXPECT_EQ(tail[k].first, names[k]);
  EXPECT_EQ(tail[1].second, "1");
}

}  // namespace library_controller_document_test
