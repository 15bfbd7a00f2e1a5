// Whole runs against an emulated first-family controller whose configuration
// cannot be read: a command on that controller fails with the controller
// interface's own text and prints or saves nothing of a half-read tree; a
// command on the whole system shows what it read and still fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/velkor/VelkorOnMachine.h"
#include "tests/support/Golden.h"
#include "tests/support/RunProgram.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RunResult;

const char kFailedGolden[] = "velkor/commands/discovery_failed.txt";
const char kIoctlFailed[] =
    "The driver could not execute the requested IOCTL sssssssssssssssssssssssss, "
    "nnn=ssssssssssssssssssssssssssssss.";

class DiscoveryFailureRun : public velkor_e2e::VelkorOnMachineTest {
 protected:
  void SetUp() override {
    VelkorOnMachineTest::SetUp();
    fs::create_directories(file("/var/log"));
    healthy_ = testsupport::readFile(description());
  }
  fs::path description() const { return machine_.path() / "machine.json"; }
  // The machine with one fault plan entry (none: the healthy machine).
  void plan(const nlohmann::json& entry) const {
    nlohmann::json d = nlohmann::json::parse(healthy_);
    if (!entry.is_null()) d["faults"] = nlohmann::json::array({entry});
    std::ofstream(description(), std::ios::binary | std::ios::trunc) << d.dump();
  }
  // Every drive's configuration record read fails at the driver.
  void failDriveRecords() const {
    plan({{"family", "fsa"}, {"command", "ct 248"}, {"errno", "EIO"}, {"count", "always"}});
  }
  std::string golden() const {
    return testsupport::readFile(fs::path(PROJECT_SOURCE_ROOT) / "tests/e2e/golden" / kFailedGolden);
  }
  static size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  std::string healthy_;
};

// Each command addressed to the controller is refused after the discovery,
// before it shows or writes anything: the interface's text, "Command
// failed.", exit 1; the error log names the call and its status, the event
// log records a failure.
TEST_F(DiscoveryFailureRun, CommandsOnTheControllerFail) {
  failDriveRecords();
  const std::vector<std::vector<std::string>> lines = {
      {"GETCONFIG", "1"},          {"GETCONFIG", "1", "AL"},     {"GETCONFIG", "1", "PD"},
      {"GETSTATUS", "1"},          {"GETCONFIG", "1", "LD", "0"},
  };
  for (const auto& words : lines) {
    SCOPED_TRACE(words[0] + " " + words[1] + " " + words.back());
    fs::remove_all(file("/var/log"));
    fs::create_directories(file("/var/log"));
    RunResult r = run(words);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_GOLDEN(r.out, kFailedGolden);
    EXPECT_EQ(occurrences(read("/var/log/velkerror.txt"), "*** FSA API Error: FsaStartGetConfig() fsaStatus=479 ***"),
              1u);
    EXPECT_NE(read("/var/log/OryxEvt.log").find("Status: failure, ReturnCode: 0x1"), std::string::npos);
    EXPECT_NE(read("/var/log/OryxErr.log").find(std::string("ERROR: ") + kIoctlFailed), std::string::npos);
  }
  // Mutation row: the healthy machine shows the controller and succeeds.
  plan(nullptr);
  RunResult whole = run({"GETCONFIG", "1"});
  EXPECT_EQ(whole.exitCode, 0) << whole.out;
  EXPECT_EQ(whole.out.find(kIoctlFailed), std::string::npos);
  EXPECT_NE(whole.out.find("Command completed successfully."), std::string::npos);
}

// A general-information read that fails in the children build (its sixth
// supplement request: three enumerations, the open and the controller's
// first read answered) fails the command the same way, with its status.
TEST_F(DiscoveryFailureRun, AFailedGeneralInformationReadFailsTheCommand) {
  plan({{"family", "fsa"}, {"command", "fib 706"}, {"from", 6}, {"errno", "EIO"}, {"count", "always"}});
  RunResult r = run({"GETCONFIG", "1"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_GOLDEN(r.out, kFailedGolden);
  EXPECT_EQ(occurrences(read("/var/log/velkerror.txt"),
                        "*** FSA API Error: FsaGetGeneralInformation2Ex(hAdapter, 0, &tempInfo) fsaStatus=479 ***"),
            1u);
}

// The files the configuration commands write stay byte for byte as they
// were, and no temporary file stays beside them.
TEST_F(DiscoveryFailureRun, SavedFilesStayAsTheyWere) {
  failDriveRecords();
  const std::string json = "{\"saved\": \"before\"}\n";
  const std::string xml = "<?xml version=\"1.0\"?>\n<System saved=\"before\"/>\n";
  put("/var/log/cfg.json", json);
  put("/var/log/x.xml", xml);

  RunResult j = run({"GETCONFIGJSON", "1", "/var/log/cfg.json"});
  EXPECT_EQ(j.exitCode, 1);
  EXPECT_GOLDEN(j.out, kFailedGolden);
  EXPECT_EQ(read("/var/log/cfg.json"), json);

  RunResult s = run({"SAVECONFIG", "/var/log/x.xml"});
  EXPECT_EQ(s.exitCode, 1);
  EXPECT_GOLDEN(s.out, "velkor/commands/saveconfig_export_failed.txt");
  EXPECT_EQ(read("/var/log/x.xml"), xml);

  size_t files = 0;
  for (const auto& e : fs::directory_iterator(file("/var/log"))) {
    const std::string name = e.path().filename().string();
    files += name.rfind("cfg.", 0) == 0 || name.rfind("x.xml", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(files, 2u);
}

// Commands on the whole system show what was read and then fail with the
// discovery's text: never a success. GETXML reads the system again and
// prints no document.
TEST_F(DiscoveryFailureRun, WholeSystemCommandsFailAfterTheirOutput) {
  failDriveRecords();
  const std::string expectedTail = golden().substr(golden().find('\n') + 1);
  struct Case {
    const char* command;
    bool printsItsOutput;
  } cases[] = {{"LIST", true}, {"GETVERSION", true}, {"GETXML", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    RunResult r = run({c.command});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_GE(r.out.size(), expectedTail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - expectedTail.size()), expectedTail);
    EXPECT_EQ(r.out.find("Command completed successfully."), std::string::npos);
    if (c.printsItsOutput) {
      EXPECT_GT(r.out.size(), golden().size()) << r.out;
    } else {
      EXPECT_GOLDEN(r.out, kFailedGolden);
    }
  }
  plan(nullptr);
  for (const Case& c : cases) {
    RunResult r = run({c.command});
    EXPECT_EQ(r.exitCode, 0) << c.command << "\n" << r.out;
    EXPECT_EQ(r.out.find(kIoctlFailed), std::string::npos);
  }
  // A machine without adapters is an empty system, not a failed discovery.
  nlohmann::json empty = nlohmann::json::parse(healthy_);
  empty["controllers"] = nlohmann::json::array();
  std::ofstream(description(), std::ios::binary | std::ios::trunc) << empty.dump();
  for (const char* command : {"LIST", "GETVERSION"}) {
    RunResult r = run({command});
    EXPECT_EQ(r.exitCode, 0) << command << "\n" << r.out;
    EXPECT_EQ(r.out, "Controllers found: 0\n\nCommand completed successfully.\n") << command;
  }
}

// Three adapters, the third of which fails its general-information read at
// the open: it keeps its number and shows as Inaccessible, a command on the
// whole system fails with the open's result, and commands on the others are
// not touched by it.
class ThreeAdapterDiscoveryRun : public velkor_e2e::VelkorOnMachineTest {
 protected:
  ThreeAdapterDiscoveryRun() : VelkorOnMachineTest("tests/e2e/machines/velkor-fsa-three-adapters") {}
};

TEST_F(ThreeAdapterDiscoveryRun, TheFailedAdapterFailsOnlyWhatReachesIt) {
  const std::string failed = testsupport::readFile(fs::path(PROJECT_SOURCE_ROOT) / "tests/e2e/golden" / kFailedGolden);
  const std::string tail = failed.substr(failed.find('\n') + 1);
  RunResult list = run({"LIST"});
  EXPECT_EQ(list.exitCode, 1);
  EXPECT_NE(list.out.find("Controllers found: 3\n"), std::string::npos);
  EXPECT_NE(list.out.find("   Controller 3:             : Inaccessible,"), std::string::npos) << list.out;
  ASSERT_GE(list.out.size(), tail.size());
  EXPECT_EQ(list.out.substr(list.out.size() - tail.size()), tail);

  RunResult first = run({"GETCONFIG", "1", "AD"});
  EXPECT_EQ(first.exitCode, 0) << first.out;
  EXPECT_NE(first.out.find("Command completed successfully."), std::string::npos);

  RunResult third = run({"GETCONFIG", "3"});
  EXPECT_EQ(third.exitCode, 2);
  EXPECT_NE(third.out.find("controller is in lockup state"), std::string::npos) << third.out;
}

}  // namespace
