// The operating system's view of virtual drives on emulated machines: the
// SCSI host rescans, the /proc lines of older kernels, removals and the
// /dev/sd names found by the identification page.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "platform/Os.h"
#include "tests/support/TempMachine.h"
#include "tolmar/controllers/ControllerMgmt.h"
#include "tolmar/controllers/LinExpLd.h"

namespace {

using testsupport::EmulatedOsGuard;
using testsupport::TempMachine;
using namespace tolmar;

// Two controllers: host 7 (bus 1, so controller number 0) and host 3 (bus 5).
// Host 3 has virtual drives with targets 0 and 3 (target 3 not exposed yet)
// and a host-visible drive.
std::string machineText(const std::string& extra) {
  return R"({)" + extra + R"(
    "controllers": [
      {"family": "zorvath", "host": 7, "pci": "0000:01:00.0",
       "virtualDrives": [{"target": 0, "vpd83": "00 83 00 08 01 03 00 04 aa aa aa aa"}]},
      {"family": "zorvath", "host": 3, "pci": "0000:05:00.0",
       "drives": [{"deviceId": 20, "state": 64, "vpd83": "00 83 00 08 01 03 00 04 dd dd dd dd"}],
       "virtualDrives": [
         {"target": 0, "vpd83": "00 83 00 08 01 03 00 04 bb bb bb bb"},
         {"target": 3, "exposed": false, "vpd83": "00 83 00 08 01 03 00 04 cc cc cc cc"}]}]})";
}

class OsView : public ::testing::Test {
 protected:
  void load(const std::string& extra = "") {
    machine_ = std::make_unique<TempMachine>(machineText(extra));
    guard_ = std::make_unique<EmulatedOsGuard>(machine_->directory());
    ControllerMgmt::getInstance(255);
    ids_.reset(LinuxControllerMgmt::getInstance()->discoverCtrlIds());
    ASSERT_TRUE(ids_);
    ASSERT_EQ(ids_->getCount(), 2);
    for (uint16_t i = 0; i < 2; ++i) {
      ctrls_[i].reset(LinuxControllerMgmt::getInstance()->createController(ids_->get(i)));
      ASSERT_TRUE(ctrls_[i]);
    }
  }
  void TearDown() override {
    for (auto& c : ctrls_) c.reset();
    if (ids_)
      for (uint16_t i = 0; i < ids_->getCount(); ++i) delete ids_->get(i);
  }
  nlohmann::json description() const { return nlohmann::json::parse(machine_->description()); }

  std::unique_ptr<TempMachine> machine_;
  std::unique_ptr<EmulatedOsGuard> guard_;
  std::unique_ptr<ArrayList<ControllerId*>> ids_;
  std::unique_ptr<Controller> ctrls_[2];
};

TEST_F(OsView, AddRescansTheControllersOwnHost) {
  load();
  // Controller 1 in PCI order is host 3.
  ASSERT_EQ(LinExpLd::getInstance()->updateOsDevices(ctrls_[1].get(), 0, kOsAddNew), 0);
  nlohmann::json d = description();
  EXPECT_EQ(d["controllers"][1]["scanWrites"], nlohmann::json::array({"- - -"}));
  EXPECT_FALSE(d["controllers"][0].contains("scanWrites"));
}

TEST_F(OsView, DriverThatReportsChangesItselfIsLeftAlone) {
  load(R"("zorvath": {"supportDeviceChange": 1},)");
  EXPECT_EQ(LinExpLd::getInstance()->updateOsDevices(ctrls_[1].get(), 0, kOsAddNew), 0);
  EXPECT_FALSE(description()["controllers"][1].contains("scanWrites"));
}

TEST_F(OsView, OlderKernelsAddTheRealTargetsThroughProc) {
  load(R"("uname": {"release": "2.4.21"},
          "files": {"/proc/scsi/zorvath_sas/hba_map/7/bus_devfn": "65536\n",
                    "/proc/scsi/zorvath_sas/hba_map/3/bus_devfn": "327680\n"},)");
  ASSERT_EQ(LinExpLd::getInstance()->updateOsDevices(ctrls_[1].get(), 0, kOsAddNew), 0);
  EXPECT_EQ(description()["zorvath"]["procScsiWrites"],
            nlohmann::json::array(
                {"scsi add-single-device 3 2 0 0\n", "scsi add-single-device 3 2 3 0\n"}));
  ASSERT_EQ(LinExpLd::getInstance()->updateOsDevices(ctrls_[1].get(), 0, kOsRemoveOne), 0);
  EXPECT_EQ(description()["zorvath"]["procScsiWrites"].back(),
            "scsi remove-single-device 3 2 0 0\n");
}

TEST_F(OsView, RemovalDeletesTheScsiDevice) {
  load();
  ASSERT_EQ(LinExpLd::getInstance()->updateOsDevices(ctrls_[1].get(), 0, kOsRemoveOne), 0);
  EXPECT_EQ(description()["controllers"][1]["virtualDrives"][0]["exposed"], false);
  // The other controller's drive with the same target stays.
  EXPECT_FALSE(description()["controllers"][0]["virtualDrives"][0].contains("exposed"));
}

TEST_F(OsView, EmptyVirtualDriveList) {
  machine_ = std::make_unique<TempMachine>(R"({"controllers": [
      {"family": "zorvath", "host": 7, "pci": "0000:01:00.0"}]})");
  guard_ = std::make_unique<EmulatedOsGuard>(machine_->directory());
  ControllerMgmt::getInstance(255);
  ids_.reset(LinuxControllerMgmt::getInstance()->discoverCtrlIds());
  ASSERT_TRUE(ids_);
  std::unique_ptr<Controller> c(LinuxControllerMgmt::getInstance()->createController(ids_->get(0)));
  ASSERT_TRUE(c);
  EXPECT_EQ(LinExpLd::getInstance()->updateOsDevices(c.get(), 0, kOsAddNew), -1);
  EXPECT_EQ(LinExpLd::getInstance()->updateOsDevices(c.get(), 0, kOsRemoveAll), 0);
}

TEST_F(OsView, DeviceNamesByIdentificationPage) {
  load();
  char name[18];
  // sda is host 7's drive, sdb host 3's target 0, sdc the host-visible drive.
  EXPECT_EQ(LinExpLd::getInstance()->GetOSDriveName(0, name, ctrls_[1].get()), 0);
  EXPECT_STREQ(name, "/dev/sdb");
  EXPECT_EQ(LinExpLd::getInstance()->GetOSDriveName(0, name, ctrls_[0].get()), 0);
  EXPECT_STREQ(name, "/dev/sda");
  EXPECT_EQ(LinExpLd::getInstance()->GetOSPDDriveName(20, name, ctrls_[1].get()), 0);
  EXPECT_STREQ(name, "/dev/sdc");
  time_t before = platform::os().time(nullptr);
  EXPECT_EQ(LinExpLd::getInstance()->GetOSDriveName(3, name, ctrls_[1].get()), kOsDriveNotFound);
  EXPECT_STREQ(name, "N/A");
  // Nine pauses of a second between the ten attempts, on the machine's clock.
  EXPECT_EQ(platform::os().time(nullptr) - before, 9);
}

TEST(DiskLetters, Table) {
  struct Case {
    uint32_t index;
    const char* letters;
  };
  for (const Case& c : {Case{0, "a"}, Case{25, "z"}, Case{26, "aa"}, Case{27, "ab"},
                        Case{701, "zz"}, Case{702, ""}})
    EXPECT_EQ(LinExpLd::getDiskLetters(c.index), c.letters) << c.index;
}

}  // namespace
