// One machine with every kind of second-line adapter this layer finds: an
// array controller on an sg node, one with only a bsg node, an
// allow-listed controller without a node, two CSMI host bus adapters (one
// behind an expander reached by a wide port, with a phy looping back to
// the expander itself), an NVMe controller and a foreign SCSI host. The
// adapter lists and the devices behind each adapter equal goldens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

std::string bsgController() {
  return R"({"family": "bmic", "driver": "vantlepqi", "pci": "0000:5e:00.0",
    "pciParent": "pci0000:5d/0000:5d:00.0", "vendor": "0xabcd", "device": "0x1234",
    "subsystemVendor": "0xabcd", "subsystemDevice": "0x5679", "host": 4, "node": "bsg",
    "serial": "BSG0001",
    "drives": [{"lun": "0000000000000001", "type": 1}],
    "logicalDrives": [{"lun": "0100004000000000", "identifier": "600508B1001C00000000000000000001"}]})";
}

std::string nodelessController() {
  return R"({"family": "bmic", "driver": "kran", "pci": "0000:60:00.0",
    "vendor": "0xabcd", "device": "0x2222", "subsystemVendor": "0xabcd",
    "subsystemDevice": "0x0001", "host": 5, "node": "none"})";
}

std::string hba(const std::string& pci, unsigned host, const std::string& csmi) {
  return R"({"family": "bmic", "driver": "hbx2sas", "pci": ")" + pci + R"(",
    "vendor": "0xabce", "device": "0x0097", "subsystemVendor": "0xabce",
    "subsystemDevice": "0x3090", "class": "0x010700", "host": )" + std::to_string(host) +
         R"(, "node": "none", "csmi": )" + csmi + "}";
}

// Phys 0 and 1 reach one expander (a wide port); phy 3 a SAS drive.
const char kFirstHba[] = R"({"slot": 2, "serial": "HBA0001", "firmware": [1, 2, 3, 4],
    "bios": [5, 6, 7, 8], "driver": [9, 10, 11, 12], "status": 1, "sas": "500605B000000000",
    "phys": [
      {"phy": 0, "port": 0, "attachedType": 32, "protocols": 2, "attached": "500605B000000100"},
      {"phy": 1, "port": 0, "attachedType": 32, "protocols": 2, "attached": "500605B000000100"},
      {"phy": 2},
      {"phy": 3, "port": 1, "attachedType": 16, "protocols": 8, "attached": "5000C50012345678"}],
    "targets": [
      {"sas": "5000C50012345678", "product": "DIRECT DISK"},
      {"sas": "5000C500000000A1", "product": "EXPANDER DISK"},
      {"sas": "5000C500000000A2", "product": "SATA DISK"},
      {"sas": "5000C500000000A3", "peripheral": 1, "product": "TAPE"},
      {"sas": "500605B000000101", "peripheral": 13, "product": "ENCLOSURE"}],
    "expanders": [{"sas": "500605B000000100", "phys": [
      {"attachedType": 1, "protocols": 8, "attached": "5000C500000000A1"},
      {"attachedType": 1, "protocols": 1, "attached": "5000C500000000A2"},
      {"attachedType": 2, "protocols": 2, "attached": "500605B000000100"},
      {"attachedType": 1, "virtual": true, "attached": "500605B000000101"},
      {},
      {"attachedType": 1, "protocols": 8, "attached": "5000C500000000A3"}]}]})";

const char kSecondHba[] = R"({"serial": "HBA0002", "status": 3, "sas": "500605B000000200",
    "phys": [{"phy": 0, "attachedType": 16, "protocols": 8, "attached": "5000C500000000B1"}],
    "targets": [{"sas": "5000C500000000B1"}]})";

std::string nvme() {
  return R"({"family": "bmic", "driver": "nvme", "pci": "0000:a1:00.0", "vendor": "0xabcf",
    "device": "0x0a54", "subsystemVendor": "0xabcf", "subsystemDevice": "0x0001",
    "class": "0x010802", "host": 9, "node": "none",
    "nvme": {"index": 0, "serial": "NV0001", "model": "NVME DISK", "firmware": "1.0"}})";
}

std::string description() {
  std::string d = testsupport::machineWith(
      {testsupport::referenceController("sg"), bsgController(), nodelessController(),
       hba("0000:81:00.0", 6, kFirstHba), hba("0000:82:00.0", 7, kSecondHba), nvme()});
  // A foreign SCSI host.
  d.pop_back();
  d += R"(, "files": {"/sys/devices/pci0000:00/0000:00:1f.2/host0/scsi_host/host0/proc_name": "mptfoo\n"},
    "symlinks": {"/sys/class/scsi_host/host0": "/sys/devices/pci0000:00/0000:00:1f.2/host0/scsi_host/host0",
                 "/sys/bus/scsi/devices/host0": "/sys/devices/pci0000:00/0000:00:1f.2/host0"}})";
  return d;
}

class WholeMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto ids = machine_.machine().path() / "root/usr/share/hwdata";
    std::filesystem::create_directories(ids);
    std::ofstream(ids / "pci.ids") << "# ids\nabcd  Vantle Systems\n\t1234  Array Controller Q1\n"
                                      "\t2222  Array Controller K2\nabce  Other Maker\n"
                                      "\t0097  SAS Adapter H2\nabcf  Third Maker\n"
                                      "\t0a54  NVMe Controller N1\n";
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
