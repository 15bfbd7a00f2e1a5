// Membership and kind checks of the objects a command names, over the RAID
// manager model of an emulated controller.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempMachine.h"
#include "tolmar/cli/CmdObject.h"
#include "tolmar/cli/CpController.h"
#include "tolmar/cli/MWCliRootCp.h"
#include "tolmar/controllers/ControllerMgmt.h"
#include "tolmar/controllers/DiscoveryState.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Messages.h"
#include "tolmar/infra/OutputFlags.h"
#include "tolmar/infra/Writers.h"
#include "tolmar/model/VuruZivager.h"

namespace membership_model {

using namespace tolmar;  // NOLINT

// Drive group 0: RAID 1 on drives 8-9 (VD 0); drive group 1: RAID 1 on
// 10-11 (VDs 1 and 2); a JBOD on drive 12 (VD 3); drive 13 unconfigured.
const char kConfiguredMachine[] = R"({
  "controllers": [{
    "family": "zorvath", "host": 0, "pci": "0000:02:00.0",
    "info": {"productName": "Zorvath ZR56-16R", "maxLds": 64},
    "drives": [
      {"deviceId": 8, "enclosure": 252, "slot": 0, "state": 24, "blocks": 2000},
      {"deviceId": 9, "enclosure": 252, "slot": 1, "state": 24, "blocks": 2000},
      {"deviceId": 10, "enclosure": 252, "slot": 2, "state": 24, "blocks": 2000},
      {"deviceId": 11, "enclosure": 252, "slot": 3, "state": 24, "blocks": 2000},
      {"deviceId": 12, "enclosure": 252, "slot": 4, "state": 24, "blocks": 2000},
      {"deviceId": 13, "enclosure": 252, "slot": 5, "state": 0, "blocks": 2000}],
    "arrays": [
      {"ref": 0, "size": 2000, "drives": [8, 9]},
      {"ref": 1, "size": 2000, "drives": [10, 11]},
      {"ref": 2, "size": 2000, "drives": [12]}],
    "virtualDrives": [
      {"target": 0, "level": 1, "drivesPerSpan": 2, "spans": [{"array": 0, "start": 0, "blocks": 1000}]},
      {"target": 1, "level": 1, "drivesPerSpan": 2, "spans": [{"array": 1, "start": 0, "blocks": 500}]},
      {"target": 2, "level": 1, "drivesPerSpan": 2, "spans": [{"array": 1, "start": 500, "blocks": 500}]},
      {"target": 3, "level": 0, "drivesPerSpan": 1, "epd": true,
       "spans": [{"array": 2, "start": 0, "blocks": 2000}]}]
  }]
})";

// Only the JBOD: no plain virtual drive.
const char kJbodOnlyMachine[] = R"({
  "controllers": [{
    "family": "zorvath", "host": 0, "pci": "0000:02:00.0",
    "info": {"productName": "Zorvath ZR56-16R", "maxLds": 64},
    "drives": [{"deviceId": 12, "enclosure": 252, "slot": 4, "state": 24, "blocks": 2000}],
    "arrays": [{"ref": 2, "size": 2000, "drives": [12]}],
    "virtualDrives": [{"target": 3, "level": 0, "drivesPerSpan": 1, "epd": true,
                       "spans": [{"array": 2, "start": 0, "blocks": 2000}]}]
  }]
})";

// No configuration at all.
const char kBareMachine[] = R"({
  "controllers": [{
    "family": "zorvath", "host": 0, "pci": "0000:02:00.0",
    "info": {"productName": "Zorvath ZR56-16R", "maxLds": 64},
    "drives": [{"deviceId": 13, "enclosure": 252, "slot": 5, "state": 0, "blocks": 2000}]
  }]
})";

constexpr uint16_t kPd = 654;
constexpr uint16_t kEnclosure = 655;
constexpr uint16_t kVd = 664;
constexpr uint16_t kDg = 690;
constexpr uint16_t kEpd = 850;
constexpr uint16_t kJbod = 863;

class MembershipModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetDiscoveryState();
    debugLogSettings().level = 0;
  }
  void TearDown() override {
    VuruZivager::releaseInstances();
    commandOutputState() = CommandOutputState();
    ctrl_.reset();
    if (ids_) {
      for (uint16_t i = 0; i < ids_->getCount(); ++i) delete ids_->get(i);
    }
    ids_.reset();
    guard_.reset();
    machine_.reset();
    resetDiscoveryState();
    outputFlags() = OutputFlags();
    debugLogSettings() = DebugLogSettings();
  }

  void load(const char* description) {
    machine_ = std::make_unique<testsupport::TempMachine>(description);
    guard_ = std::make_unique<testsupport::EmulatedOsGuard>(machine_->directory());
    ControllerMgmt::getInstance(255);
    ids_.reset(LinuxControllerMgmt::getInstance()->discoverCtrlIds());
    ASSERT_TRUE(ids_);
    ctrl_.reset(LinuxControllerMgmt::getInstance()->createController(ids_->get(0)));
    ASSERT_TRUE(ctrl_);
    model_ = VuruZivager::getInstance(ctrl_.get());
    ASSERT_NE(model_, nullptr);
    ASSERT_EQ(model_->initialize(), 0);
    commandOutputState().currentController = ctrl_.get();
    Resource::getInstance().setOem(0);
  }

  VirtualDisk* vd(int number) {
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (model_->getVdList(&vds) != 0 || vds == nullptr) return nullptr;
    for (uint16_t i = 0; i < vds->getCount(); ++i) {
      RaidElementId* id = vds->get(i)->getId();
      if (id != nullptr && id->getNumber() == number) return vds->get(i);
    }
    return nullptr;
  }

  PhysicalDevice* drive(uint16_t deviceId) { return model_->getPd(deviceId); }

  static std::unique_ptr<CmdObject> options(
      const std::vector<std::pair<uint16_t, std::string>>& pairs) {
    auto command = std::make_unique<CmdObject>();
    for (const auto& [key, value] : pairs) command->addOption(key, value);
    return command;
  }

  std::unique_ptr<testsupport::TempMachine> machine_;
  std::unique_ptr<testsupport::EmulatedOsGuard> guard_;
  std::unique_ptr<ArrayList<ControllerId*>> ids_;
  std::unique_ptr<Controller> ctrl_;
  VuruZivager* model_ = nullptr;
  MWCliRootCp root_{0};
};

// Drives given by enclosure and slot are valid only when every one exists.
TEST_F(MembershipModelTest, GivenDrivesMustAllExist) {
  load(kConfiguredMachine);
  struct Case {
    const char* name;
    std::vector<std::pair<uint16_t, std::string>> options;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"two present", {{kPd, "0"}, {kPd, "1"}, {kEnclosure, "252"}, {kEnclosure, "252"}}, true},
      {"one missing", {{kPd, "0"}, {kPd, "7"}, {kEnclosure, "252"}, {kEnclosure, "252"}}, false},
      {"wrong enclosure", {{kPd, "0"}, {kEnclosure, "9"}}, false},
      {"enclosure above 16 bits", {{kPd, "0"}, {kEnclosure, "65788"}}, false},
      {"slot above 8 bits", {{kPd, "256"}, {kEnclosure, "252"}}, false},
      {"all drives", {{kPd, "706"}}, true},
      {"no drive option", {{kVd, "0"}}, true},
  };
  for (const Case& c : cases) {
    auto command = options(c.options);
    EXPECT_EQ(root_.GivenPdsValid(KeyValueListRef(command->getKeyValueList())), c.valid) << c.name;
  }
}

// Drive-group numbers count the groups that hold no JBOD, in list order.
TEST_F(MembershipModelTest, DriveGroupMembership) {
  load(kConfiguredMachine);
  struct VdCase {
    int vd;
    std::vector<std::string> dgs;
    bool member;
  };
  for (const VdCase& c : std::vector<VdCase>{{0, {"0"}, true},
                                             {1, {"0"}, false},
                                             {2, {"1"}, true},
                                             {2, {"0", "1"}, true},
                                             {1, {"706"}, true},
                                             {0, {"2"}, false},
                                             {3, {"2"}, false},
                                             {0, {"256"}, false}}) {
    ASSERT_NE(vd(c.vd), nullptr) << c.vd;
    std::vector<std::pair<uint16_t, std::string>> pairs;
    for (const std::string& dg : c.dgs) pairs.emplace_back(kDg, dg);
    auto command = options(pairs);
    EXPECT_EQ(root_.isVdInGivenDgList(vd(c.vd), KeyValueListRef(command->getKeyValueList())),
              c.member)
        << "vd " << c.vd << " dg " << c.dgs[0];
  }
  struct PdCase {
    uint16_t deviceId;
    std::string dg;
    bool member;
  };
  for (const PdCase& c : std::vector<PdCase>{{8, "0", true},
                                             {10, "0", false},
                                             {11, "1", true},
                                             {11, "706", true},
                                             {12, "706", false},
                                             {13, "706", false},
                                             {8, "2", false}}) {
    ASSERT_NE(drive(c.deviceId), nullptr) << c.deviceId;
    auto command = options({{kDg, c.dg}});
    EXPECT_EQ(
        root_.isPdInGivenDgList(drive(c.deviceId), KeyValueListRef(command->getKeyValueList())),
        c.member)
        << "drive " << c.deviceId << " dg " << c.dg;
  }
}

// A request for every virtual drive, or every JBOD, of a controller that has
// none is answered with a success document that says so, and stops there.
TEST_F(MembershipModelTest, AllOfAKindThatIsNotConfigured) {
  struct Case {
    const char* name;
    const char* machine;
    std::vector<std::pair<uint16_t, std::string>> options;
    int32_t result;
    const char* says;  // empty: nothing printed
  };
  const std::vector<Case> cases = {
      {"vall, only a JBOD", kJbodOnlyMachine, {{kVd, "706"}}, -1, "No VD's have been configured."},
      {"vall, bare", kBareMachine, {{kVd, "706"}}, -1, "No VD's have been configured."},
      {"jbodall, bare",
       kBareMachine,
       {{kJbod, ""}, {kEpd, "706"}},
       -1,
       "No JBODs have been configured"},
      {"epdall, bare", kBareMachine, {{kEpd, "706"}}, -1, "No EPDs have been configured"},
      {"jbodall, JBOD present", kJbodOnlyMachine, {{kJbod, ""}, {kEpd, "706"}}, 0, ""},
      {"v0, bare", kBareMachine, {{kVd, "0"}}, 0, ""},
      {"vall, configured", kConfiguredMachine, {{kVd, "706"}}, 0, ""},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    load(c.machine);
    commandOutputState().outputPrinted = false;
    CpController cp(ctrl_.get(), nullptr);
    auto command = options(c.options);
    bool isVd = false;
    bool isAll = false;
    ::testing::internal::CaptureStdout();
    int32_t result = root_.validateVDorEPDList(&cp, KeyValueListRef(command->getKeyValueList()),
                                               "Start", &isVd, &isAll);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, c.result) << c.name;
    if (*c.says == '\0') {
      EXPECT_EQ(out, "") << c.name;
    } else {
      EXPECT_NE(out.find("Status = Success"), std::string::npos) << c.name << "\n" << out;
      EXPECT_NE(out.find(std::string("Description = ") + c.says), std::string::npos)
          << c.name << "\n"
          << out;
    }
  }
}

}  // namespace membership_model
