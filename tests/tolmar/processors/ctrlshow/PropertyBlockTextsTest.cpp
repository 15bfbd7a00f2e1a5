// Value texts of the property blocks: schedules, excluded lists, table
// lookups past their ends, personalities and auto-configuration rows.
#include <gtest/gtest.h>

#include <ctime>

#include "tolmar/processors/ctrlshow/PropertyBlockTexts.h"

namespace tolmar {
namespace {

TEST(PropertyBlockTextsTest, SchedulesAndLists) {
  std::tm start{};
  start.tm_year = 124;
  start.tm_mon = 6;
  start.tm_mday = 1;
  start.tm_hour = 2;
  start.tm_min = 45;  // minutes and seconds are never shown
  EXPECT_EQ(scheduleStartText(start), "07/01/2024, 02:00:00");
  EXPECT_EQ(delayHoursText(7200), "2 hours");
  EXPECT_EQ(delayHoursText(7199), "1 hours");
  EXPECT_EQ(delayHoursText(0), "0 hours");
  EXPECT_EQ(delayHoursText(0xFFFFFFFFu), "Continuous");
  EXPECT_EQ(excludedListText({}), "None");
  EXPECT_EQ(excludedListText({0, 3, 7}), "0,3,7");
}

TEST(PropertyBlockTextsTest, TablesNeverReadPastTheirEnds) {
  struct Case {
    std::string actual;
    const char* expected;
  };
  const Case cases[] = {
      {ccModeText(2), "Concurrent"},
      {ccModeText(3), "Invalid"},
      {ccModeText(4), "Unknown"},
      {ccModeText(255), "Unknown"},
      {ccStateText(3), "Aborted"},
      {ccStateText(5), "Unknown"},
      {prModeText(2), "Disable"},
      {prModeText(3), ""},
      {detectionTypeText(3), "Enabled, Use NVDATA value"},
      {detectionTypeText(4), "Unknown"},
      {errorThresholdText(3), "Every 5 minutes"},
      {errorThresholdText(200), "Unknown"},
      {biosBootModeText(1), "Pause on errors"},
      {biosBootModeText(3), "Safe mode on errors"},
      {biosBootModeText(9), "Stop on errors"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(PropertyBlockTextsTest, PersonalitiesAndBehaviours) {
  EXPECT_EQ(personalityNames(0x09, false), "RAID JBOD ");
  EXPECT_EQ(personalityNames(0x09, true), "RAID eHBA");
  EXPECT_EQ(personalityNames(0xF0, false), "");
  uint8_t record[24] = {0x01, 0, 0, 0, 0, 0, 0, 0, 0x02, 0x01, 0x01, 0x06};
  EXPECT_EQ(supportedPersonalities(record, false), "HBA SDS ");
  record[0] = 0x04;  // no pair lists it
  EXPECT_EQ(supportedPersonalities(record, false), "");
  record[0] = 0;  // nothing current: nothing supported, even with a zero pair
  EXPECT_EQ(supportedPersonalities(record, false), "");

  EXPECT_EQ(allowedBehaviours(0x0025), "NONE R0 EPD");
  EXPECT_EQ(allowedBehaviours(0x0090), "- -");
  EXPECT_EQ(allowedBehaviours(0x8041), "NONE JBOD -");
  EXPECT_EQ(autoConfigBehaviourText(1), "SSCR0");
  EXPECT_EQ(autoConfigBehaviourText(4), "");
  EXPECT_EQ(autoConfigBehaviourText(300), "");
  EXPECT_EQ(personalityBehaviourText(1), "");
  EXPECT_EQ(personalityBehaviourText(2), "SINGLE DRIVE R0 ");
}

TEST(PropertyBlockTextsTest, AdvancedRowsFollowTheBlocksOrder) {
  uint8_t supported[16] = {};
  uint8_t current[16] = {};
  supported[8] = 0xFF;
  supported[9] = 0x3F;
  supported[12] = 0x06;
  // No advanced settings in the current record: no rows at all.
  EXPECT_TRUE(advancedAutoConfigRows(supported, current, AdvancedRowsOf::kPersonality, false, false)
                  .empty());
  current[12] = 0x08;
  current[8] = 0x60 | 0x10;  // SMART mode 3, fail on error off
  current[9] = 0x20;         // discard pinned cache 2
  auto labels = [](const std::vector<BlockRow>& rows) {
    std::vector<std::string> names;
    for (const BlockRow& row : rows) names.push_back(row.label + "=" + row.text);
    return names;
  };
  EXPECT_EQ(
      labels(advancedAutoConfigRows(supported, current, AdvancedRowsOf::kPersonality, false, true)),
      (std::vector<std::string>{"SES Management=ON", "Secure SED=OFF", "Low Latency=OFF",
                                "BadBBU Latency=OFF", "Error Recovery=ON",
                                "Fail Drive on Error=OFF", "SMART Mode=3", "Pinned Cache=ON",
                                "Multipath=OFF", "Extended copy=OFF", "Multi Init=OFF",
                                "Fail Pd On Read MEError=OFF", "Discard PinnedCache =2"}));
  EXPECT_EQ(
      labels(advancedAutoConfigRows(supported, current, AdvancedRowsOf::kAutoConfig, true, true)),
      (std::vector<std::string>{"SES Management=ON", "Auto Secure JBOD SED=OFF", "Multipath=OFF",
                                "Multi Init=OFF", "Low Latency=OFF", "BadBBU Latency=OFF",
                                "Error Recovery=ON", "Fail PD on Error=OFF", "SMART Mode=3",
                                "Pinned Cache=ON", "Extended copy=OFF"}));
  // Only what the controller supports is shown.
  uint8_t onlyMultipath[16] = {};
  onlyMultipath[9] = 0x01;
  EXPECT_EQ(labels(advancedAutoConfigRows(onlyMultipath, current, AdvancedRowsOf::kAutoConfig,
                                          false, false)),
            (std::vector<std::string>{"Multipath=OFF"}));
}

}  // namespace
}  // namespace tolmar
