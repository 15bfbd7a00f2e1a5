// Row shapes of the controller show: property rows, property failure rows
// and the controller status block, member by member and in order.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tolmar/infra/Json.h"
#include "tolmar/processors/ctrlshow/SwCtPrCp.h"

namespace tolmar {
namespace {

TEST(ControllerRowsTest, PropertyRowAndFailureRow) {
  json::Object ok;
  SwCtPrCp::crtCtrlPropEntry(3, 0, "Patrol Read", "ON", ok);
  json::Object expectedOk;
  expectedOk["Ctrl_Prop"] = "Patrol Read";
  expectedOk["Value"] = "ON";
  EXPECT_TRUE(ok == expectedOk);

  json::Object failed;
  SwCtPrCp::crtCtrlPropEntry(3, 34, "Patrol Read", "getPrMode failed", failed);
  json::Object expectedFailed;
  expectedFailed["Ctrl"] = json::Number(3);
  expectedFailed["Status"] = "Failed";
  expectedFailed["Ctrl_Prop"] = "Patrol Read";
  expectedFailed["Value"] = "-";
  expectedFailed["ErrMsg"] = "getPrMode failed";
  expectedFailed["ErrCd"] = json::Number(34);
  EXPECT_TRUE(failed == expectedFailed);
  // Member order is part of the table layout.
  std::vector<std::string> names;
  for (auto it = failed.Begin(); it != failed.End(); ++it) names.push_back(it->name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"Ctrl", "Status", "Ctrl_Prop", "Value", "ErrMsg", "ErrCd"}));
}

TEST(ControllerRowsTest, StatusBlockSuccessHidesMessage) {
  struct Case {
    int32_t status;
    const char* message;
    const char* wantStatus;
    const char* wantMessage;
  };
  const Case cases[] = {
      {0, "ignored on success", "Success", "-"},
      {0, "", "Success", "-"},
      {250, "Controller is busy", "Failed", "Controller is busy"},
      {-1, "Failed to get Physical drive Information", "Failed",
       "Failed to get Physical drive Information"},
  };
  for (const Case& c : cases) {
    json::Object block;
    SwCtPrCp::crtDtldStatusForCtrl(1, c.status, c.message, block);
    json::Object expected;
    expected["Ctrl"] = json::Number(1);
    expected["Status"] = c.wantStatus;
    expected["ErrCd"] = json::Number(c.status);
    expected["ErrMsg"] = c.wantMessage;
    EXPECT_TRUE(block == expected) << c.status << " " << c.message;
  }
}

TEST(ControllerRowsTest, SummaryKeepsOnlyTheLatestStepFailure) {
  struct Case {
    int32_t status;
    const char* fallback;
    const char* wantMessage;
  };
  const Case cases[] = {
      {-1, "Failed to get Physical drive Information", "Failed to get Physical drive Information"},
      {3, "Failed to get VD information", "invalid arguments "},
      {250, "Failed to get Enclosure Information", "Failed to get Enclosure Information"},
  };
  json::Array detailed;
  for (const Case& c : cases) {
    SwCtPrCp::recordStepFailure(2, c.status, c.fallback, detailed);
    ASSERT_EQ(detailed.Size(), 1u) << c.status;
    json::Object expected;
    SwCtPrCp::crtDtldStatusForCtrl(2, c.status, c.wantMessage, expected);
    EXPECT_TRUE(json::UnknownElement(expected) == detailed[0]) << c.status;
  }
}

TEST(ControllerRowsTest, OnlyRaidControllersGetTheProcessor) {
  EXPECT_NE(SwCtPrCp::create(7), nullptr);
  for (uint16_t kind : {0, 1, 10, 15, 16}) EXPECT_EQ(SwCtPrCp::create(kind), nullptr) << kind;
  EXPECT_EQ(SwCtPrCp::getCmdIds(), std::vector<uint16_t>{12});
}

TEST(ControllerRowsTest, SecurityProtocolNoneWhenBitClear) {
  std::vector<uint8_t> info(2488, 0xFF);
  info[2123] = 0xBF;  // every bit but 6
  EXPECT_EQ(SwCtPrCp::securityProtocolText(info.data()), "None");
  info[2123] = 0x40;
  EXPECT_EQ(SwCtPrCp::securityProtocolText(info.data()), "");
}

}  // namespace
}  // namespace tolmar
