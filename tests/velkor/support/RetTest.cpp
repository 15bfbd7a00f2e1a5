#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <climits>
#include <cstring>
#include <fstream>
#include <string>

#include "tests/support/Golden.h"
#include "tests/velkor/support/CaptureStream.h"
#include "velkor/support/ApiStatusTexts.h"
#include "velkor/support/Ret.h"

namespace {

std::string message(const Ret& r) {
  char buffer[Ret::kMessageBufferSize];
  memset(buffer, 'X', sizeof buffer);
  return r.getErrorMessage(buffer);
}

Ret withCodes(int32_t rc, int32_t api, int32_t ioctlCode = 0) {
  Ret r(rc);
  r.apiReturnCode = api;
  r.ioctlReturnCode = ioctlCode;
  return r;
}

}  // namespace

TEST(RetTest, NewRecordsAndEquality) {
  EXPECT_TRUE(Ret() == Ret(0));
  EXPECT_FALSE(Ret() != Ret(0));
  EXPECT_TRUE(Ret(-5) != Ret(0));
  EXPECT_FALSE(Ret(-5) == Ret(0));

  // Each of the thirteen integers takes part in the comparison.
  int32_t Ret::*const fields[] = {
      &Ret::returnCode,         &Ret::apiReturnCode,  &Ret::ioctlReturnCode, &Ret::retryNumber,
      &Ret::signedReturnValue,  &Ret::senseDataError, &Ret::senseKey,        &Ret::senseCode,
      &Ret::senseCodeQualifier, &Ret::detailValue1,   &Ret::detailValue2,    &Ret::detailValue3};
  for (auto field : fields) {
    Ret r;
    r.*field = 1;
    EXPECT_NE(r, Ret());
  }
  Ret u;
  u.unsignedReturnValue = 1;
  EXPECT_NE(u, Ret());
}

TEST(RetTest, ItemCodesCompareInOrder) {
  Ret a, b;
  a.itemCodes = {7, 9};
  b.itemCodes = {7, 8};
  EXPECT_NE(a, b);
  b.itemCodes = {7};
  EXPECT_NE(a, b);
  b.itemCodes = {7, 9};
  EXPECT_EQ(a, b);
}

TEST(RetTest, ClearAndDeepCopy) {
  Ret original(-26);
  original.apiReturnCode = 3;
  original.detailValue2 = 4;
  original.itemCodes = {1, 2, 3};
  Ret copy(original);
  copy.clear();
  EXPECT_EQ(copy, Ret());
  ASSERT_EQ(original.itemCodes.size(), 3u);
  EXPECT_EQ(original.itemCodes[2], 3);
  Ret assigned;
  assigned = original;
  EXPECT_EQ(assigned, original);
}

TEST(RetTest, DebugPrintsTheTenNamedFields) {
  Ret r(-5);
  r.apiReturnCode = 0x2a;
  r.ioctlReturnCode = 22;
  r.retryNumber = 3;
  r.unsignedReturnValue = 0xFFFFFFFF;
  r.signedReturnValue = -2;
  r.senseDataError = 0x70;
  r.senseKey = 5;
  r.senseCode = 0x24;
  r.senseCodeQualifier = 1;
  r.detailValue1 = 99;  // not printed
  std::string text = captureStream([&](FILE* f) { r.debug(f); });
  EXPECT_GOLDEN(text, "velkor/support/ret_debug.txt");
}

TEST(RetTest, LibraryCodeMessages) {
  struct Case {
    int32_t rc, api, ioctlCode;
    const char* text;
  };
  const Case cases[] = {
      {-1, 0, 0, "The requested action is not supported"},
      {-2, 30, 0, "Specified driver(s) do not match any currently installed device."},
      {-2, 31, 0, "Specified driver file does not exist."},
      {-2, 5, 0, "Parameter Check failure occured (0x5)"},
      {-2, -1, 0, "Parameter Check failure occured (0xffffffff)"},
      {-3, 0, 0, "Unsupported Error (resource failure)"},
      {-4, 0, 22, "IOCTL failure occurred (0x16)"},
      {-5, 1, 0, "The operation was successful."},
      {-5, 700, 0, "API failure occurred (0x2bc)"},
      {-5, 1131, 0, "API failure occurred (0x46b)"},
      {-5, -1, 0, "API failure occurred (0xffffffff)"},
      {-6, 0, 0, "Unsupported Error (busy failure)"},
      {-7, 0, 0, "The requested action has timed out"},
      {-8, 0, 0, "Unsupported Error (parameter limit failure)"},
      {-9, 0, 0, "Unsupported Error (general failure)"},
      {-10, 0, 0, "Unsupported Error (more info)"},
      {-11, 0, 0, "Unsupported Error (uninitialized)"},
      {-12, 0, 0, "Unsupported Error (object not found)"},
      {-13, 0, 0, "Unsupported Error (exception thrown)"},
      {-14, 0, 0, "Unsupported Error (output overflow)"},
      {-15, 0, 0, "Unsupported Error (debug overflow)"},
      {-16, 0, 0, "Unsupported Error (invalid command/buffer)"},
      {-100, 0, 0, "Unsupported Error (parse error)"},
      {-300, 0, 0, "Partial command/operation failure"},
      {0, 0, 0, "Unsupported Error (unknown failure)"},
      {1, 0, 0, "Unsupported Error (unknown failure)"},
      {-26, 7, 0, "Unsupported Error (unknown failure)"},
      {-17, 0, 0, "Unsupported Error (unknown failure)"},
      {INT32_MIN, 0, 0, "Unsupported Error (unknown failure)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(message(withCodes(c.rc, c.api, c.ioctlCode)), c.text) << "code " << c.rc;
  }
}

// The table in the library against the expected texts in data/api_status_texts.json,
// a file kept by hand beside the test (nothing generates it): every entry is checked.
TEST(RetTest, EveryApiStatusTextEntryByEntry) {
  std::ifstream in(std::string(TEST_SOURCE_DIR) + "/data/api_status_texts.json");
  ASSERT_TRUE(in.good());
  const nlohmann::json expected = nlohmann::json::parse(in);
  ASSERT_EQ(expected.size(), 802u);
  ASSERT_EQ(apiStatusTextCount(), expected.size());
  std::vector<bool> listed(1131, false);
  for (size_t i = 0; i < expected.size(); ++i) {
    const uint32_t code = expected[i][0].get<uint32_t>();
    const std::string text = expected[i][1].get<std::string>();
    EXPECT_EQ(apiStatusTexts()[i].code, code);
    EXPECT_EQ(message(withCodes(-5, static_cast<int32_t>(code))), text) << "API code " << code;
    listed.at(code) = true;
  }
  // Codes of the range without an entry give the generic text.
  for (uint32_t code = 0; code < listed.size(); ++code) {
    if (listed[code]) continue;
    char generic[64];
    snprintf(generic, sizeof generic, "API failure occurred (0x%x)", code);
    EXPECT_EQ(message(withCodes(-5, static_cast<int32_t>(code))), generic);
  }
}

TEST(RetTest, ApiTextsWithSpecialCharacters) {
  EXPECT_EQ(message(withCodes(-5, 52)), message(withCodes(-5, 53)));
  const std::string three = message(withCodes(-5, 994));
  EXPECT_EQ(std::count(three.begin(), three.end(), '\n'), 2);
  const std::string quoted = message(withCodes(-5, 253));
  EXPECT_EQ(std::count(quoted.begin(), quoted.end(), '"'), 6);
  const std::string trailing = message(withCodes(-5, 347));
  EXPECT_EQ(trailing.substr(trailing.size() - 3), ".  ");
}

TEST(RetTest, MessageLeavesRecordUnchangedAndRespectsBufferSize) {
  Ret r = withCodes(-5, 994);
  r.itemCodes = {4};
  const Ret before = r;
  char small[16];
  memset(small, 'X', sizeof small);
  r.getErrorMessage(small, sizeof small);
  EXPECT_EQ(strlen(small), 15u);
  EXPECT_EQ(r, before);
}
