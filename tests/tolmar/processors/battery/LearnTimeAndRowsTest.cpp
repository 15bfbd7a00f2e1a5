// The battery processor's own pieces: which controllers get one, firmware
// time stamps as text, and the two row shapes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tolmar/cli/CpController.h"
#include "tolmar/infra/Json.h"
#include "tolmar/processors/battery/SwBbuCp.h"

namespace tolmar {
namespace {

std::vector<std::string> memberNames(const json::Object& o) {
  std::vector<std::string> names;
  for (auto it = o.Begin(); it != o.End(); ++it) names.push_back(it->name);
  return names;
}

TEST(BatteryProcessor, OnlyRaidControllersGetOne) {
  EXPECT_NE(SwBbuCp::create(kCpKindTarskSasHwr), nullptr);
  for (uint16_t kind :
       {kCpKindNone, kCpKindOem, kCpKindTarsk, kCpKindSas, kCpKindRaid, kCpKindHwr, kCpKindIt}) {
    EXPECT_EQ(SwBbuCp::create(kind), nullptr) << kind;
  }
}

TEST(BatteryProcessor, LearnTimeTexts) {
  constexpr uint32_t kDay = 86400;
  struct Case {
    uint32_t stamp;
    const char* text;
  };
  const Case cases[] = {
      {0, "None"},
      {1, "2000/01/01  00:00:01"},
      {kDay * 31 - 1, "2000/01/31  23:59:59"},
      {kDay * 59, "2000/02/29  00:00:00"},  // the cycle starts with a leap year
      {kDay * 60, "2000/03/01  00:00:00"},
      {kDay * 365, "2000/12/31  00:00:00"},
      {kDay * 366, "2001/01/01  00:00:00"},
      {kDay * (366 + 59), "2001/03/01  00:00:00"},  // no February 29 outside the leap year
      {kDay * 1460 + 3661, "2003/12/31  01:01:01"},
      {kDay * 1461, "2004/01/01  00:00:00"},
      {773114400, "2024/07/01  02:00:00"},
      {kDay * 36585, "2100/03/02  00:00:00"},        // the firmware counts this day one further
      {0xFF000000u | 3600, "9999/01/01  01:00:00"},  // an hour since the controller started
      {0xFFFFFFFFu, "9999/07/13  04:20:15"},
  };
  for (const Case& c : cases) EXPECT_EQ(SwBbuCp::formatLearnTime(c.stamp), c.text) << c.stamp;
}

TEST(BatteryProcessor, ErrorRowLeavesPropertyRowAlone) {
  SwBbuCp cp(kCpKindTarskSasHwr);
  cp.setCtrlNumber(3);
  cp.fillPropertyRow(0, "Battery State", "Optimal", "ignored");
  cp.fillPropertyRow(0x22, "Battery State", "ignored", "");

  json::Object row;
  row["Property"] = "Battery State";
  row["Value"] = "Optimal";
  EXPECT_TRUE(cp.getRow() == row);

  json::Object error;
  error["Ctrl"] = json::Number(3);
  error["Status"] = "Failed";
  error["Property"] = "Battery State";
  error["ErrMsg"] = "-";
  error["ErrCd"] = json::Number(34);
  EXPECT_TRUE(cp.getErrorRow() == error);
  EXPECT_EQ(memberNames(cp.getErrorRow()),
            (std::vector<std::string>{"Ctrl", "Status", "Property", "ErrMsg", "ErrCd"}));
  // The builders append nothing themselves.
  EXPECT_TRUE(cp.getErrorRows().Empty());
}

TEST(BatteryProcessor, RowBuildersStartFromEmptyRows) {
  SwBbuCp cp(kCpKindTarskSasHwr);
  cp.fillPropertyRow(0, "First", "1", "");
  cp.fillPropertyRowNumber(0, "Cycle Count", -5, "");
  json::Object number;
  number["Property"] = "Cycle Count";
  number["Value"] = json::Number(-5);
  EXPECT_TRUE(cp.getRow() == number);
  EXPECT_EQ(memberNames(cp.getRow()), (std::vector<std::string>{"Property", "Value"}));

  cp.fillPropertyRow(7, "A", "-", "first failure");
  cp.fillPropertyRowNumber(-1, "B", 12, "second failure");
  json::Object error;
  error["Ctrl"] = json::Number(0);
  error["Status"] = "Failed";
  error["Property"] = "B";
  error["ErrMsg"] = "second failure";
  error["ErrCd"] = json::Number(-1);
  EXPECT_TRUE(cp.getErrorRow() == error);
}

}  // namespace
}  // namespace tolmar
