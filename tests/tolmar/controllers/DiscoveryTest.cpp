// Discovery of the RAID driver's controllers on emulated machines: the ioctl
// nodes, the sysfs and /proc host maps, PCI order and the presence test.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/Os.h"
#include "tests/support/TempMachine.h"
#include "tests/tolmar/controllers/ZorvathMachines.h"
#include "tolmar/controllers/Cddp.h"
#include "tolmar/controllers/ControllerKinds.h"
#include "tolmar/controllers/ControllerMgmt.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/controllers/KfxDataProvider.h"

namespace {

using testsupport::EmulatedOsGuard;
using testsupport::TempMachine;
using namespace tolmar;

struct IdView {
  uint8_t type;
  uint32_t host;
  uint32_t bus;
  bool operator==(const IdView&) const = default;
};

std::vector<IdView> explore() {
  ControllerMgmt::getInstance(255);
  std::unique_ptr<ArrayList<ControllerId*>> ids(
      LinuxControllerMgmt::getInstance()->discoverCtrlIds());
  std::vector<IdView> out;
  if (!ids) return out;
  for (uint16_t i = 0; i < ids->getCount(); ++i) {
    auto* id = static_cast<LinuxCtrlId*>(ids->get(i));
    out.push_back({id->getType(), id->getHostNo(), id->getBus()});
    delete id;
  }
  return out;
}

TEST(LinuxDiscovery, RaidHostsInPciOrderThenSoftwareRaidHosts) {
  TempMachine machine(zorvathtest::kThreeControllers);
  EmulatedOsGuard guard(machine.directory());
  std::vector<IdView> expected = {{0, 1, 1}, {0, 3, 3}, {1, 7, 2}};
  EXPECT_EQ(explore(), expected);
}

TEST(LinuxDiscovery, CreatesTheNodesWithTheRegisteredMajors) {
  TempMachine machine(zorvathtest::kThreeControllers);
  EmulatedOsGuard guard(machine.directory());
  explore();
  struct stat st {};
  ASSERT_EQ(platform::os().stat("/dev/zorvath_sas_ioctl_node", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ(major(st.st_rdev), 245u);
  ASSERT_EQ(platform::os().stat("/dev/zorvath_swr_ioctl_node", &st), 0);
  EXPECT_EQ(major(st.st_rdev), 246u);
  EXPECT_GE(LinuxControllerExplorer::getInstance()->getRaidHandle(), 0);
  EXPECT_GE(LinuxControllerExplorer::getInstance()->getSwRaidHandle(), 0);
}

TEST(LinuxDiscovery, StaleNodeWithAnotherMajorIsReplaced) {
  TempMachine machine(R"({"zorvath": {"staleNodeMajor": 200},
    "controllers": [{"family": "zorvath", "host": 0, "pci": "0000:04:00.0"}]})");
  EmulatedOsGuard guard(machine.directory());
  struct stat st {};
  ASSERT_EQ(platform::os().stat("/dev/zorvath_sas_ioctl_node", &st), 0);
  ASSERT_EQ(major(st.st_rdev), 200u);
  std::vector<IdView> expected = {{0, 0, 4}};
  EXPECT_EQ(explore(), expected);
  ASSERT_EQ(platform::os().stat("/dev/zorvath_sas_ioctl_node", &st), 0);
  EXPECT_EQ(major(st.st_rdev), 245u);
  // And the controller answers through the re-created node.
  LinuxCtrlId id(0, LinuxControllerExplorer::getInstance()->getRaidHandle(), 0, 4, 0, 0, 0);
  std::unique_ptr<Controller> c(LinuxControllerMgmt::getInstance()->createController(&id));
  EXPECT_NE(c, nullptr);
}

TEST(LinuxDiscovery, MatchingNodeIsKeptAsItIs) {
  TempMachine machine(R"({"zorvath": {"staleNodeMajor": 245},
    "controllers": [{"family": "zorvath", "host": 0, "pci": "0000:04:00.0"}]})");
  EmulatedOsGuard guard(machine.directory());
  struct stat before {
  }, after{};
  ASSERT_EQ(platform::os().stat("/dev/zorvath_sas_ioctl_node", &before), 0);
  explore();
  ASSERT_EQ(platform::os().stat("/dev/zorvath_sas_ioctl_node", &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST(LinuxDiscovery, SomethingElseAtTheNodePathIsLeftAlone) {
  TempMachine machine(R"({"files": {"/dev/zorvath_sas_ioctl_node": "not a device"},
    "controllers": [{"family": "zorvath", "host": 0, "pci": "0000:04:00.0"}]})");
  EmulatedOsGuard guard(machine.directory());
  EXPECT_TRUE(explore().empty());
  struct stat st {};
  ASSERT_EQ(platform::os().lstat("/dev/zorvath_sas_ioctl_node", &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST(LinuxDiscovery, NoDriverLoadedFindsNothing) {
  TempMachine machine(R"({"zorvath": {"registered": false},
    "controllers": [{"family": "zorvath", "host": 0, "pci": "0000:04:00.0"}]})");
  EmulatedOsGuard guard(machine.directory());
  EXPECT_TRUE(explore().empty());
  EXPECT_EQ(LinuxControllerExplorer::getInstance()->getRaidHandle(), -1);
}

TEST(LinuxDiscovery, KernelReleaseChoosesTheHostMap) {
  struct Case {
    const char* release;
    size_t found;
  };
  // The /proc map names host 9 on bus 2; sysfs names host 0 on bus 4.
  for (const Case& c :
       {Case{"2.4.21", 1}, Case{"2.6.18", 1}, Case{"5.14.0", 1}, Case{"nodot", 0}}) {
    std::string desc = std::string(R"({"uname": {"release": ")") + c.release + R"("},
      "files": {"/proc/scsi/zorvath_sas/hba_map/9/bus_devfn": "133120\n"},
      "controllers": [{"family": "zorvath", "host": 0, "pci": "0000:04:00.0"}]})";
    TempMachine machine(desc);
    EmulatedOsGuard guard(machine.directory());
    std::vector<IdView> ids = explore();
    ASSERT_EQ(ids.size(), c.found) << c.release;
    if (ids.empty()) continue;
    bool old = std::string(c.release) == "2.4.21";
    EXPECT_EQ(ids[0].host, old ? 9u : 0u) << c.release;
    EXPECT_EQ(ids[0].bus, old ? 2u : 4u) << c.release;
  }
}

TEST(LinuxDiscovery, ProcMapSplitsBusDevfnAndKeepsTheBusToEightBits) {
  TempMachine machine(R"({"uname": {"release": "2.4.21"},
    "files": {"/proc/scsi/zorvath_sas/hba_map/2/bus_devfn": "16909056\n",
              "/proc/scsi/zorvath_sas/hba_map/10/bus_devfn": "133120\n"},
    "controllers": [{"family": "zorvath", "host": 0, "pci": "0000:04:00.0"}]})");
  EmulatedOsGuard guard(machine.directory());
  AdapterMap map{};
  std::array<int, kAdapterMapEntries> types{};
  uint32_t count = 0;
  ASSERT_EQ(readProcHbaMap(&count, &map, &types), 0);
  ASSERT_EQ(count, 2u);
  // Sorted by name: "10" before "2".
  EXPECT_EQ(map[0].host, 10);
  EXPECT_EQ(map[0].bus, 2);
  EXPECT_EQ(map[0].device, 8);
  EXPECT_EQ(map[0].function, 0);
  // 0x01020300: domain 1, bus 2 (not 0x102), device 3.
  EXPECT_EQ(map[1].host, 2);
  EXPECT_EQ(map[1].domain, 1);
  EXPECT_EQ(map[1].bus, 2);
  EXPECT_EQ(map[1].device, 3);
}

TEST(LinuxDiscovery, AdapterMapHoldsAtMostThirtyTwoHosts) {
  std::string desc = R"({"controllers": [)";
  for (int h = 0; h < 40; ++h) {
    char pci[32];
    std::snprintf(pci, sizeof pci, "0000:%02x:00.0", h + 1);
    desc += std::string(h ? "," : "") + R"({"family": "zorvath", "host": )" + std::to_string(h) +
            R"(, "pci": ")" + pci + R"("})";
  }
  desc += "]}";
  TempMachine machine(desc);
  EmulatedOsGuard guard(machine.directory());
  EXPECT_EQ(explore().size(), 32u);
}

TEST(LinuxDiscovery, OtherDriversHostsAreSkipped) {
  TempMachine machine(R"({
    "files": {"/sys/class/scsi_host/host0/proc_name": "ahci\n"},
    "symlinks": {"/sys/class/scsi_host/host0/device": "../../../devices/pci0000:00/0000:00:1f.2/host0"},
    "controllers": [{"family": "zorvath", "host": 4, "pci": "0000:06:00.0"}]})");
  EmulatedOsGuard guard(machine.directory());
  std::vector<IdView> expected = {{0, 4, 6}};
  EXPECT_EQ(explore(), expected);
}

TEST(LinuxDiscovery, ControllerThatAnswersBecomesATarskController) {
  TempMachine machine(zorvathtest::kThreeControllers);
  EmulatedOsGuard guard(machine.directory());
  ControllerMgmt* mgmt = ControllerMgmt::getInstance(255);
  std::unique_ptr<ArrayList<ControllerId*>> ids(
      LinuxControllerMgmt::getInstance()->discoverCtrlIds());
  ASSERT_TRUE(ids);
  std::unique_ptr<ArrayList<Controller*>> ctrls(mgmt->getControllers(ids.get()));
  ASSERT_TRUE(ctrls);
  ASSERT_EQ(ctrls->getCount(), 3);
  for (uint16_t i = 0; i < ctrls->getCount(); ++i) {
    Controller* c = ctrls->get(i);
    EXPECT_EQ(c->getKindCode(), kKindTarskSasHwr);
    EXPECT_EQ(c->getName(), "Tarsk Sas Controller");
    EXPECT_EQ(c->getControllerId(), ids->get(i));
    EXPECT_EQ(c->getDataProviderCount(), 1);
    Controller::release(c);
  }
  for (uint16_t i = 0; i < ids->getCount(); ++i) delete ids->get(i);
}

TEST(LinuxDiscovery, DetectionDataComesFromTheInformationRecord) {
  TempMachine machine(zorvathtest::kThreeControllers);
  EmulatedOsGuard guard(machine.directory());
  explore();
  LinuxCtrlId id(0, LinuxControllerExplorer::getInstance()->getRaidHandle(), 3, 3, 0, 0, 0);
  std::unique_ptr<CddpData> data(LinuxCddp::getInstance()->getCddpData(&id));
  ASSERT_TRUE(data);
  EXPECT_EQ(data->getVendorId(), 0x1234);
  EXPECT_EQ(data->getDeviceId(), 0x5678);
  EXPECT_EQ(data->getSubVendorId(), 0x9ABC);
  EXPECT_EQ(data->getSubDeviceId(), 0xDEF0);
}

TEST(LinuxDiscovery, BusyControllerGivesNoControllerAndIsNoted) {
  TempMachine machine(R"({"controllers": [
    {"family": "zorvath", "host": 0, "pci": "0000:04:00.0", "busy": true},
    {"family": "zorvath", "host": 1, "pci": "0000:05:00.0"}]})");
  EmulatedOsGuard guard(machine.directory());
  controllerBusySeen = false;
  ControllerMgmt* mgmt = ControllerMgmt::getInstance(255);
  std::unique_ptr<ArrayList<ControllerId*>> ids(
      LinuxControllerMgmt::getInstance()->discoverCtrlIds());
  ASSERT_TRUE(ids);
  ASSERT_EQ(ids->getCount(), 2);
  std::unique_ptr<Controller> busy(mgmt->createController(ids->get(0)));
  EXPECT_EQ(busy, nullptr);
  EXPECT_TRUE(controllerBusySeen);
  std::unique_ptr<Controller> fine(mgmt->createController(ids->get(1)));
  EXPECT_NE(fine, nullptr);
  for (uint16_t i = 0; i < ids->getCount(); ++i) delete ids->get(i);
}

TEST(LinuxDiscovery, PciLocationComesFromTheSavedMap) {
  TempMachine machine(zorvathtest::kThreeControllers);
  EmulatedOsGuard guard(machine.directory());
  uint8_t record[kPciInfoSize];
  std::memset(record, 0xEE, sizeof record);
  LinuxCtrlId id(0, -1, 3, 0, 0, 0, 0);
  // Discovery not run: an empty map leaves the record alone.
  EXPECT_EQ(LinuxCddp::getInstance()->getPciLocation(&id, record), -1);
  EXPECT_EQ(record[0], 0xEE);
  explore();
  ASSERT_EQ(LinuxCddp::getInstance()->getPciLocation(&id, record), 0);
  EXPECT_EQ(record[0], 3);   // bus
  EXPECT_EQ(record[4], 0);   // device
  EXPECT_EQ(record[80], 0);  // domain
}

TEST(LinuxDiscovery, AggregateForgetsModulesThatFoundNothing) {
  TempMachine machine(R"({"zorvath": {"registered": false}, "controllers": []})");
  EmulatedOsGuard guard(machine.directory());
  ControllerMgmt* mgmt = ControllerMgmt::getInstance(255);
  registerControllerMgmts();
  ASSERT_EQ(ControllerMgmt::getRegisteredCount(), 2);
  // A module is registered once, however often it is offered.
  registerControllerMgmts();
  EXPECT_EQ(ControllerMgmt::getRegisteredCount(), 2);
  EXPECT_EQ(mgmt->discoverCtrlIds(), nullptr);
  EXPECT_EQ(ControllerMgmt::getRegisteredCount(), 0);
}

TEST(LinuxDiscovery, ModulesRegisteredTwiceListTheirControllersOnce) {
  TempMachine machine(zorvathtest::kThreeControllers);
  EmulatedOsGuard guard(machine.directory());
  ControllerMgmt* mgmt = ControllerMgmt::getInstance(255);
  registerControllerMgmts();
  registerControllerMgmts();
  std::unique_ptr<ArrayList<ControllerId*>> ids(mgmt->discoverCtrlIds());
  ASSERT_TRUE(ids);
  EXPECT_EQ(ids->getCount(), 3);
  for (uint16_t i = 0; i < ids->getCount(); ++i) delete ids->get(i);
}

}  // namespace
