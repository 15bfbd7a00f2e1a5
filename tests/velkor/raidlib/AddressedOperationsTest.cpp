#include <gtest/gtest.h>

#include <vector>

#include "tests/velkor/raidlib/TestLibrary.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/model/PhysicalDevice.h"
#include "velkor/model/System.h"
#include "velkor/support/TimeOutObserver.h"

namespace {

using raidlibtest::TestLibrary;

// A device whose nexus-loss setting answers with a scripted result.
class ScriptedDevice : public PhysicalDevice {
 public:
  explicit ScriptedDevice(Ret answer) : answer_(answer) {}
  Ret setITNexusLossTime(uint16_t time) override {
    times.push_back(time);
    return answer_;
  }
  std::vector<uint16_t> times;

 private:
  Ret answer_;
};

class TreeSystem : public System {
 public:
  TreeSystem() : System(KESTLIB_TYPE_VELK) {}
  void buildChildren(Kestlib*, Ret&, EnumGetSystemConfigType) override {}
  int getControllerCount(Kestlib*, Ret&, bool) override { return 1; }
};

class AddressedOperations : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* system = new TreeSystem();
    adapter_ = new Adapter();
    adapter_->getAddr2().setAdapterID(0);
    system->addChild(adapter_);
    Ret failed(-5);
    failed.apiReturnCode = 12;
    for (Ret answer : {Ret(0), failed, Ret(0)}) {
      auto* d = new ScriptedDevice(answer);
      d->getAddr2().setChannelID(0);
      d->getAddr2().setDeviceID(devices_.size());
      adapter_->addChild(d);
      devices_.push_back(d);
    }
    drive_ = new LogicalDrive();
    drive_->getAddr2().setLogicalDriveID(1);
    adapter_->addChild(drive_);
    lib_.setCurrentSystem(system);
    lib_.Attach(&observer_);
  }

  Addr deviceAddr(uint64_t device) {
    Addr a(0);
    a.setChannelID(0);
    a.setDeviceID(device);
    return a;
  }

  TestLibrary lib_;
  Adapter* adapter_ = nullptr;
  LogicalDrive* drive_ = nullptr;
  std::vector<ScriptedDevice*> devices_;
  TimeOutObserver observer_{0, static_cast<EnumCodeCovered>(0)};
};

TEST_F(AddressedOperations, NexusLossTimeOnOneDeviceOrAController) {
  EXPECT_EQ(lib_.setITNexusLossTime(deviceAddr(0), 7), Ret(0));
  EXPECT_EQ(devices_[0]->times, std::vector<uint16_t>{7});
  Ret controller = lib_.setITNexusLossTime(Addr(0), 9);
  EXPECT_EQ(controller.GetReturnCode(), -5) << "the failing device's record";
  EXPECT_EQ(controller.GetAPIReturnCode(), 12);
  EXPECT_EQ(devices_[2]->times, std::vector<uint16_t>{9}) << "a failure does not stop the loop";
  EXPECT_EQ(observer_.codeCovered, 30);
  Addr ldAddr = drive_->getAddr();
  Ret wrong = lib_.setITNexusLossTime(ldAddr, 1);
  EXPECT_EQ(wrong.GetReturnCode(), -2) << "a logical drive is refused, never a silent success";
  EXPECT_EQ(lib_.setITNexusLossTime(deviceAddr(9), 1).GetReturnCode(), -12);
}

TEST_F(AddressedOperations, LogicalDriveName) {
  EXPECT_EQ(lib_.setLogicalDriveName(drive_->getAddr(), "data").GetReturnCode(), 0);
  EXPECT_STREQ(drive_->getName(), "data");
  EXPECT_EQ(lib_.setLogicalDriveName(Addr(0), "x").GetReturnCode(), -2);
}

}  // namespace
