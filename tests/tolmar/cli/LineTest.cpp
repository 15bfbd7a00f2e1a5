#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tolmar/cli/CmdToolManager.h"
#include "tolmar/cli/CtMain.h"
#include "tolmar/cli/ExitStatus.h"
#include "tolmar/cli/FrontEndState.h"

namespace tolmar {
namespace {

TEST(NormalizeLineTest, SeparatesObjectPathsForTheScanner) {
  struct Case {
    const char* in;
    bool helpMode;
    const char* out;
  };
  const Case cases[] = {
      {"/c0/v1 show", false, "/ c 0/ v 1 show"},
      {"/C0 SHOW", false, "/ C 0 SHOW"},
      {"/call show", false, "/ call show"},
      {"/c0/e252/s3 show", false, "/ c 0/ e 252/ s 3 show"},
      {"/c0/v12 show help", true, "/ cx/ vx show help"},
      {"/c0/e252/s3 show help", true, "/ cx/ ex/ sx show help"},
      {"/c0 set file=/tmp/a", false, "/ c 0 set file=/tmp/a"},
      {"/c0 show -f x", false, "/c0 show -f x"},
      {"\\c1 show", false, "\\ c 1 show"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    frontEndState() = FrontEndState();
    frontEndState().helpSyntaxMode = c.helpMode;
    EXPECT_EQ(CmdToolManager::getInstance().normalizeLine(c.in), c.out) << c.in;
  }
  frontEndState() = FrontEndState();
}

TEST(BuildLineTest, RewritesSwitchesAndJoinsArguments) {
  struct Case {
    std::vector<std::string> args;
    const char* line;
    bool helpMode;
    bool nolog;
  };
  const std::vector<Case> cases = {
      {{"tolmar"}, "pleh ? ", false, false},
      {{"tolmar", "-H"}, "h ", false, false},
      {{"tolmar", "-?"}, "h ", false, false},
      {{"tolmar", "-HeLp"}, "h ", false, false},
      {{"tolmar", "-V"}, "version ", false, false},
      {{"tolmar", "v"}, "version ", false, false},
      {{"tolmar", "/c0", "show", "help"}, "/c0 show help ", true, false},
      {{"tolmar", "/c0", "show", "help", "legacy"}, "/c0 show help legacy ", false, false},
      {{"tolmar", "help", "/c0"}, "help /c0 ", false, false},
      {{"tolmar", "show", "NOLOG"}, "show NOLOG ", false, true},
      {{"nolog"}, "pleh ? ", false, true},
  };
  for (const Case& c : cases) {
    frontEndState() = FrontEndState();
    std::vector<std::string> storage = c.args;
    std::vector<char*> argv;
    for (std::string& s : storage) argv.push_back(s.data());
    bool nolog = false;
    EXPECT_EQ(CtMain::buildLine(static_cast<int>(argv.size()), argv.data(), &nolog), c.line)
        << c.args.back();
    EXPECT_EQ(frontEndState().helpSyntaxMode, c.helpMode) << c.args.back();
    EXPECT_EQ(nolog, c.nolog) << c.args.back();
  }
  frontEndState() = FrontEndState();
}

// An empty or blank argument after a word marks the line as refused; a blank
// first word is left to the grammar; the mark of one line is not the next's.
TEST(BuildLineTest, EmptyArgumentsAreMarked) {
  struct Case {
    std::vector<std::string> args;
    bool empty;
  };
  const std::vector<Case> cases = {
      {{"tolmar"}, false},                     {{"tolmar", "/c0", "show", ""}, true},
      {{"tolmar", "/c0", "show", "J"}, false}, {{"tolmar", "/c0", "show", " "}, true},
      {{"tolmar", "/c0", "", "show"}, true},   {{"tolmar", "", ""}, false},
  };
  frontEndState().emptyArgument = true;  // left by an earlier line
  for (const Case& c : cases) {
    std::vector<std::string> storage = c.args;
    std::vector<char*> argv;
    for (std::string& s : storage) argv.push_back(s.data());
    bool nolog = false;
    CtMain::buildLine(static_cast<int>(argv.size()), argv.data(), &nolog);
    EXPECT_EQ(frontEndState().emptyArgument, c.empty) << c.args.size();
  }
  frontEndState() = FrontEndState();
}

// Secrets never reach the log, however the option is written. A word after
// a bare secret option is masked even where it is a keyword: the log may lose
// a word, never a key.
TEST(MaskSecretsTest, HidesKeysAndPassPhrases) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"/ c 0 set securitykey=Abc123 passphrase=pp", "/ c 0 set securitykey=****** passphrase=**"},
      {"/ c 0 set SecurityKey=K oldSecurityKey=Old", "/ c 0 set SecurityKey=* oldSecurityKey=***"},
      {"/ c 0 set securitykey =Key1", "/ c 0 set securitykey =****"},
      {"/ c 0 set securitykey = Key1", "/ c 0 set securitykey = ****"},
      {"/ c 0 set securitykey= Key1", "/ c 0 set securitykey= ****"},
      {"-CreateSecurityKey -SecurityKey Key1 -a0", "-CreateSecurityKey -SecurityKey **** -a0"},
      {"/ c 0 set securitykey keyid=abc", "/ c 0 set securitykey keyid=abc"},
      {"/ c 0 show all", "/ c 0 show all"},
      {"PASSPHRASE=Secret!", "PASSPHRASE=*******"},
      {"-CreateSecurityKey SecurityKey Key1 -a0", "-CreateSecurityKey SecurityKey **** -a0"},
      {"CreateSecurityKey securitykey Key1 a0", "CreateSecurityKey securitykey **** a0"},
      {"-ChangeSecurityKey -OldSecurityKey Old1 -SecurityKey New1 -a0",
       "-ChangeSecurityKey -OldSecurityKey **** -SecurityKey **** -a0"},
      {"-ChangeSecurityKey -OldPassphrase Old1 -Passphrase New1 -a0",
       "-ChangeSecurityKey -OldPassphrase **** -Passphrase **** -a0"},
      {"-PdDffDiag -DiagUnlock -SecKey Diag1 -Level 1",
       "-PdDffDiag -DiagUnlock -SecKey ***** -Level 1"},
      {"-PdDffDiag -DiagUnlock seckey Diag1 -Level 1",
       "-PdDffDiag -DiagUnlock seckey ***** -Level 1"},
      {"/ c 0 set oldpassphrase=Old1 passphrase = New1",
       "/ c 0 set oldpassphrase=**** passphrase = ****"},
      {"/ c 0 set securitykey useekms", "/ c 0 set securitykey *******"},
      {"/ c 0 set securitykeyperpd=on", "/ c 0 set securitykeyperpd=on"},
      {"/ c 0 show securitykey", "/ c 0 show securitykey"},
  };
  for (const Case& c : cases) EXPECT_EQ(maskSecrets(c.in), c.out) << c.in;
}

// The one mapping of statuses to exit statuses: the low 8 bits of a
// positive status (never 0 for a failure), 1 for a refusal before an
// object-path command was accepted, 255 for an unsupported command or
// property and for any other negative status, 0 for no controller.
TEST(ExitStatusTest, OneTableForEveryEnd) {
  struct Case {
    int32_t status;
    bool accepted;
    RunEnd end;
    int exitStatus;
  };
  const Case cases[] = {
      {0, true, RunEnd::kSuccess, 0},
      {0, false, RunEnd::kSuccess, 0},
      {-1, false, RunEnd::kRefusedBeforeAccept, 1},
      {-1, true, RunEnd::kNegativeStatus, 255},
      {-2, false, RunEnd::kNegativeStatus, 255},
      {kUnsupportedStatus, true, RunEnd::kUnsupported, 255},
      {kUnsupportedStatus, false, RunEnd::kUnsupported, 255},
      {1, true, RunEnd::kStatus, 1},
      {3, true, RunEnd::kStatus, 3},
      {250, true, RunEnd::kStatus, 250},
      {256, true, RunEnd::kStatus, 1},
      {0x2010003, true, RunEnd::kStatus, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(runEndOf(c.status, c.accepted), c.end) << c.status;
    EXPECT_EQ(exitStatusOf(c.status, c.accepted), c.exitStatus) << c.status;
  }
  EXPECT_EQ(exitStatusFor(RunEnd::kNoController, -1), 0);
}

}  // namespace
}  // namespace tolmar
