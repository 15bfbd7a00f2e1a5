// External logical devices of a controller as remote volumes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/storage/operations/discover/DiscoverRemoteVolumes.h"

namespace remote_volume_discovery {

using discover_fixture::controller;
using discover_fixture::Tree;
using testsupport::BmicMachine;

const std::vector<std::string> kShown = {"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX",
                                         "ATTR_NAME_VOLUME_NUMBER"};

std::string logical(const std::string& entries) { return R"(, "logicalDrives": [)" + entries + "]"; }

TEST(RemoteVolumeDiscovery, ExternalLogicalDevicesInReportOrder) {
  discover_fixture::useOperations<Operations::DiscoverRemoteVolumes>();
  struct Case {
    const char* what;
    std::string entries;
    std::string tree;
  };
  const Case cases[] = {
      {"local logical drives only",
       R"({"lun": "0000004000000000", "identifier": "600508B1001C0123456789ABCDEF0000"})", ""},
      {"two external devices, boxes 5 and 0",
       R"({"lun": "0200054001000000", "identifier": "00112233445566778899AABBCCDDEEFF"},
          {"lun": "0000004000000000", "identifier": "600508B1001C0123456789ABCDEF0000"},
          {"lun": "0701004001000000", "identifier": "FFEEDDCCBBAA99887766554433221100"})",
       "RV:00112233445566778899AABBCCDDEEFF,V:2 ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER=00112233445566778899AABBCCDDEEFF "
       "ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX=5 ATTR_NAME_VOLUME_NUMBER=2\n"
       "RV:FFEEDDCCBBAA99887766554433221100,V:263 ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER=FFEEDDCCBBAA99887766554433221100 "
       "ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX=0 ATTR_NAME_VOLUME_NUMBER=263\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BmicMachine m(testsupport::machineWith({controller({}, R"({"physicalUnits": 128})", logical(c.entries))}));
    Tree tree(64, 128);
    for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
    EXPECT_EQ(tree.text(kShown), c.tree);
    const auto first = tree.children();
    tree.reenumerate();
    EXPECT_EQ(tree.children(), first);
    EXPECT_EQ(tree.text(kShown), c.tree);
  }
}

}  // namespace remote_volume_discovery
