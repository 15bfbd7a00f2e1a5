// The system build on a machine of three first-family adapters: one of a
// model the second line lists, one paused for its first two opens, one whose
// general-information read fails.
#include <gtest/gtest.h>

#ifdef TESTS_WITH_EMULATOR

#include <algorithm>
#include <memory>
#include <string>

#include "tests/velkor/backend/system/ThreeAdapterMachine.h"
#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/system/VelkSystem.h"

namespace {

using namespace testsupport;

constexpr auto kRead = static_cast<EnumGetSystemConfigType>(1);

// Serial words of the adapters' information replies.
void giveSerials(ThreeAdapterMachine& m) {
  common::ByteWriter(m.os().adapters[1].fibReplies[703]).u32le(68, 0x111);
  common::ByteWriter(m.os().adapters[2].fibReplies[703]).u32le(68, 0x222);
}

struct Built {
  std::unique_ptr<VelkSystem> system = std::make_unique<VelkSystem>();
  Ret ret{0};
};

// The system's library object stands for the storage library: the build
// only tests that there is one.
Kestlib* someLibrary() { return reinterpret_cast<Kestlib*>(0x1); }

std::unique_ptr<VelkSystem> newSystem() {
  auto s = std::make_unique<VelkSystem>();
  s->setKestlibObject(someLibrary());
  s->setFsaEventThreadDisabled(true);
  return s;
}

size_t count(const std::string& text, const std::string& line) {
  size_t n = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
  return n;
}

TEST(FsaSystemBuild, CountIncludesTheSkippedModel) {
  ThreeAdapterMachine m(1 << 30);
  auto system = newSystem();
  Ret ret(0);
  EXPECT_EQ(system->getControllerCount(nullptr, ret, false), 3);
  EXPECT_EQ(ret.GetReturnCode(), 0);  // 1072 is success for the count
  EXPECT_EQ(m.errors(), "");
}

TEST(FsaSystemBuild, NumbersSkipTheModelAndKeepTheFailedAdapter) {
  // kel2 answers its supplement three times (enumeration, twice in the
  // open), then fails: its general-information read fails.
  ThreeAdapterMachine m(3);
  giveSerials(m);
  auto system = newSystem();
  Ret ret(0);
  const time_t start = platform::os().time(nullptr);
  system->buildChildren(nullptr, ret, kRead);
  // kel1 was paused twice: two one-second waits on the machine's clock.
  EXPECT_EQ(platform::os().time(nullptr) - start, 2);

  ASSERT_EQ(system->getNumAdapters(), 2u);
  VelkAdapter* first = system->getVelkAdapter(0);
  VelkAdapter* second = system->getVelkAdapter(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(system->getVelkAdapter(2), nullptr);
  EXPECT_EQ(first->getAddr().getAdapterID(), 0u);
  EXPECT_EQ(first->getSerialNum0(), 0x111u);
  EXPECT_EQ(static_cast<int>(first->getAdapterStatus()), 0);
  EXPECT_TRUE(first->isOpen());
  // Without second-line controllers the adapter whose general information
  // failed stays, Inaccessible and closed.
  EXPECT_EQ(second->getAddr().getAdapterID(), 1u);
  EXPECT_EQ(static_cast<int>(second->getAdapterStatus()), 5);
  EXPECT_FALSE(second->isOpen());
  EXPECT_EQ(m.os().openNodes(), 1);

  EXPECT_EQ(ret.GetReturnCode(), -5);
  const int infoStatus = ret.GetAPIReturnCode();
  EXPECT_NE(infoStatus, 1);
  const std::string errors = m.errors();
  // The enumeration succeeded: it writes no error.
  EXPECT_EQ(count(errors, "FsaEnumAdapters"), 0u) << errors;
  EXPECT_EQ(count(errors, "*** FSA API Error: FsaGetGeneralInformation2Ex() fsaStatus=" +
                              std::to_string(infoStatus) + " ***"),
            1u)
      << errors;
  EXPECT_EQ(count(m.trace(), "Did not find cached adapter object to reuse for serial number:"), 2u);

  system.reset();
  EXPECT_EQ(m.os().openNodes(), 0);
}

TEST(FsaSystemBuild, SingleBuildNumbersAsTheFullBuild) {
  struct Row {
    unsigned long index;
    int built;            // controllers the single build adds
    uint32_t serial;      // of the one built
    int code;
  };
  const Row rows[] = {
      {0, 1, 0x111, 0},
      {1, 1, 0x222, 0},
      {2, 0, 0, -2},  // counted (the skipped model) but built by no build
  };
  for (const Row& r : rows) {
    ThreeAdapterMachine m(1 << 30);
    giveSerials(m);
    auto full = newSystem();
    Ret fullRet(0);
    full->buildChildren(nullptr, fullRet, kRead);
    ASSERT_EQ(full->getNumAdapters(), 2u);
    auto single = newSystem();
    Ret ret(0);
    single->buildChildrenForSingleAdapter(nullptr, r.index, ret, kRead);
    ASSERT_EQ(static_cast<int>(single->getNumAdapters()), r.built) << r.index;
    EXPECT_EQ(ret.GetReturnCode(), r.code) << r.index;
    if (r.built == 0) {
      EXPECT_EQ(ret.GetSignedReturnValue(), static_cast<int32_t>(r.index));
      EXPECT_EQ(count(m.errors(), "*** Bad Parameter: buildChildrenForSingleAdapter(Kestlib *pKestlibIN, ULONG "
                                  "indexIN, Ret & retOUT) - invalid indexIN specified, paramValue=2 ***"),
                1u);
    }
    if (r.built == 1) {
      VelkAdapter* a = single->getVelkAdapter(0);
      EXPECT_EQ(a->getAddr().getAdapterID(), r.index);
      EXPECT_EQ(a->getSerialNum0(), r.serial);
      EXPECT_EQ(full->getVelkAdapter(r.index)->getSerialNum0(), r.serial);
    }
  }
}

TEST(FsaSystemBuild, SingleBuildOnAnEmptyMachineIsABadIndex) {
  KelMachine m;
  disableDebugLog = 0;
  auto system = newSystem();
  Ret ret(0);
  system->buildChildrenForSingleAdapter(nullptr, 0, ret, kRead);
  EXPECT_EQ(system->getNumAdapters(), 0u);
  EXPECT_EQ(ret.GetReturnCode(), -2);
  EXPECT_EQ(ret.GetSignedReturnValue(), 0);
}

TEST(FsaSystemBuild, WithoutTheLibraryNoOpenIsTried) {
  ThreeAdapterMachine m(1 << 30);
  auto system = std::make_unique<VelkSystem>();
  Ret ret(0);
  const time_t start = platform::os().time(nullptr);
  system->buildChildren(nullptr, ret, kRead);
  EXPECT_EQ(platform::os().time(nullptr), start);
  ASSERT_EQ(system->getNumAdapters(), 2u);
  EXPECT_EQ(static_cast<int>(system->getVelkAdapter(0)->getAdapterStatus()), 13);
  EXPECT_EQ(std::count(m.os().log.begin(), m.os().log.end(), "FIB 701"), 0);
  EXPECT_EQ(count(m.trace(), "FsaOpenAdapter2A()::OpenStatus = 301"), 2u);
}

}  // namespace

#endif  // TESTS_WITH_EMULATOR
