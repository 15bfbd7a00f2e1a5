#include "velkor/cli/display/EnumTexts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "velkor/support/Addr.h"

namespace velkor::cli {
namespace {

using TextFunction = const char* (*)(long);

// Every table-driven function by name.
const std::map<std::string, TextFunction>& functions() {
  static const std::map<std::string, TextFunction> all = {
#define ENUM_TEXTS(function, width, fallback, ...) {#function, &function},
#include "velkor/cli/display/EnumTexts.def"
#undef ENUM_TEXTS
  };
  return all;
}

// The expected rows, kept by hand in enum_texts.json beside the test (nothing
// generates it): every value and every fallback of every function is checked.
nlohmann::json catalogueRows() {
  std::ifstream in(std::string(TEST_SOURCE_DIR) + "/enum_texts.json");
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

TEST(EnumTexts, EveryValueAndFallbackEntryByEntry) {
  nlohmann::json rows = catalogueRows();
  ASSERT_EQ(rows.size(), 63u);
  ASSERT_EQ(functions().size(), rows.size());
  for (const auto& row : rows) {
    std::string name = row.at("function");
    TextFunction f = functions().at(name);
    long highest = -2;
    for (const auto& e : row.at("entries")) {
      long v = e.at(0).get<long>();
      EXPECT_STREQ(f(v), e.at(1).get<std::string>().c_str()) << name << " " << v;
      highest = std::max(highest, v);
    }
    if (row.at("fallback").is_null()) continue;  // yes/no settings have no other value
    std::string fallback = row.at("fallback");
    EXPECT_STREQ(f(highest + 1), fallback.c_str()) << name;
    EXPECT_STREQ(f(-12345), fallback.c_str()) << name;
  }
}

TEST(EnumTexts, GapsAndWidths) {
  EXPECT_STREQ(getAdapterStatus(6), "Unknown");
  EXPECT_STREQ(getRAIDLevelString(3), "Unknown");
  EXPECT_STREQ(getRAIDLevelString(18), "6");
  EXPECT_STREQ(getSmartPollSettingString(1), "Unknown");
  EXPECT_STREQ(getSmartPollSettingString(0xFFFFFFFFL), "Not Supported");
  EXPECT_STREQ(getSaveCustomDefaultSettingString(-1), "Not Supported");
  EXPECT_STREQ(getSAFTEPowerSupplyState(0x10), "On / Malfunctioning");
  EXPECT_STREQ(getSAFTEPowerSupplyState(0x02), "Unknown");
  EXPECT_STREQ(getSAFTEPowerSupplyState(0x10010), "On / Malfunctioning") << "low 16 bits";
  EXPECT_STREQ(getNCQSettingString(1), "Enabled");
  EXPECT_STREQ(getNCQSettingString(0), "Disabled");
}

TEST(EnumTexts, HandWrittenFunctions) {
  EXPECT_STREQ(getLogicalState(1, 5), "Uninitialized");
  EXPECT_STREQ(getLogicalState(1, 6), "Clearing");
  EXPECT_STREQ(getLogicalState(1, 7), "Failed");
  EXPECT_STREQ(getLogicalState(2, 7), "Impacted");
  EXPECT_STREQ(getLogicalState(3, 7), "Degraded");
  EXPECT_STREQ(getLogicalState(14, 0), "Unknown");
  EXPECT_STREQ(getStripeSize(1), "Not Applicable");
  const char* a = getStripeSize(256);
  EXPECT_STREQ(a, "256 KB");
  EXPECT_EQ(getStripeSize(64), a) << "one shared buffer";
  EXPECT_STREQ(geti2cClockSpeed(2), "100 KHZ");
  EXPECT_STREQ(geti2cClockSpeed(5), "Unknown");
  EXPECT_STREQ(getOOBI2CClockSpeed(5), "Not Applicable");
  Addr controller(0);
  Addr logical(0, 0x7FFFFFFF, 3, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFFFFFFFFFFULL, 0x7FFFFFFF,
               0x7FFFFFFF);
  EXPECT_STREQ(getTaskType(4, controller), "Background consistency check");
  EXPECT_STREQ(getTaskType(4, logical), "Build/Verify with fix");
  EXPECT_STREQ(getTaskType(14, controller), "Unknown");
  EXPECT_STREQ(getTaskType(19, controller), "Rapid Parity Initialization");
  char buf[25];
  EXPECT_STREQ(getNegotiatedTapePhyLinkRateString(9, buf), "3 Gbps");
  EXPECT_STREQ(getNegotiatedTapePhyLinkRateString(0, buf), "unknown");
  EXPECT_STREQ(getNegotiatedTapePhyLinkRateString(7, buf), "Reserved [7]");
  EXPECT_STREQ(getNegotiatedTapePhyLinkRateString(-2147483647L, buf), "Reserved [-2147483647]");
  EXPECT_FALSE(isDriveSecureEraseSupportedOnControllerMode(nullptr, 1));
}

}  // namespace
}  // namespace velkor::cli
