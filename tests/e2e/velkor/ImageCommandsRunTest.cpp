// Whole runs of BACKUP and RESTORE against the emulated first-family
// controller, whose model declines configuration images: BACKUP writes no
// file, and RESTORE refuses before it stops a task or deletes a drive.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempMachine.h"
#include "tests/e2e/velkor/VelkorOnMachine.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RunResult;

class ImageCommandsRun : public velkor_e2e::VelkorOnMachineTest {
 protected:
  void SetUp() override {
    VelkorOnMachineTest::SetUp();
    fs::create_directories(file("/var/log"));
    std::ofstream(file("/var/log/img.bin"), std::ios::binary) << std::string(0x20000, 'i');
    std::ofstream(file("/var/log/short.bin"), std::ios::binary) << std::string(0x1FFFF, 's');
  }
  std::set<std::string> opcodes(const std::vector<std::string>& words) {
    std::set<std::string> kinds;
    const nlohmann::json counts = fsaCounts(words);
    for (const auto& [kind, count] : counts.at("opcodes").items()) kinds.insert(kind);
    return kinds;
  }
};

TEST_F(ImageCommandsRun, OutputAndExitCodePerCase) {
  const std::string found = "Controllers found: 1\n";
  struct Case {
    std::vector<std::string> words;
    std::string out;
    int exitCode;
  } cases[] = {
      {{"BACKUP", "1", "/var/log/b.bin"},
       found + "\nThe requested action is not supported\n\nCommand failed.\n", 1},
      {{"RESTORE", "1", "/var/log/none.bin", "noprompt"},
       found + "Cannot open \"/var/log/none.bin\"\n\nCommand failed.\n", 1},
      {{"RESTORE", "1", "/var/log/short.bin", "noprompt"},
       found + "Unable to read the configuration from \"/var/log/short.bin\"\n\nCommand failed.\n",
       1},
      {{"RESTORE", "1", "/var/log/img.bin", "noprompt"},
       found + "The requested action is not supported\n\nCommand failed.\n", 1},
      // Output that reaches no terminal never confirms the deletion.
      {{"RESTORE", "1", "/var/log/img.bin"}, found + "\nCommand aborted.\n", 2},
  };
  for (const Case& c : cases) {
    RunResult r = run(c.words);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.words[0] << " " << c.words[2];
    EXPECT_EQ(r.out.substr(0, c.out.size()), c.out) << r.out;
  }
  EXPECT_FALSE(fs::exists(file("/var/log/b.bin")));
}

TEST_F(ImageCommandsRun, RefusedRestoreSendsNothingButReads) {
  const std::string before = testsupport::readFile(machine_.path() / "machine.json");
  const std::set<std::string> reads = opcodes({"LIST"});
  const std::set<std::string> restore = opcodes({"RESTORE", "1", "/var/log/img.bin", "noprompt"});
  for (const std::string& kind : restore) EXPECT_TRUE(reads.count(kind)) << kind;
  EXPECT_EQ(nlohmann::json::parse(testsupport::readFile(machine_.path() / "machine.json")),
            nlohmann::json::parse(before));
}

}  // namespace
