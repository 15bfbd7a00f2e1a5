#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/velkor/raidlib/TestLibrary.h"
#include "velkor/support/SimpleXmlParser.h"

namespace {

using raidlibtest::FixtureSystem;
using raidlibtest::TestLibrary;

// True when the reader walks the whole text without a fault.
bool wellFormed(const char* text) {
  std::string copy(text);
  SimpleXmlParser parser(copy.data(), copy.size());
  int elements = 0;
  try {
    while (parser.parseNext()) {
      if (parser.isElementStart()) ++elements;
    }
  } catch (const SimpleXmlException&) {
    return false;
  }
  return elements > 0;
}

class ConfigExport : public ::testing::Test {
 protected:
  void SetUp() override {
    lib_.factory = [] { return new FixtureSystem(2); };
  }
  void TearDown() override { lib_.freeBuffer(slot_); }
  TestLibrary lib_;
  char* slot_ = nullptr;
};

TEST_F(ConfigExport, FreshDiscoveryAsXmlReplacesTheSlotsBuffer) {
  ASSERT_EQ(lib_.getSystemConfig(&slot_).GetReturnCode(), 0);
  ASSERT_NE(slot_, nullptr);
  char* first = slot_;
  EXPECT_TRUE(wellFormed(slot_)) << slot_;
  EXPECT_NE(std::string(slot_).find("Controller"), std::string::npos);
  EXPECT_EQ(lib_.getNumAdapters(), 2u) << "the discovery became current";
  ASSERT_EQ(lib_.getSystemConfig(&slot_).GetReturnCode(), 0);
  EXPECT_NE(slot_, nullptr);
  (void)first;  // released by the second call (the sanitizer checks it)
  ASSERT_EQ(lib_.getUserConfig(&slot_).GetReturnCode(), 0);
  EXPECT_TRUE(wellFormed(slot_));
}

TEST_F(ConfigExport, JsonIsStrictJson) {
  ASSERT_EQ(lib_.getConfigJson(Addr(0), &slot_, true).GetReturnCode(), 0);
  nlohmann::json whole = nlohmann::json::parse(slot_);
  EXPECT_FALSE(whole.empty());
  ASSERT_EQ(lib_.getConfigJson(Addr(1), &slot_, false).GetReturnCode(), 0);
  EXPECT_NO_THROW(nlohmann::json::parse(slot_));
  ASSERT_EQ(lib_.getUserConfigJson(&slot_).GetReturnCode(), 0);
  EXPECT_NO_THROW(nlohmann::json::parse(slot_));
}

TEST_F(ConfigExport, FailuresLeaveTheSlotAlone) {
  EXPECT_EQ(lib_.getSystemConfig(static_cast<char**>(nullptr)).GetReturnCode(), -2);
  EXPECT_EQ(lib_.getXmlConfig(&slot_).GetReturnCode(), -3) << "no current tree";
  EXPECT_EQ(slot_, nullptr);
  ASSERT_EQ(lib_.getCachedSystemConfig(&slot_).GetReturnCode(), 0) << "discovers first";
  char* kept = slot_;
  EXPECT_EQ(lib_.getConfigJson(Addr(7), &slot_, false).GetReturnCode(), -2);
  EXPECT_EQ(slot_, kept);
  lib_.factory = nullptr;
  EXPECT_EQ(lib_.getSystemConfig(&slot_).GetReturnCode(), -3);
  EXPECT_EQ(slot_, kept);
  EXPECT_EQ(lib_.getXmlConfig(&slot_).GetReturnCode(), 0) << "the current tree stays";
}

}  // namespace
