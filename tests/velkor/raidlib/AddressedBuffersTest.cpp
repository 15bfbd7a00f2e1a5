#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/velkor/raidlib/TestLibrary.h"
#include "velkor/model/Adapter.h"

namespace {

using raidlibtest::TestLibrary;

class LogAdapter : public Adapter {
 public:
  Ret getControllerLog(EnumLogTypeRequest, char* buffer, unsigned long& length, bool, unsigned int,
                       EnumHardwareType) override {
    if (fail) return Ret(-9);
    std::memcpy(buffer, "LOGDATA", 7);
    length = 7;
    return Ret(0);
  }
  Ret getControllerLog(EnumLogTypeRequest, char* xml, unsigned long& xmlLength, char* csv,
                       unsigned long& csvLength, bool, EnumHardwareType) override {
    if (fail) return Ret(-9);
    if (xml) std::strcpy(xml, "<log/>"), xmlLength = 6;
    if (csv) std::strcpy(csv, "a,b"), csvLength = 3;
    return Ret(0);
  }
  Ret getEvents(unsigned long first, std::string& text) override {
    text = "<Events from=\"" + std::to_string(first) + "\"/>";
    return Ret(0);
  }
  bool fail = false;
};

class TreeOfOne : public System {
 public:
  TreeOfOne() : System(KESTLIB_TYPE_VELK) {}
  void buildChildren(Kestlib*, Ret&, EnumGetSystemConfigType) override {}
  int getControllerCount(Kestlib*, Ret&, bool) override { return 1; }
};

class AddressedBuffers : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* system = new TreeOfOne();
    adapter_ = new LogAdapter();
    adapter_->getAddr2().setAdapterID(0);
    system->addChild(adapter_);
    lib_.setCurrentSystem(system);
  }
  TestLibrary lib_;
  LogAdapter* adapter_ = nullptr;
  EnumLogTypeRequest type_ = static_cast<EnumLogTypeRequest>(1);
};

TEST_F(AddressedBuffers, OneBufferNeverWritesPastTheCallersCapacity) {
  char small[8];
  std::memset(small, 'x', sizeof small);
  char* buffer = small;
  unsigned long length = 4;  // the caller's capacity
  EXPECT_EQ(lib_.getControllerLog(Addr(0), type_, &buffer, &length, false).GetReturnCode(), 0);
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(std::string(small, 5), "LOGDx");
  char* none = nullptr;
  EXPECT_EQ(lib_.getControllerLog(Addr(0), type_, &none, &length, false).GetReturnCode(), -2);
  EXPECT_EQ(lib_.getControllerLog(Addr(0), type_, &buffer, nullptr, false).GetReturnCode(), -2);
  adapter_->fail = true;
  length = 8;
  EXPECT_EQ(lib_.getControllerLog(Addr(0), type_, &buffer, &length, false).GetReturnCode(), -9);
  EXPECT_EQ(buffer, small) << "the caller keeps its buffer";
  EXPECT_EQ(length, 0u);
}

TEST_F(AddressedBuffers, TwoBuffersForTheCaller) {
  char* xml = nullptr;
  char* csv = nullptr;
  unsigned long xl = 0, cl = 0;
  ASSERT_EQ(lib_.getControllerLog(Addr(0), type_, &xml, &xl, &csv, &cl, false).GetReturnCode(), 0);
  EXPECT_STREQ(xml, "<log/>");
  EXPECT_STREQ(csv, "a,b");
  EXPECT_EQ(xl, 6u);
  EXPECT_EQ(cl, 3u);
  EXPECT_EQ(lib_.getControllerLog(Addr(0), type_, &xml, &xl, &xml, &xl, false).GetReturnCode(), -2)
      << "one slot for both parts would be freed twice";
  adapter_->fail = true;
  EXPECT_EQ(
      lib_.getControllerLog(Addr(0), type_, &xml, &xl, nullptr, nullptr, false).GetReturnCode(),
      -9);
  EXPECT_EQ(xml, nullptr);
  lib_.freeBuffer(csv);
}

TEST_F(AddressedBuffers, EventsAndTasksAsText) {
  char* events = nullptr;
  ASSERT_EQ(lib_.getEvents(Addr(0), 12, &events).GetReturnCode(), 0);
  EXPECT_STREQ(events, "<Events from=\"12\"/>");
  EXPECT_EQ(lib_.getEvents(Addr(0), 1, nullptr).GetReturnCode(), -2);
  lib_.freeBuffer(events);
  char* tasks = nullptr;
  Addr missing(0);
  missing.setLogicalDriveID(5);
  EXPECT_EQ(lib_.getTasks(missing, &tasks).GetReturnCode(), -12);
  EXPECT_STREQ(tasks, "<ProgressCollection>\n\n</ProgressCollection>");
  Ret r = lib_.getTasks(Addr(0), &tasks);  // the previous text is released
  EXPECT_STREQ(tasks, "<ProgressCollection>\n\n</ProgressCollection>");
  EXPECT_NE(r.GetReturnCode(), -12);
  lib_.freeBuffer(tasks);
}

}  // namespace
