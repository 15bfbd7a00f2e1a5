#include "velkor/cli/messages/ErrorMessages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/support/FakeOs.h"
#include "tests/support/TempDir.h"
#include "velkor/cli/base/Globals.h"

namespace velkor::cli {
namespace {

using testsupport::FakeOs;
using testsupport::ScopedFakeOs;

class ErrorMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGlobals();
    std::snprintf(logFilePath, sizeof logFilePath, "%s/", dir_.path().c_str());
  }
  void TearDown() override { resetGlobals(); }
  std::string errorLog() { return testsupport::readFile(dir_.path() / "OryxErr.log"); }

  testsupport::TempDir dir_;
  ScopedFakeOs os_{FakeOs::scriptedTerminal(false, false, "")};
};

const char kPrefix[] = " 4711  | Fri Jan 15 08:00:00 2027  ";

Ret make(int code, int api = 0, int ioctl = 0, int signedValue = 0) {
  Ret r(code);
  r.apiReturnCode = api;
  r.ioctlReturnCode = ioctl;
  r.signedReturnValue = signedValue;
  return r;
}

TEST_F(ErrorMessages, TextByReturnCode) {
  struct Case {
    Ret ret;
    const char* text;
  } cases[] = {
      {make(-300), "Partial command failure"},
      {make(-100), "Unsupported Error (parse error)"},
      {make(-16), "Unsupported Error (invalid command/buffer)"},
      {make(-15), "Unsupported Error (debug overflow)"},
      {make(-14), "Unsupported Error (output overflow)"},
      {make(-13), "Unsupported Error (exception thrown)"},
      {make(-12), "Unsupported Error (object not found)"},
      {make(-11), "Unsupported Error (uninitialized)"},
      {make(-10), "Unsupported Error (more info)"},
      {make(-9), "Unsupported Error (general failure)"},
      {make(-8), "Unsupported Error (parameter limit failure)"},
      {make(-7), "The requested action has timed out"},
      {make(-6), "Unsupported Error (busy failure)"},
      {make(-5, 3), "The requested controller does not exist."},
      {make(-5, 800), "API failure occurred (0x320)"},
      {make(-4, 0, 0), " "},
      {make(-4, 0, 0x1f), "IOCTL failure occurred (0x1f)"},
      {make(-3), "Unsupported Error (resource failure)"},
      {make(-2, 0, 0, 0), "Parameter Check failure occured (0x0)"},
      {make(-2, 0, 0, 1079), "Invalid number of physical device(s) specified."},
      {make(-2, 0, 0, 53),
       "Hotspare can protect multiple arrays only if all the arrays spare rebuild mode is of "
       "type Dedicated.\n"},
      {make(-2, 0, 0, 0x77), "Parameter Check failure occured (0x77)"},
      {make(-1), "The requested action is not supported"},
      {make(0), "Unsupported Error (unknown failure)"},
      {make(-26), "Unsupported Error (unknown failure)"},
      {make(-17), "Unsupported Error (unknown failure)"},
      {make(7), "Unsupported Error (unknown failure)"},
  };
  for (const Case& c : cases) {
    char buf[1024] = {};
    EXPECT_STREQ(getErrorMessage(c.ret, buf, "GETCONFIG"), c.text) << c.ret.GetReturnCode();
  }
}

TEST_F(ErrorMessages, ErrorLogGetsTheLineAndTheRecord) {
  Ret r = make(-5, 3);
  r.retryNumber = 2;
  r.senseKey = 5;
  char buf[1024] = {};
  getErrorMessage(r, buf, "getconfig");
  std::string p = kPrefix;
  EXPECT_EQ(errorLog(),
            std::string("5\n") + p +
                "VELKOR getconfig ERROR: The requested controller does not exist.\n" + p +
                "** Return structure details **\n" + p + "   ReturnCode()          = 0xfffffffb\n" +
                p + "   APIReturnCode()       = 0x3\n" + p + "   RetryNumber()         = 0x2\n" +
                p + "   SenseKey()            = 0x5\n");
}

TEST_F(ErrorMessages, NologsKeepsTheErrorLogUntouched) {
  disableOryxLog = true;
  char buf[1024] = {};
  EXPECT_STREQ(getErrorMessage(make(-1), buf, "X"), "The requested action is not supported");
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "OryxErr.log"));
}

TEST_F(ErrorMessages, SmallBuffersAreNeverOverrun) {
  char buf[16];
  std::memset(buf, 'x', sizeof buf);
  getErrorMessage(make(-5, 42), buf, "X", 8);
  EXPECT_EQ(std::strlen(buf), 7u);
  EXPECT_EQ(buf[8], 'x');
}

TEST_F(ErrorMessages, ErrorTunableTexts) {
  struct Case {
    int api, first, second, third;
    const char* text;
  } cases[] = {
      {691, 2, 0, 0,
       "The profile id (2: Normal) requested in the error tunable command is not supported on "
       "this controller."},
      {691, 9, 0, 0,
       "The profile id (9: Unknown) requested in the error tunable command is not supported on "
       "this controller."},
      {692, 7, 0, 0,
       "The parameter (MAX_IO_TIMEOUT_SEC) requested in the error tunable command is not "
       "supported on this controller."},
      {693, 5, 5, 0,
       "The value for parameter (MAX_ALLOWED_CRC_ERROR_COUNT) can only take one value (5)."},
      {693, 1, 10, 12,
       "The value for parameter (MEDIUM_ERROR_DURATION_SEC) can be in the range of 1 and 10."},
      {1, 0, 0, 0, "There was an error in executing the requested error tunable operation."},
  };
  for (const Case& c : cases) {
    Ret r(Ret::kErrorTunable);
    r.apiReturnCode = c.api;
    r.detailValue1 = c.first;
    r.detailValue2 = c.second;
    r.detailValue3 = c.third;
    char buf[512] = {};
    EXPECT_STREQ(getErrorTunableErrorMessage(buf, r, "ERRORTUNABLE"), c.text) << c.api;
  }
  std::string log = errorLog();
  EXPECT_NE(log.find("VELKOR ERRORTUNABLE ERROR: There was an error"), std::string::npos);
  EXPECT_EQ(log.find("Return structure"), std::string::npos);
}

}  // namespace
}  // namespace velkor::cli
