// Every straight-through addressed operation, called on a missing object, on
// an object of the wrong class and on an object of its class.
#include <gtest/gtest.h>

#include <cstddef>
#include <type_traits>

#include "tests/velkor/raidlib/TestLibrary.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Array.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/model/PhysicalDevice.h"
#include "velkor/support/TimeOutObserver.h"

namespace {

using raidlibtest::TestLibrary;

class OneOfEach : public System {
 public:
  OneOfEach() : System(KESTLIB_TYPE_VELK) {}
  void buildChildren(Kestlib*, Ret&, EnumGetSystemConfigType) override {}
  int getControllerCount(Kestlib*, Ret&, bool) override { return 1; }
};

class AddressedOperationTable : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* system = new OneOfEach();
    adapter_ = new Adapter();
    adapter_->getAddr2().setAdapterID(0);
    system->addChild(adapter_);
    array_ = new Array();
    array_->getAddr2().setArrayID(4);
    adapter_->addChild(array_);
    drive_ = new LogicalDrive();
    drive_->getAddr2().setLogicalDriveID(2);
    adapter_->addChild(drive_);
    hardDrive_ = new HardDrive();
    hardDrive_->getAddr2().setChannelID(0);
    hardDrive_->getAddr2().setDeviceID(5);
    adapter_->addChild(hardDrive_);
    other_ = new RaidObject();
    other_->getAddr2().setChannelID(9);
    other_->getAddr2().setDeviceID(9);
    adapter_->addChild(other_);
    lib_.setCurrentSystem(system);
    lib_.Attach(&observer_);
  }

  RaidObject* objectOf(const char* className) {
    std::string c = className;
    if (c == "Adapter") return adapter_;
    if (c == "Array") return array_;
    if (c == "LogicalDrive") return drive_;
    return hardDrive_;  // HardDrive and PhysicalDevice
  }

  TestLibrary lib_;
  Adapter* adapter_ = nullptr;
  Array* array_ = nullptr;
  LogicalDrive* drive_ = nullptr;
  HardDrive* hardDrive_ = nullptr;
  RaidObject* other_ = nullptr;
  TimeOutObserver observer_{0, static_cast<EnumCodeCovered>(0)};
};

TEST_F(AddressedOperationTable, MissingWrongAndRightObject) {
  Addr missing(0);
  missing.setLogicalDriveID(77);
  int operations = 0;
#define FACADE_CASE(op, Class, method, decls, args, more)                \
  {                                                                      \
    EXPAND decls++ operations;                                           \
    EXPECT_EQ(lib_.op(missing EXPAND more).GetReturnCode(), -12) << #op; \
    Ret wrong = lib_.op(other_->getAddr() EXPAND more);                  \
    EXPECT_EQ(wrong.GetReturnCode(), -2) << #op;                         \
    EXPECT_EQ(wrong.GetSignedReturnValue(), 0) << #op;                   \
    RaidObject* target = objectOf(#Class);                               \
    observer_.Update(0, static_cast<EnumCodeCovered>(0));                \
    Ret direct = static_cast<Class*>(target)->method args;               \
    EXPECT_EQ(lib_.op(target->getAddr() EXPAND more), direct) << #op;    \
    EXPECT_EQ(observer_.codeCovered, 30) << #op;                         \
  }
#define EXPAND(...) __VA_ARGS__
#include "tests/velkor/raidlib/addressed_operation_cases.inc"
#undef FACADE_CASE
#undef EXPAND
  EXPECT_EQ(operations, 152);
}

}  // namespace
