#include "velkor/cli/messages/ApiMessages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "velkor/cli/messages/ErrorMessages.h"

namespace velkor::cli {
namespace {

// The expected rows, kept by hand in api_messages.json beside the test (nothing
// generates it), so that every entry of the library's table is checked against them.
nlohmann::json catalogueRows() {
  std::ifstream in(std::string(TEST_SOURCE_DIR) + "/api_messages.json");
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

bool isFormat(int code) {
  return code == 730 || code == 752 || code == 753 || code == 755 || code == 761 || code == 774;
}

TEST(ApiMessageTable, EveryCodeHasItsTextEntryByEntry) {
  nlohmann::json rows = catalogueRows();
  ASSERT_EQ(rows.size(), 971u);
  ASSERT_EQ(apiMessageCount(), rows.size());
  std::set<std::string> distinct;
  for (const auto& row : rows) {
    int code = row.at("code").get<int>();
    std::string text = row.at("text").get<std::string>();
    distinct.insert(text);
    const char* found = findApiMessage(code);
    ASSERT_NE(found, nullptr) << code;
    EXPECT_EQ(std::string(found), text) << code;
    if (isFormat(code)) continue;
    char buf[1024] = {};
    EXPECT_EQ(std::string(setAPIErrorMessage(code, buf, Ret(Ret::kApiFailure))), text) << code;
  }
  EXPECT_EQ(distinct.size(), 945u);
}

TEST(ApiMessageTable, CodesWithoutARowUseTheRecordsOwnText) {
  for (int code : {-1, 784, 800, 900, 1131, 5000}) {
    EXPECT_EQ(findApiMessage(code), nullptr) << code;
    Ret ret(Ret::kApiFailure);
    ret.apiReturnCode = code;
    char expected[1024] = {};
    ret.getErrorMessage(expected, sizeof expected);
    char buf[1024] = {};
    EXPECT_STREQ(setAPIErrorMessage(code, buf, ret), expected) << code;
  }
  // In a per-item list the record's own code is -26: "unknown failure".
  char buf[1024] = {};
  EXPECT_STREQ(setAPIErrorMessage(800, buf, Ret(Ret::kMultipleFailures)),
               "Unsupported Error (unknown failure)");
}

TEST(ApiMessageTable, FormattedRowsTakeTheReportedLimit) {
  struct Case {
    int code;
    uint32_t value;
    const char* text;
  } cases[] = {
      {730, 4096,
       "Data length for the SCSI passthrough command is greater than the max supported value of "
       "4096 bytes.\n"},
      {752, 0x80000000u,
       "Invalid world wide name length specified in the request. Supported is -2147483648.\n"},
      {774, 0x80000000u,
       "Invalid UART command length. Maximum UART command length supported is 2147483648 "
       "bytes\n"},
  };
  for (const Case& c : cases) {
    Ret ret(Ret::kApiFailure);
    ret.unsignedReturnValue = c.value;
    char buf[1024] = {};
    EXPECT_STREQ(setAPIErrorMessage(c.code, buf, ret), c.text) << c.code;
  }
}

TEST(ApiMessageTable, KeepsTheQuotationMarkOf731) {
  const char* text = findApiMessage(731);
  ASSERT_NE(text, nullptr);
  EXPECT_NE(std::string(text).find("doesn\xe2\x80\x99t"), std::string::npos);
}

}  // namespace
}  // namespace velkor::cli
