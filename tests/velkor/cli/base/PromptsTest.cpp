#include "velkor/cli/base/Prompts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/FakeOs.h"
#include "velkor/cli/base/Globals.h"

namespace velkor::cli {
namespace {

using testsupport::FakeOs;
using testsupport::ScopedFakeOs;

struct Answer {
  int result;
  std::string out;
  std::string err;
};

template <typename F>
Answer ask(bool inTty, bool outTty, int promptSwitch, const std::string& keys, F f) {
  resetGlobals();
  prompt = promptSwitch;
  ScopedFakeOs os(FakeOs::scriptedTerminal(inTty, outTty, keys));
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  int r = f();
  Answer a{r, ::testing::internal::GetCapturedStdout(), ::testing::internal::GetCapturedStderr()};
  resetGlobals();
  return a;
}

TEST(Confirmation, YesNoAnswersOnATerminal) {
  struct Case {
    const char* keys;
    int userwarningResult;
    int yesNoResult;
  } cases[] = {
      {"y\n", 1, 0}, {"Y\n", 1, 0}, {"yes\n", 0, 1}, {"YES\n", 0, 1},  {"\n", 0, 0},
      {"n\n", 0, 0}, {"", 0, 0},    {"y", 0, 0},     {"yess\n", 0, 0}, {"ye\n", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ask(true, true, 1, c.keys, [] { return userwarning("Delete? "); }).result,
              c.userwarningResult)
        << c.keys;
    EXPECT_EQ(ask(true, true, 1, c.keys, [] { return userwarningYesNo("Delete? "); }).result,
              c.yesNoResult)
        << c.keys;
  }
}

TEST(Confirmation, PrintsMessageAndQuestion) {
  Answer a = ask(true, true, 1, "y\n", [] { return userwarning("Really %s? "); });
  EXPECT_EQ(a.out, "Really %s? Press y, then ENTER to continue or press ENTER to abort: \n");
  a = ask(true, true, 1, "y\n", [] { return userwarningQuickstowWriteCache(""); });
  EXPECT_EQ(a.out,
            "Press y, then ENTER to continue or Press ENTER to DISABLE QuickstowWriteCache: \n");
  a = ask(true, true, 1, "yes\n", [] { return userwarningYesNo("M "); });
  EXPECT_EQ(a.out, "M Type 'yes', then ENTER to continue or press ENTER to abort: \n");
  a = ask(true, true, 1, "y\n", [] { return userWarningWithYesNoPrompt("M ", "Go? "); });
  EXPECT_EQ(a.out, "M Go? \n");
  EXPECT_EQ(a.result, 1);
}

TEST(Confirmation, WithoutTerminalOrWithNoprompt) {
  struct Case {
    bool inTty, outTty;
    int promptSwitch;
    int result;
    bool explains;
  } cases[] = {
      {true, true, 0, 1, false},    // noprompt
      {false, false, 0, 1, false},  // noprompt in a script
      {true, false, 0, 1, false},   // noprompt with output piped away
      {true, false, 1, 0, true},    // output piped away: a hidden question is never a yes
      {false, false, 1, 0, true},   // a script that did not say noprompt
      {false, true, 1, 1, false},   // input fed by a script, output on a terminal
  };
  for (const Case& c : cases) {
    Answer a = ask(c.inTty, c.outTty, c.promptSwitch, "y\n", [] { return userwarning("M"); });
    EXPECT_EQ(a.result, c.result) << c.inTty << c.outTty << c.promptSwitch;
    EXPECT_EQ(a.out, "") << "no question is printed without a terminal";
    EXPECT_EQ(a.err.find("noprompt") != std::string::npos, c.explains) << a.err;
  }
}

TEST(Password, TypingBackspaceAndEnter) {
  char buf[kPasswordBufferSize];
  std::memset(buf, 'x', sizeof buf);
  Answer a = ask(true, true, 1, "abc\bde\r", [&] { return userWarningAskPassword("", buf); });
  EXPECT_EQ(a.result, 1);
  EXPECT_STREQ(buf, "abde");
  EXPECT_NE(a.out.find("***\b \b**\n"), std::string::npos) << a.out;
}

TEST(Password, CancelledEmptyEndOfInputOrTooLong) {
  struct Case {
    std::string keys;
  } cases[] = {{"\r"}, {"ab\x03"}, {"abc"}, {std::string(80, 'p') + "\r"}};
  for (const Case& c : cases) {
    char buf[kPasswordBufferSize];
    std::memset(buf, 'x', sizeof buf);
    Answer a = ask(true, true, 1, c.keys, [&] { return userWarningAskPassword("", buf); });
    EXPECT_EQ(a.result, 0) << c.keys;
    EXPECT_STREQ(buf, "") << c.keys;
  }
}

TEST(Password, SeventyNineCharactersAreAccepted) {
  char buf[kPasswordBufferSize];
  Answer a = ask(true, true, 1, std::string(79, 'p') + "\n",
                 [&] { return userWarningAskPassword("", buf); });
  EXPECT_EQ(a.result, 1);
  EXPECT_EQ(std::string(buf), std::string(79, 'p'));
}

TEST(Password, WithoutTerminalTheCommandStops) {
  char buf[kPasswordBufferSize] = "stale";
  for (int promptSwitch : {0, 1}) {
    Answer a = ask(false, false, promptSwitch, "secret\n",
                   [&] { return userWarningAskPassword("", buf); });
    EXPECT_EQ(a.result, 0);
    EXPECT_NE(a.err.find("PASSWORD"), std::string::npos);
  }
}

}  // namespace
}  // namespace velkor::cli
