// The fixture machine velkor-bmic-discovery, with every kind of second-line
// adapter this layer finds: an array controller on an sg node, one with only
// a bsg node, an allow-listed controller without a node, a first-family
// adapter carrying a second-line controller, two CSMI host bus adapters (one
// behind an expander reached by a wide port, with a phy looping back to
// the expander itself), an NVMe controller and a foreign SCSI host. The
// adapter lists and the devices behind each adapter equal goldens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/velkor/tavor/sys/BmicMachine.h"
#include "tests/velkor/tavor/sys/DiscoveryHelpers.h"
#include "velkor/tavor/sys/DeviceDiscovery.h"
#include "velkor/tavor/sys/Discovery.h"

using namespace Interface::SysMod::Discovery;
using testsupport::BmicMachine;
using testsupport::fieldLines;
using testsupport::golden;

namespace bmic_whole_machine {

// The fixture machine: its description and its PCI id database.
const std::string kFixture = std::string(TEST_SOURCE_DIR) + "/../../../e2e/machines/velkor-bmic-discovery";

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string description() { return fileText(kFixture + "/machine.json"); }

class WholeMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto ids = machine_.machine().path() / "root/usr/share/hwdata";
    std::filesystem::create_directories(ids);
    std::ofstream(ids / "pci.ids") << fileText(kFixture + "/root/usr/share/hwdata/pci.ids");
    testsupport::AllowListPredicate predicate;
    DiscoverStorageAdapters(arrays_, csmi_, nvme_, other_, predicate);
  }

  static std::string listText(const Common::list<std::string>& list) {
    std::string text;
    for (auto it = list.begin(); it != list.end(); ++it) text += fieldLines(*it) + "\n";
    return text;
  }

  static std::string physicalText(const DeviceHandleMap& devices) {
    std::string text;
    for (auto it = devices.begin(); it != devices.end(); ++it) {
      text += "kind " + std::to_string(it->first) + "\n";
      text += listText(it->second);
    }
    return text;
  }

  std::string nth(const Common::list<std::string>& list, std::size_t n) {
    auto it = list.begin();
    for (std::size_t i = 0; i < n && it != list.end(); ++i) ++it;
    return it == list.end() ? std::string() : *it;
  }

  BmicMachine machine_{description()};
  Common::list<std::string> arrays_, csmi_, nvme_, other_;
};

TEST_F(WholeMachine, AdapterListsEqualTheirGoldens) {
  EXPECT_EQ(listText(arrays_), golden("machine-arrays.txt"));
  EXPECT_EQ(listText(csmi_), golden("machine-csmi.txt"));
  EXPECT_EQ(listText(nvme_), golden("machine-nvme.txt"));
  EXPECT_EQ(listText(other_), golden("machine-other.txt"));
}

TEST_F(WholeMachine, DevicesBehindTheBsgController) {
  const std::string controller = nth(arrays_, 1);
  DeviceHandleMap devices;
  EXPECT_EQ(DiscoverUnmaskedPhysicalDevices(controller, devices), 1u);
  Common::list<std::string> external;
  Common::map<uint16_t, std::string> local;
  EXPECT_EQ(DiscoverUnmaskedLogicalDevices(controller, external, local), 1u);
  std::string text = physicalText(devices) + "logical\n";
  for (auto it = local.begin(); it != local.end(); ++it) text += fieldLines(it->second) + "\n";
  EXPECT_EQ(text, golden("machine-bsg-devices.txt"));
}

// The controller behind the first-family adapter answers its report-LUNs
// lists through raw requests to the adapter's virtual device.
TEST_F(WholeMachine, DevicesBehindTheFirstFamilyAdapterByRawRequests) {
  const std::string controller = nth(arrays_, 2);
  ASSERT_NE(controller.find("/dev/kel0"), std::string::npos);
  machine_.firmware().clearLog();
  DeviceHandleMap devices;
  EXPECT_EQ(DiscoverUnmaskedPhysicalDevices(controller, devices), 1u);
  Common::list<std::string> external;
  Common::map<uint16_t, std::string> local;
  EXPECT_EQ(DiscoverUnmaskedLogicalDevices(controller, external, local), 1u);
  std::string text = physicalText(devices) + "logical\n";
  for (auto it = local.begin(); it != local.end(); ++it) text += fieldLines(it->second) + "\n";
  EXPECT_EQ(text, golden("machine-kelraid-devices.txt"));
  std::vector<std::string> blocks;
  for (const auto& frame : machine_.firmware().log()) {
    EXPECT_EQ(frame.request, 0x4204Cu);
    EXPECT_EQ(frame.node, "/dev/kel0");
    blocks.push_back(testsupport::hexOf({frame.cdb.begin(), frame.cdb.begin() + 2}));
  }
  // Physical LUNs twice, then logical LUNs in the first family's form, twice.
  EXPECT_EQ(blocks, (std::vector<std::string>{"C3 02", "C3 02", "C4 01", "C4 01"}));
}

TEST_F(WholeMachine, CsmiWalkFollowsEachExpanderOnce) {
  ASSERT_EQ(csmi_.size(), 2u);
  machine_.os().microSleeps.clear();
  machine_.firmware().clearLog();
  DeviceHandleMap devices;
  EXPECT_EQ(DiscoverUnmaskedPhysicalDevices(csmi_.front(), devices), 5u);
  EXPECT_EQ(physicalText(devices), golden("machine-hba-devices.txt"));
  // One REPORT GENERAL and six DISCOVERs, each after a 50 ms pause: the
  // expander behind the wide port is walked once.
  unsigned reports = 0, discovers = 0;
  for (const auto& frame : machine_.firmware().log()) {
    if (frame.request != 0xCC770017u) continue;
    (frame.header[37] == 0x00 ? reports : discovers)++;
  }
  EXPECT_EQ(reports, 1u);
  EXPECT_EQ(discovers, 6u);
  EXPECT_EQ(machine_.os().microSleeps, std::vector<useconds_t>(6, 50000));

  DeviceHandleMap second;
  EXPECT_EQ(DiscoverUnmaskedPhysicalDevices(nth(csmi_, 1), second), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(fieldLines(second.begin()->second.front()),
            "03 /sys/devices/pci0000:00/0000:82:00.0\n04 /dev/hbx2ctl:CSMIDEVID:1\n20 3\n"
            "21 CSMI:0:5000C500000000B1\n23 PHYSICAL_DRIVE\n24 CSMI:0:0000000000000000\n");
}

}  // namespace bmic_whole_machine
