// Whole runs of velkor against an emulated machine without controllers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempMachine.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RunResult;

const char kMachine[] = R"({"clock": {"start": "2026-01-15T09:30:00Z"}, "pid": 4242,
                            "controllers": []})";

class VelkorRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string program = testsupport::builtProgram("velkor");
    if (program.empty()) GTEST_FAIL() << "velkor is not built";
    // The program runs under a plain name, as an administrator types it.
    for (const char* name : {"velkor", "velkor-pro", "velkor-devel"}) {
      fs::create_symlink(program, bin_.path() / name);
    }
  }

  RunResult run(std::vector<std::string> words, const std::string& input = "") {
    testsupport::RunOptions options;
    options.env["EMULATED_MACHINE"] = machine_.directory();
    options.workingDirectory = bin_.path().string();
    options.input = input;
    return testsupport::runProgram(words, options);
  }
  std::string log(const std::string& absolute) {
    fs::path p = machine_.path() / "root" / absolute.substr(1);
    return fs::exists(p) ? testsupport::readFile(p) : std::string("<absent>");
  }
  bool exists(const std::string& absolute) {
    return fs::exists(machine_.path() / "root" / absolute.substr(1));
  }

  testsupport::TempDir bin_{"velkor-bin"};
  testsupport::TempMachine machine_{kMachine};
};

const char kEntry[] = " 4242  | Thu Jan 15 09:30:00 2026  ";

TEST_F(VelkorRun, NoArgumentsListsTheCommandsAndLogs) {
  RunResult r = run({"velkor"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_GOLDEN(r.out, "velkor/run/no_arguments.txt");
  EXPECT_EQ(log("/var/log/OryxEvt.log"), std::string("1\n") + kEntry + "velkor \n" + kEntry +
                                             "Status: success, ReturnCode: 0x0\n");
  EXPECT_FALSE(exists("/var/log/OryxErr.log"));
}

// Each line, the exit code and the golden file of what it prints.
TEST_F(VelkorRun, HelpUnknownKeywordsAndControllerNumbers) {
  struct Case {
    std::vector<std::string> words;
    int exitCode;
    const char* golden;
    const char* logged;  // the event-log entry after the echo line, or "" for none
  } cases[] = {
      {{"velkor", "help"}, 3, "velkor/run/help.txt", ""},
      {{"velkor", "GETCONFIG", "help"}, 3, "velkor/run/getconfig_help.txt", ""},
      {{"velkor", "getconfig"}, 3, "velkor/run/getconfig_help.txt", ""},
      {{"velkor", "GETCONFIG", "1", "help"}, 3, "velkor/run/getconfig_1_help.txt", ""},
      {{"velkor", "FROBNICATE", "1"},
       3,
       "velkor/run/unknown_keyword.txt",
       "Status: invalid arguments, ReturnCode: 0x3"},
      {{"velkor", "GETCONFIG", "3"}, 6, "velkor/run/invalid_controller.txt", ""},
      {{"velkor", "GETCONFIG", "0"}, 6, "velkor/run/invalid_controller.txt", ""},
      {{"velkor", "TASK", "START", "2", "DEVICE", "0", "1", "verify"},
       6,
       "velkor/run/invalid_controller.txt",
       ""},
      // No command answers it; the list is shown without a library.
      {{"velkor", "DRIVERUPDATE", "1"},
       3,
       "velkor/run/driverupdate.txt",
       "Status: invalid arguments, ReturnCode: 0x3"},
      // No controller: nothing to show, and a success.
      {{"velkor", "GETVERSION"},
       0,
       "velkor/run/nothing_to_show.txt",
       "Status: success, ReturnCode: 0x0"},
      {{"velkor", "LIST"}, 0, "velkor/run/nothing_to_show.txt", "Status: success, ReturnCode: 0x0"},
      // Controller words that are no plain number in range name no controller.
      {{"velkor", "GETCONFIG", "abc"}, 6, "velkor/run/invalid_controller.txt", ""},
      {{"velkor", "GETCONFIG", "-1", "AD"}, 6, "velkor/run/invalid_controller.txt", ""},
      {{"velkor", "GETSTATUS", "1x"}, 6, "velkor/run/invalid_controller.txt", ""},
      {{"velkor", "GETVERSION", "4294967296"}, 6, "velkor/run/invalid_controller.txt", ""},
      {{"velkor", "LIST", "2147483648"}, 6, "velkor/run/invalid_controller.txt", ""},
      {{"velkor", "GETCONFIGJSON", "abc", "LOGICALDRIVE", "0"},
       6,
       "velkor/run/invalid_controller.txt",
       ""},
      {{"velkor", "RESCAN", "ALL"},
       1,
       "velkor/run/not_supported.txt",
       "Status: failure, ReturnCode: 0x1"},
  };
  for (const Case& c : cases) {
    fs::remove_all(machine_.path() / "root/var/log");
    RunResult r = run(c.words);
    std::string line;
    for (const auto& w : c.words) line += w + " ";
    EXPECT_EQ(r.exitCode, c.exitCode) << line;
    EXPECT_GOLDEN(r.out, c.golden);
    std::string expected = std::string(*c.logged ? "1\n" : "0\n") + kEntry + line + "\n";
    if (*c.logged) expected += std::string(kEntry) + c.logged + "\n";
    EXPECT_EQ(log("/var/log/OryxEvt.log"), expected) << line;
  }
}

TEST_F(VelkorRun, EveryKeywordAloneShowsItsUsage) {
  static const char* const kRunWithoutWords[] = {"GETVERSION", "GETXML", "SAVESUPPORTARCHIVE",
                                                 "LIST", "SAVECONFIG"};
  RunResult list = run({"velkor-devel"});
  std::string all;
  size_t keywords = 0;
  for (size_t at = list.out.find("\n "); at != std::string::npos;
       at = list.out.find("\n", at + 1)) {
    (void)at;
    break;
  }
  // The keywords, in list order, from the developer listing (which shows all).
  std::vector<std::string> words;
  size_t pos = 0;
  while ((pos = list.out.find('|', pos)) != std::string::npos) {
    size_t start = list.out.rfind('\n', pos);
    std::string head = list.out.substr(start + 1, pos - start - 1);
    size_t b = head.find_first_not_of(" ");
    size_t e = head.find_last_not_of(" \t");
    words.push_back(head.substr(b, e - b + 1));
    ++pos;
  }
  ASSERT_EQ(words.size(), 79u);
  for (const std::string& w : words) {
    bool runs = false;
    for (const char* k : kRunWithoutWords) runs = runs || w == k;
    if (runs) continue;
    RunResult r = run({"velkor", w});
    EXPECT_EQ(r.exitCode, 3) << w;
    all += "==== " + w + "\n" + r.out;
    ++keywords;
  }
  EXPECT_EQ(keywords, 74u);
  EXPECT_GOLDEN(all, "velkor/run/keyword_alone.txt");
}

TEST_F(VelkorRun, ProgramNameSwitches) {
  RunResult devel = run({"velkor-devel"});
  EXPECT_EQ(devel.exitCode, 0);
  EXPECT_NE(devel.out.find(" BACKUP                  | saves the current configuration"),
            std::string::npos);
  EXPECT_NE(devel.out.find("GETOBSICONFIG          |\t"), std::string::npos);
  RunResult plain = run({"velkor"});
  EXPECT_EQ(plain.out.find(" BACKUP "), std::string::npos);
  EXPECT_EQ(plain.out.find(" UARTLOG "), std::string::npos);
  RunResult pro = run({"velkor-pro"});
  EXPECT_NE(pro.out.find(" UARTLOG                 | displays UART log"), std::string::npos);
  // A hidden command's invalid arguments show its help only in developer mode.
  EXPECT_NE(run({"velkor-devel", "BACKUP", "help"}).out.find(" Usage: BACKUP"), std::string::npos);
}

TEST_F(VelkorRun, GlobalOptions) {
  // nologs, in either order with nodiskinfo: no log is touched.
  for (auto tail : {std::vector<std::string>{"nologs", "nodiskinfo"},
                    std::vector<std::string>{"nodiskinfo", "nologs"}}) {
    fs::remove_all(machine_.path() / "root/var/log");
    std::vector<std::string> words{"velkor", "RESCAN", "ALL"};
    words.insert(words.end(), tail.begin(), tail.end());
    RunResult r = run(words);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(exists("/var/log/OryxEvt.log"));
    EXPECT_FALSE(exists("/var/log/OryxErr.log"));
  }
  // eventlog <path> and errorlog <path>, behind noprompt.
  fs::remove_all(machine_.path() / "root/var/log");
  RunResult r =
      run({"velkor", "RESCAN", "ALL", "eventlog", "/tmp/e.log", "errorlog", "/tmp/r.log", "noprompt"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_FALSE(exists("/var/log/OryxEvt.log"));
  EXPECT_FALSE(exists("/var/log/OryxErr.log"));
  EXPECT_EQ(log("/tmp/e.log"),
            std::string("1\n") + kEntry +
                "velkor RESCAN ALL eventlog /tmp/e.log errorlog /tmp/r.log noprompt \n" + kEntry +
                "Status: failure, ReturnCode: 0x1\n");
  EXPECT_NE(log("/tmp/r.log")
                .find("VELKOR RESCAN ERROR: The requested action is not "
                      "supported"),
            std::string::npos);
  // A trailing eventlog without a path is dropped.
  EXPECT_EQ(run({"velkor", "RESCAN", "ALL", "eventlog"}).exitCode, 1);
}

TEST_F(VelkorRun, SecretsAreNeverEchoedOrLogged) {
  struct Case {
    std::vector<std::string> words;
    const char* echoed;
  } cases[] = {
      {{"velkor", "SEALVAULTKEY", "1", "CHANGEMASTERKEY", "k3y-S3cret", "USERROLE", "crypto",
        "PASSWORD", "pa55-S3cret", "echo"},
       "velkor SEALVAULTKEY 1 CHANGEMASTERKEY USERROLE crypto PASSWORD echo "},
      {{"velkor", "ATAPASSWORD", "1", "SET", "ata-S3cret", "0", "1", "echo"},
       "velkor ATAPASSWORD 1 SET 0 1 echo "},
      {{"velkor", "SETCONTROLLERPARAM", "1", "CONTROLLERPASSWORD", "ctl-S3cret", "USERROLE",
        "crypto", "echo"},
       "velkor SETCONTROLLERPARAM 1 CONTROLLERPASSWORD USERROLE crypto echo "},
      {{"velkor", "TASK", "START", "1", "DEVICE", "0", "1", "secureerase", "drv-S3cret", "PATTERN",
        "1", "echo"},
       "velkor TASK START 1 DEVICE 0 1 secureerase PATTERN 1 echo "},
      {{"velkor", "SEALVAULTACCOUNTS", "1", "RECOVERPASSWORD", "ANSWER", "my", "S3cret", "answer",
        "USERROLE", "crypto", "NEWPASSWORD", "new-S3cret", "echo"},
       "velkor SEALVAULTACCOUNTS 1 RECOVERPASSWORD ANSWER USERROLE crypto NEWPASSWORD echo "},
  };
  for (const Case& c : cases) {
    fs::remove_all(machine_.path() / "root/var/log");
    RunResult r = run(c.words);
    EXPECT_EQ(r.out.find("S3cret"), std::string::npos) << c.echoed;
    EXPECT_EQ(r.out.rfind(std::string("Controllers found"), 0), std::string::npos);
    EXPECT_EQ(r.out.substr(0, std::string(c.echoed).size() + 1), std::string(c.echoed) + "\n");
    std::string events = log("/var/log/OryxEvt.log");
    EXPECT_NE(events.find(c.echoed), std::string::npos) << events;
    EXPECT_EQ(events.find("S3cret"), std::string::npos) << events;
    EXPECT_EQ(log("/var/log/OryxErr.log").find("S3cret"), std::string::npos);
  }
}

TEST_F(VelkorRun, EventLogRotatesAtItsLimitAndNeverTakesAForeignFile) {
  fs::path logDir = machine_.path() / "root/var/log";
  fs::create_directories(logDir);
  testsupport::TempDir unused;
  { std::ofstream(logDir / "OryxEvt.log") << "2500\n old entry\n"; }
  RunResult r = run({"velkor", "RESCAN", "ALL"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(log("/var/log/OryxEvt.bak"), "2500\n old entry\n");
  EXPECT_EQ(log("/var/log/OryxEvt.log").substr(0, 2), "1\n");
  // A user path that names a file which is no log is refused, and kept.
  fs::create_directories(machine_.path() / "root/etc");
  { std::ofstream(machine_.path() / "root/etc/hosts") << "127.0.0.1 localhost\n"; }
  RunResult refused = run({"velkor", "RESCAN", "ALL", "eventlog", "/etc/hosts"});
  EXPECT_NE(refused.out.find("Could not open log file: /etc/hosts\n"), std::string::npos);
  EXPECT_EQ(log("/etc/hosts"), "127.0.0.1 localhost\n");
  EXPECT_FALSE(exists("/etc/hosts.bak"));
}

}  // namespace
