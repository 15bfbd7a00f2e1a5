#include <gtest/gtest.h>

#include "tests/tolmar/cli/FrontEndFixture.h"
#include "tolmar/cli/BuildProfile.h"
#include "tolmar/cli/CtMain.h"
#include "tolmar/infra/DebugLog.h"

namespace tolmar::testing {
namespace {

class CtMainTest : public FrontEndTest {
 protected:
  void TearDown() override {
    DebugLog::shutdown();
    debugLogSettings() = DebugLogSettings();
    buildProfile() = BuildProfile();
    FrontEndTest::TearDown();
  }
  static int32_t runMain(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    ::testing::internal::CaptureStdout();
    int32_t result = CtMain::main(static_cast<int>(argv.size()), argv.data());
    ::testing::internal::GetCapturedStdout();
    return result;
  }
};

TEST_F(CtMainTest, TheOtherEditionLogsUnderItsOwnNamesAndStartsSilent) {
  machine({});
  parseAs({nullptr, false});
  buildProfile().mode = 2;
  EXPECT_EQ(runMain({"tolmar", "-AdpAllInfo"}), 1);  // a legacy line
  EXPECT_EQ(debugLogSettings().logFileName, "tolmar.log");
  EXPECT_EQ(debugLogSettings().configFileName, "tolmarconf.ini");
  EXPECT_EQ(debugLogSettings().level, 0);
}

TEST_F(CtMainTest, NologSilencesTheLog) {
  machine({});
  parseAs({nullptr, true, false});
  debugLogSettings().logFileName = "/nonexistent-dir/brevik.log";
  EXPECT_EQ(runMain({"tolmar", "x", "NoLog"}), 1);
  EXPECT_EQ(debugLogSettings().level, 0);
  EXPECT_EQ(debugLogSettings().logFileName, "/nonexistent-dir/brevik.log");
}

}  // namespace
}  // namespace tolmar::testing
