// Controller, physical-device and logical-device discovery against the
// machine's emulated second-line firmware.
#include <gtest/gtest.h>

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
using testsupport::machineWith;
using testsupport::referenceController;

namespace bmic_discovery {

struct Adapters {
  std::vector<std::string> arrays, csmi, nvme, other;
};

Adapters discover() {
  Common::list<std::string> arrays, csmi, nvme, other;
  testsupport::AllowListPredicate predicate;
  DiscoverStorageAdapters(arrays, csmi, nvme, other, predicate);
  return {{arrays.begin(), arrays.end()}, {csmi.begin(), csmi.end()},
          {nvme.begin(), nvme.end()}, {other.begin(), other.end()}};
}

std::string physicalText(const DeviceHandleMap& devices) {
  std::string text;
  for (auto it = devices.begin(); it != devices.end(); ++it) {
    text += "kind " + std::to_string(it->first) + "\n";
    for (auto h = it->second.begin(); h != it->second.end(); ++h) text += fieldLines(*h) + "\n";
  }
  return text;
}

std::string controllerHandle(const std::string& node) {
  const Adapters found = discover();
  EXPECT_EQ(found.arrays.size(), 1u) << node;
  return found.arrays.empty() ? std::string() : found.arrays.front();
}

TEST(BmicDiscovery, ControllerHandlesEqualTheReferenceForEachNodeKind) {
  struct Case {
    const char* node;
    const char* golden;
  } cases[] = {{"sg", "adapter-reference.txt"}, {"both", "adapter-reference.txt"},
               {"bsg", "adapter-reference-bsg.txt"}};
  for (const Case& c : cases) {
    BmicMachine m(machineWith({referenceController(c.node)}));
    EXPECT_EQ(fieldLines(controllerHandle(c.node)), golden(c.golden)) << c.node;
  }
}

TEST(BmicDiscovery, ControllerWithoutNodeIsNotAnArrayController) {
  BmicMachine m(machineWith({referenceController("none")}));
  const Adapters found = discover();
  EXPECT_TRUE(found.arrays.empty());
  ASSERT_EQ(found.other.size(), 1u);
  Core::SysMod::HandleFields fields;
  Core::SysMod::toPropertyTable(found.other.front(), fields);
  EXPECT_EQ(fields[4], "");
  EXPECT_EQ(fields[11], "vantlepqi");
}

// A changed fixture field changes the golden at exactly that place.
TEST(BmicDiscovery, SerialNumberComesFromTheFirmware) {
  std::string controller = referenceController("sg");
  controller.replace(controller.find("  SER123  "), 10, " OTHER9 ");
  BmicMachine m(machineWith({controller}));
  std::string expected = golden("adapter-reference.txt");
  expected.replace(expected.find("06 SER123"), 9, "06 OTHER9");
  EXPECT_EQ(fieldLines(controllerHandle("sg")), expected);
}

TEST(BmicDiscovery, PhysicalDevicesOfAnArrayController) {
  BmicMachine m(machineWith({referenceController("sg")}));
  const std::string controller = controllerHandle("sg");
  m.firmware().clearLog();
  DeviceHandleMap devices;
  EXPECT_EQ(DiscoverUnmaskedPhysicalDevices(controller, devices), 7u);
  EXPECT_EQ(physicalText(devices), golden("array-physical.txt"));
  // The header, then the list: 8 + 8 entries of 24 bytes.
  const auto& log = m.firmware().log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(testsupport::hexOf(log[0].cdb), "C3 02 00 00 00 00 00 00 00 08 00 00");
  EXPECT_EQ(testsupport::hexOf(log[1].cdb), "C3 02 00 00 00 00 00 00 00 C8 00 00");
  // Sent by CISS pass-through with the 1000-second time-out clamped to 600.
  EXPECT_EQ(log[0].request, 0xC058420Bu);
  EXPECT_EQ(log[0].header[10] | log[0].header[11] << 8, 600);
}

TEST(BmicDiscovery, ShortListSendsOneRequestAndFindsNothing) {
  std::string controller = referenceController("sg");
  const std::size_t from = controller.find("\"drives\"");
  const std::size_t to = controller.find("\"logicalDrives\"");
  controller.replace(from, to - from, "\"drives\": [], ");
  BmicMachine m(machineWith({controller}));
  const std::string handle = controllerHandle("sg");
  m.firmware().clearLog();
  DeviceHandleMap devices;
  EXPECT_EQ(DiscoverUnmaskedPhysicalDevices(handle, devices), 0u);
  EXPECT_EQ(devices.size(), 0u);
  EXPECT_EQ(m.firmware().log().size(), 1u);
}

TEST(BmicDiscovery, RefusedReportLunsFindsNothing) {
  BmicMachine m(machineWith({referenceController(
      "sg", R"(, "statuses": {"scsi 0xC3": 338944})")}));
  const std::string handle = controllerHandle("sg");
  DeviceHandleMap devices;
  EXPECT_EQ(DiscoverUnmaskedPhysicalDevices(handle, devices), 0u);
  EXPECT_EQ(devices.size(), 0u);
}

TEST(BmicDiscovery, LogicalDevicesOfAnArrayController) {
  BmicMachine m(machineWith({referenceController("sg")}));
  const std::string controller = controllerHandle("sg");
  m.firmware().clearLog();
  Common::list<std::string> external;
  Common::map<uint16_t, std::string> local;
  EXPECT_EQ(DiscoverUnmaskedLogicalDevices(controller, external, local), 3u);
  std::string text = "local\n";
  for (auto it = local.begin(); it != local.end(); ++it) text += fieldLines(it->second) + "\n";
  text += "external\n";
  for (auto it = external.begin(); it != external.end(); ++it) text += fieldLines(*it) + "\n";
  EXPECT_EQ(text, golden("array-logical.txt"));
  ASSERT_EQ(m.firmware().log().size(), 2u);
  EXPECT_EQ(testsupport::hexOf(m.firmware().log()[0].cdb), "C2 01 00 00 00 00 00 00 00 08 00 00");
}

TEST(BmicDiscovery, MaskedDevices) {
  BmicMachine m(machineWith({referenceController("sg")}));
  const std::string controller = controllerHandle("sg");
  Common::list<std::string> drives;
  EXPECT_TRUE(DiscoverMaskedPhysicalDevice(controller, 12, PHYSICAL_DRIVE, drives));
  ASSERT_EQ(drives.size(), 1u);
  EXPECT_EQ(fieldLines(drives.front()),
            "03 /sys/devices/pci0000:3a/0000:3a:00.0/0000:3b:00.0\n04 /dev/sg3\n19 12\n20 9\n"
            "21 CISS:\n");
  Common::list<std::string> none;
  const std::string csmi = testsupport::handle({{3, "k"}, {4, "/dev/hbx2ctl"}, {23, "HBA"}});
  EXPECT_FALSE(DiscoverMaskedPhysicalDevice(csmi, 1, PHYSICAL_DRIVE, none));
  EXPECT_EQ(none.size(), 0u);

  Common::map<uint16_t, std::string> local;
  EXPECT_EQ(DiscoverMaskedLogicalDevice(controller, 2, local), 1u);
  EXPECT_EQ(DiscoverMaskedLogicalDevice(controller, 2, local), 0u);
  EXPECT_EQ(fieldLines(local[2]),
            "03 /sys/devices/pci0000:3a/0000:3a:00.0/0000:3b:00.0\n04 /dev/sg3\n19 2\n20 1\n"
            "21 BMIC:2\n23 LOCAL_LOGICAL_DRIVE\n24 CISS:0000000000000000\n");
}

}  // namespace bmic_discovery
