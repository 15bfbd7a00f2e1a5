#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "tests/support/TempMachine.h"
#include "tests/velkor/raidlib/TestLibrary.h"
#include "velkor/raidlib/VelkLib.h"
#include "velkor/support/StorDebug.h"
#include "velkor/support/TimeOutObserver.h"

namespace {

using raidlibtest::FixtureSystem;
using raidlibtest::TestLibrary;

EnumGetSystemConfigType everything() { return static_cast<EnumGetSystemConfigType>(5); }

TEST(LibraryObject, DiscoveryReplacesTheTreeAndFailuresKeepIt) {
  TestLibrary lib;
  EXPECT_EQ(lib.getNumAdapters(), 0u);
  EXPECT_EQ(lib.getAdapter(0), nullptr);
  lib.factory = [] { return new FixtureSystem(2); };
  EXPECT_EQ(lib.getSystemConfig(everything()).GetReturnCode(), 0);
  EXPECT_EQ(lib.getNumAdapters(), 2u);
  ASSERT_NE(lib.getAdapter(1), nullptr);

  lib.factory = nullptr;  // newSystem fails
  EXPECT_EQ(lib.getSystemConfig(everything()).GetReturnCode(), -3);
  EXPECT_EQ(lib.getNumAdapters(), 2u) << "the previous tree stays current";

  lib.factory = [] { return new FixtureSystem(1, -1, true); };
  EXPECT_EQ(lib.getSystemConfig(everything()).GetReturnCode(), -13);
  EXPECT_EQ(lib.getNumAdapters(), 2u);
  EXPECT_EQ(FixtureSystem::live, 1) << "the failed tree is released";
}

TEST(LibraryObject, CountWithoutATreeUsesATemporaryOne) {
  TestLibrary lib;
  lib.factory = [] { return new FixtureSystem(0, 3); };
  unsigned long count = 99;
  int before = FixtureSystem::live;
  EXPECT_EQ(lib.getControllerCount(count, true).GetReturnCode(), 0);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(FixtureSystem::live, before) << "the temporary tree is gone";
  EXPECT_EQ(lib.getCurrentSystem(), nullptr);

  lib.factory = nullptr;
  EXPECT_EQ(lib.getControllerCount(count, true).GetReturnCode(), -3);

  static const char kOther[] = "other";
  const char* saved = Kestlib::getKestlibAppName();
  Kestlib::setKestlibAppName(kOther);
  count = 7;
  Ret r = lib.getControllerCount(count, true);
  Kestlib::setKestlibAppName(saved);
  EXPECT_EQ(r.GetReturnCode(), -2);
  EXPECT_EQ(count, 7u);
}

TEST(LibraryObject, ObserversInAttachOrder) {
  TestLibrary lib;
  TimeOutObserver a(0, static_cast<EnumCodeCovered>(0));
  TimeOutObserver b(0, static_cast<EnumCodeCovered>(0));
  lib.Attach(&a);
  lib.Attach(&b);
  lib.Attach(&a);
  lib.Notify(11, static_cast<EnumCodeCovered>(29));
  EXPECT_EQ(a.timeOutValue, 11);
  EXPECT_EQ(b.codeCovered, 29);
  lib.Detach(&a);
  EXPECT_EQ(lib.getTimeOutObserverByIndex(0), &b);
  EXPECT_THROW(lib.getTimeOutObserverByIndex(1), std::out_of_range);
}

TEST(LibraryObject, TimeTextIs27Characters) {
  char buf[28];
  std::memset(buf, 'x', sizeof buf);
  Kestlib::getTime(buf);
  EXPECT_EQ(std::strlen(buf), 27u);
  EXPECT_EQ(buf[24], ' ');
}

// On a machine without controllers the first family's enumeration cannot
// rule out the second line's controllers (1072): the count takes it as
// success, the build, with no second-line controller, as an FSA error.
TEST(LibraryObject, VelkLibOnAMachineWithoutControllers) {
  testsupport::TempMachine machine(R"({"controllers": []})");
  testsupport::EmulatedOsGuard os(machine.directory());
  VelkLib lib;
  unsigned long count = 5;
  const Ret counted = lib.getControllerCount(count, true);
  EXPECT_EQ(counted.GetReturnCode(), 0);
  EXPECT_EQ(count, 0u);
  const Ret built = lib.getSystemConfig(everything());
  EXPECT_EQ(built.GetReturnCode(), -5);
  EXPECT_EQ(built.GetAPIReturnCode(), 1072);
  EXPECT_EQ(lib.getNumAdapters(), 0u);
}

class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    lib_.factory = [] { return new FixtureSystem(2); };
    lib_.getSystemConfig(everything());
    lib_.Attach(&observer_);
  }
  TestLibrary lib_;
  TimeOutObserver observer_{0, static_cast<EnumCodeCovered>(0)};
};

TEST_F(Frame, ResultsOfTheFrame) {
  Ret model(-5);
  model.apiReturnCode = 42;
  model.itemCodes = {1, 2};
  int calls = 0;
  auto call = [&](RaidObject*, size_t) {
    ++calls;
    return model;
  };
  // The object's result comes back whole.
  Ret ok = lib_.run(Addr(1), {"Adapter"}, call);
  EXPECT_EQ(ok, model);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(observer_.codeCovered, 30);
  // No object with the address.
  observer_.Update(0, static_cast<EnumCodeCovered>(0));
  Ret missing = lib_.run(Addr(9), {"Adapter"}, call);
  EXPECT_EQ(missing.GetReturnCode(), -12);
  EXPECT_EQ(observer_.codeCovered, 29) << "marker 29 only";
  // The wrong class.
  Ret wrong = lib_.run(Addr(0), {"LogicalDrive", "Array"}, call);
  EXPECT_EQ(wrong.GetReturnCode(), -2);
  EXPECT_EQ(wrong.GetSignedReturnValue(), 0);
  EXPECT_EQ(calls, 1);
  // The second accepted class decides.
  size_t which = 99;
  lib_.run(Addr(0), {"LogicalDrive", "Adapter"}, [&](RaidObject*, size_t k) {
    which = k;
    return Ret(0);
  });
  EXPECT_EQ(which, 1u);
  // An exception.
  Ret thrown = lib_.run(Addr(0), {"Adapter"},
                        [](RaidObject*, size_t) -> Ret { throw std::runtime_error("firmware"); });
  EXPECT_EQ(thrown.GetReturnCode(), -13);
}

TEST(FrameWithoutTree, BadParameter) {
  TestLibrary lib;
  Ret r = lib.run(Addr(0), {"Adapter"}, [](RaidObject*, size_t) { return Ret(0); });
  EXPECT_EQ(r.GetReturnCode(), -2);
}

}  // namespace

#include "velkor/raidlib/KestlibSDK.h"

namespace {

TEST(LibraryHandle, OwnsOneLibraryObject) {
  testsupport::TempMachine machine(R"({"controllers": []})");
  testsupport::EmulatedOsGuard os(machine.directory());
  velkSDK::KestlibSDK sdk;
  ASSERT_NE(sdk.getLibHandle(), nullptr);
  unsigned long count = 9;
  EXPECT_EQ(sdk.getLibHandle()->getControllerCount(count, true).GetReturnCode(), 0);
  EXPECT_EQ(count, 0u);
}

}  // namespace
