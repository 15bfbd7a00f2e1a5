// The first-family UART console: typed lines logged with a time stamp and
// sent, empty lines skipped, "exit" in any case or the end of input ending
// it, and the controller's history saved to the file only.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "InfoFixture.h"
#include "tests/support/FakeOs.h"
#include "tests/support/TempDir.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/commands/UartConsole.h"
#include "velkor/support/Buffer.h"

namespace velkor::cli::infotest {
namespace {

Buffer text(const char* t) { return Buffer(std::strlen(t) + 1, t); }

class ConsoleController : public InfoController {
 public:
  ConsoleController() : InfoController(false) { setFeature(featVirtualUartSupport, 1); }
  Ret getCurrentVelkConsoleData(Buffer& out) override {
    out = text("HISTORY\n");
    return Ret(0);
  }
  Ret getRuntimeVelkConsoleData(Buffer&) override {
    Ret r(Ret::kApiFailure);
    r.apiReturnCode = 767;  // nothing new
    return r;
  }
  Ret executeVelkUartCommand(const char* line) override {
    std::lock_guard<std::mutex> lock(mutex_);
    sent.emplace_back(line);
    if (std::string(line) != "refused") return Ret(0);
    Ret r(Ret::kApiFailure);
    r.apiReturnCode = 775;
    return r;
  }
  std::vector<std::string> sent;

 private:
  std::mutex mutex_;
};

TEST(UartConsole, TypedLinesUntilExitOrTheEndOfInput) {
  struct Case {
    const char* keys;
    std::vector<std::string> sent;
    const char* screen;  // a line the screen shows
  } cases[] = {
      {"show log\n\nrefused\nExit\nnever\n", {"show log", "refused"},
       "Interactive UART console is not supported on this controller.\n"},
      {"show log\n", {"show log"}, "\n> "},
      {"", {}, "Type \"exit\" to stop UART log console.\n"},
      {"last line", {"last line"}, "\n> "},
  };
  for (const Case& c : cases) {
    testsupport::TempDir dir;
    testsupport::FakeOs::Options options;
    options.root = dir.path().string();
    options.keys = c.keys;
    options.keysOnStdin = true;
    testsupport::ScopedFakeOs os(options);
    resetGlobals();
    prompt = 0;
    std::snprintf(logFilePath, sizeof logFilePath, "%s", "/var/log/");
    std::filesystem::create_directories(dir.path() / "var/log");
    ConsoleController controller;
    ::testing::internal::CaptureStdout();
    const int result = runVelkConsole(&controller, 2);
    const std::string screen = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, kResultSuccess) << c.keys;
    EXPECT_EQ(controller.sent, c.sent) << c.keys;
    EXPECT_NE(screen.find(c.screen), std::string::npos) << screen;
    EXPECT_EQ(screen.find("HISTORY"), std::string::npos);
    const std::string log = testsupport::readFile(
        dir.path() / "var/log/Controller_2_Console_Logs.txt");
    EXPECT_NE(log.find("HISTORY\n"), std::string::npos) << log;
    for (const std::string& line : c.sent) {
      EXPECT_NE(log.find("] " + line + "\n"), std::string::npos) << log;
    }
    EXPECT_EQ(log.find("never"), std::string::npos);
    EXPECT_EQ(std::filesystem::status(dir.path() / "var/log/Controller_2_Console_Logs.txt")
                      .permissions() &
                  std::filesystem::perms::others_read,
              std::filesystem::perms::none);
  }
  resetGlobals();
}

}  // namespace
}  // namespace velkor::cli::infotest
