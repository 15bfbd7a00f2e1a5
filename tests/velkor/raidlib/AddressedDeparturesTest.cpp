#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/raidlib/TestLibrary.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"

namespace {

using raidlibtest::TestLibrary;

// A drive that records the tasks and password calls it gets.
class RecordingDrive : public HardDrive {
 public:
  Ret startTask(EnumHardDriveTask task, EnumErasePattern, char* text, bool flag) override {
    calls.push_back("task " + std::to_string(static_cast<int>(task)) + " " +
                    (text ? text : "(null)") + " " + (flag ? "true" : "false"));
    return Ret(0);
  }
  Ret setATASecurePassword(const char*) override {
    calls.push_back("set password");
    return Ret(0);
  }
  Ret clearATASecurePassword(const char*) override {
    calls.push_back("clear password");
    return Ret(0);
  }
  Ret encryptionDisableOnUnit() override {
    calls.push_back("disable encryption");
    return Ret(0);
  }
  std::vector<std::string> calls;
};

class RecordingVolume : public LogicalDrive {
 public:
  Ret initializeLogicalDrive(EnumInitMethod method, EnumPriorityLevel level) override {
    calls.push_back("initialize " + std::to_string(static_cast<int>(method)) + " " +
                    std::to_string(static_cast<int>(level)));
    return Ret(0);
  }
  Ret synchronize() override {
    calls.push_back("synchronize");
    return Ret(0);
  }
  Ret verify() override {
    calls.push_back("verify");
    return Ret(0);
  }
  Ret encryptionDisableOnUnit() override {
    calls.push_back("disable encryption");
    Ret r(-5);
    r.apiReturnCode = 1000;
    return r;
  }
  std::vector<std::string> calls;
};

class RescanAdapter : public Adapter {
 public:
  Ret scanForDrives(bool async) override {
    calls.push_back(async ? "async" : "sync");
    return Ret(0);
  }
  std::vector<std::string> calls;
};

class PlainSystem : public System {
 public:
  PlainSystem() : System(KESTLIB_TYPE_VELK) {}
  void buildChildren(Kestlib*, Ret&, EnumGetSystemConfigType) override {}
  int getControllerCount(Kestlib*, Ret&, bool) override { return 1; }
};

class AddressedDepartures : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* system = new PlainSystem();
    adapter_ = new RescanAdapter();
    adapter_->getAddr2().setAdapterID(0);
    system->addChild(adapter_);
    drive_ = new RecordingDrive();
    drive_->getAddr2().setChannelID(0);
    drive_->getAddr2().setDeviceID(1);
    adapter_->addChild(drive_);
    volume_ = new RecordingVolume();
    volume_->getAddr2().setLogicalDriveID(3);
    adapter_->addChild(volume_);
    lib_.setCurrentSystem(system);
  }
  Ret task(RaidObject* o, int type, const char* text, bool flag) {
    std::string copy = text ? text : "";
    return lib_.startTask(o->getAddr(), static_cast<EnumTaskType>(type),
                          static_cast<EnumErasePattern>(1), text ? copy.data() : nullptr, flag);
  }
  TestLibrary lib_;
  RescanAdapter* adapter_ = nullptr;
  RecordingDrive* drive_ = nullptr;
  RecordingVolume* volume_ = nullptr;
};

TEST_F(AddressedDepartures, StartTaskMapsTheTaskType) {
  EXPECT_EQ(task(drive_, 13, "pattern", false).GetReturnCode(), 0);
  EXPECT_EQ(task(drive_, 13, "", false).GetReturnCode(), 0);
  EXPECT_EQ(task(drive_, 1, "pattern", true).GetReturnCode(), 0);
  EXPECT_EQ(task(drive_, 18, nullptr, false).GetReturnCode(), 0);
  EXPECT_EQ(drive_->calls, (std::vector<std::string>{"task 4 pattern true", "task 4 (null) false",
                                                     "task 3 (null) true", "task 5 (null) false"}));
  drive_->calls.clear();
  EXPECT_EQ(task(drive_, 7, nullptr, false).GetReturnCode(), -1);
  EXPECT_TRUE(drive_->calls.empty()) << "an unmapped type never starts another task";
  for (int type : {1, 4, 5}) EXPECT_EQ(task(volume_, type, nullptr, false).GetReturnCode(), 0);
  EXPECT_EQ(volume_->calls, (std::vector<std::string>{"initialize 1 2", "synchronize", "verify"}));
  EXPECT_EQ(task(volume_, 13, nullptr, false).GetReturnCode(), -1) << "nothing started";
  EXPECT_EQ(task(adapter_, 1, nullptr, false).GetReturnCode(), -2);
}

TEST_F(AddressedDepartures, PasswordsEncryptionAndRescans) {
  EXPECT_EQ(lib_.configureATAPassword(drive_->getAddr(), "x", true).GetReturnCode(), 0);
  EXPECT_EQ(lib_.configureATAPassword(drive_->getAddr(), "x", false).GetReturnCode(), 0);
  EXPECT_EQ(lib_.configureATAPassword(volume_->getAddr(), "x", true).GetReturnCode(), -2)
      << "a wrong object is refused, never a silent success";
  EXPECT_EQ(lib_.encryptionDisableOnUnit(drive_->getAddr()).GetReturnCode(), 0);
  EXPECT_EQ(drive_->calls,
            (std::vector<std::string>{"set password", "clear password", "disable encryption"}));
  Ret disabled = lib_.encryptionDisableOnUnit(volume_->getAddr());
  EXPECT_EQ(disabled.GetAPIReturnCode(), 1000) << "the unit's own result comes back";
  EXPECT_EQ(lib_.synchronizeLogicalDrive(volume_->getAddr(), false).GetReturnCode(), 0);
  EXPECT_EQ(volume_->calls.back(), "verify");
  lib_.syncRescan(Addr(0));
  lib_.asyncRescan(Addr(0));
  EXPECT_EQ(adapter_->calls, (std::vector<std::string>{"sync", "async"}));
  EnumAlarmState state = static_cast<EnumAlarmState>(9);
  EXPECT_EQ(lib_.getAlarmState(Addr(0), state).GetReturnCode(), 0);
  EXPECT_EQ(state, adapter_->getAlarmState());
  EXPECT_EQ(lib_.setBackplaneDiscoveryProtocol(Addr(0), nullptr).GetReturnCode(), -2);
}

}  // namespace
