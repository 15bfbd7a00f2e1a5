#include "velkor/cli/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velkor/cli/base/Globals.h"

namespace velkor::cli {
namespace {

struct Line {
  explicit Line(std::vector<std::string> w) : words(std::move(w)) {
    for (auto& s : words) ptrs.push_back(s.data());
    ptrs.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(words.size()); }
  char** argv() { return ptrs.data(); }
  std::vector<std::string> words;
  std::vector<char*> ptrs;
};

TEST(EchoLine, SecretsAreLeftOut) {
  struct Case {
    std::vector<std::string> words;
    const char* echo;
  } cases[] = {
      {{"velkor", "GETCONFIG", "1"}, "velkor GETCONFIG 1 "},
      {{"velkor", "X", "password", "p", "NEWPASSWORD", "n", "tail"},
       "velkor X password NEWPASSWORD tail "},
      {{"velkor", "X", "MASTERKEY", "m", "ANSWER", "a", "USERROLE", "crypto"},
       "velkor X MASTERKEY ANSWER USERROLE crypto "},
      {{"velkor", "X", "OLDPASSWORD", "o", "CRYPTOPASSWORD", "c", "USERPASSWORD", "u",
        "CHANGEMASTERKEY", "k"},
       "velkor X OLDPASSWORD CRYPTOPASSWORD USERPASSWORD CHANGEMASTERKEY "},
      {{"velkor", "X", "CONTROLLERPASSWORD", "c"}, "velkor X CONTROLLERPASSWORD "},
      {{"velkor", "ATAPASSWORD", "1", "CLEAR", "old", "0,1"}, "velkor ATAPASSWORD 1 CLEAR 0,1 "},
      {{"velkor", "TASK", "START", "1", "DEVICE", "0,1", "secureerase", "pw", "noprompt"},
       "velkor TASK START 1 DEVICE 0,1 secureerase noprompt "},
      {{"velkor", "TASK", "START", "1", "DEVICE", "0", "1", "verify", "noprompt"},
       "velkor TASK START 1 DEVICE 0 1 verify noprompt "},
      // A word after a secret is not taken as a lead, however it reads.
      {{"velkor", "X", "PASSWORD", "PASSWORD", "visible"}, "velkor X PASSWORD visible "},
  };
  for (Case& c : cases) {
    Line l(c.words);
    EXPECT_EQ(echoLine(l.argc(), l.argv()), c.echo);
  }
}

TEST(EchoLine, StopsAt1021Characters) {
  std::vector<std::string> words{"velkor"};
  for (int i = 0; i < 200; ++i) words.push_back("word" + std::to_string(i % 10));
  Line l(words);
  std::string echo = echoLine(l.argc(), l.argv());
  EXPECT_LE(echo.size(), 1022u);
  EXPECT_GT(echo.size(), 1010u);
  EXPECT_EQ(echo.back(), ' ');
}

TEST(GlobalOptions, PeelingFromTheEnd) {
  struct Case {
    std::vector<std::string> words;
    int remaining;
    int prompt;
    bool nologs, nodiskinfo;
    const char* eventLog;
  } cases[] = {
      {{"velkor", "GETCONFIG", "1", "noprompt"}, 3, 0, false, false, nullptr},
      {{"velkor", "GETCONFIG", "1", "nologs", "nodiskinfo"}, 3, 1, true, true, nullptr},
      {{"velkor", "GETCONFIG", "1", "nodiskinfo", "nologs"}, 3, 1, true, true, nullptr},
      {{"velkor", "GETCONFIG", "1", "eventlog", "/tmp/e.log", "noprompt"},
       3,
       0,
       false,
       false,
       "/tmp/e.log"},
      {{"velkor", "GETCONFIG", "1", "EVENTLOG"}, 3, 1, false, false, nullptr},
      // noprompt before nologs stays an argument of the command.
      {{"velkor", "GETCONFIG", "1", "noprompt", "nologs"}, 4, 1, true, false, nullptr},
      {{"velkor", "noprompt"}, 1, 0, false, false, nullptr},
      {{"noprompt"}, 1, 1, false, false, nullptr},
  };
  for (Case& c : cases) {
    resetGlobals();
    Line l(c.words);
    EXPECT_EQ(peelGlobalOptions(l.argc(), l.argv()), c.remaining) << c.words.back();
    EXPECT_EQ(prompt, c.prompt) << c.words.back();
    EXPECT_EQ(disableOryxLog, c.nologs) << c.words.back();
    EXPECT_EQ(!discoverStorageVolume, c.nodiskinfo) << c.words.back();
    if (c.eventLog) {
      EXPECT_TRUE(useUserEventLog);
      EXPECT_STREQ(userEventLog, c.eventLog);
    } else {
      EXPECT_FALSE(useUserEventLog);
    }
  }
  resetGlobals();
}

TEST(ProgramName, Switches) {
  struct Case {
    const char* word0;
    int developer, library, debug;
    unsigned level;
    const char* app;
  } cases[] = {
      {"velkor", 0, 0, 0, 0x7FFFFFFF, ""},
      {"/usr/sbin/velkor-debug1", 0, 0, 1, 1, ""},
      {"velkor-debug2", 0, 0, 1, 0x30, ""},
      {"velkor-debug3", 0, 1, 1, 0x32, ""},
      {"velkor-debug4", 0, 1, 1, 0x3E, ""},
      {"velkor-devel", 1, 1, 1, 0x1FFF, ""},
      {"VELKOR-PRO", 0, 0, 0, 0x7FFFFFFF, "velkor-pro"},
      {"velkor-debug", 0, 0, 0, 0x7FFFFFFF, "velkor-debug"},
      {"./velkor-pro", 0, 0, 0, 0x7FFFFFFF, ""},
  };
  for (const Case& c : cases) {
    resetGlobals();
    readProgramNameSwitches(c.word0);
    EXPECT_EQ(ORYX_DEVELOPER_MODE, c.developer) << c.word0;
    EXPECT_EQ(ORYX_LIBRARY_DEBUG, c.library) << c.word0;
    EXPECT_EQ(ORYX_DEBUG, c.debug) << c.word0;
    EXPECT_EQ(debugLevel, c.level) << c.word0;
    EXPECT_STREQ(appName, c.app) << c.word0;
  }
  resetGlobals();
}

}  // namespace
}  // namespace velkor::cli
