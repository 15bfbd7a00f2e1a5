// What the whole-program tests of velkor's commands share: velkor run on a
// temporary copy of a repository machine (the healthy first-family adapter
// unless a test names another), the machine's files by their absolute
// paths, and the firmware commands a run sent.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/ProgramOnMachine.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace velkor_e2e {

namespace fs = std::filesystem;

// velkor run once on the machine directory given, with the words given;
// `env` adds variables to the run's environment.
inline testsupport::RunResult runVelkor(const std::string& machineDirectory, const std::vector<std::string>& words,
                                        const std::map<std::string, std::string>& env = {}) {
  testsupport::RunOptions options;
  options.env = env;
  options.env["EMULATED_MACHINE"] = machineDirectory;
  std::vector<std::string> line{testsupport::builtProgram("velkor")};
  line.insert(line.end(), words.begin(), words.end());
  return testsupport::runProgram(line, options);
}

// Bytes as a machine description writes a record: hexadecimal pairs
// separated by blanks ("00 1F A0").
inline std::string hexRecord(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i) text += ' ';
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0xF];
  }
  return text;
}

inline std::string repositoryMachine(const std::string& directory) {
  return testsupport::readFile(fs::path(PROJECT_SOURCE_ROOT) / directory / "machine.json");
}

class VelkorOnMachineTest : public testsupport::ProgramOnMachineTest {
 protected:
  explicit VelkorOnMachineTest(const std::string& machine = "tests/e2e/machines/velkor-fsa-healthy")
      : ProgramOnMachineTest("velkor", repositoryMachine(machine).c_str(), "velkor-run") {}

  // A run; with `stats`, the emulator's command counts are written there.
  testsupport::RunResult run(const std::vector<std::string>& words, const fs::path& stats = {}) const {
    std::map<std::string, std::string> env;
    if (!stats.empty()) env["EMULATED_MACHINE_STATS"] = stats.string();
    return ProgramOnMachineTest::run(words, env);
  }
  // The first family's command counts of one run ("opcodes", "total").
  nlohmann::json fsaCounts(const std::vector<std::string>& words) const {
    const fs::path stats = scratch_.path() / "stats.json";
    run(words, stats);
    return nlohmann::json::parse(testsupport::readFile(stats)).at("families").at("fsa");
  }
  // A file of the machine, by its absolute path on the machine.
  fs::path file(const std::string& absolute) const { return machine_.path() / "root" / absolute.substr(1); }
  void put(const std::string& absolute, const std::string& text) const {
    fs::create_directories(file(absolute).parent_path());
    std::ofstream(file(absolute), std::ios::binary) << text;
  }
  std::string read(const std::string& absolute) const { return testsupport::readFile(file(absolute)); }

  testsupport::TempDir scratch_{"velkor-stats"};
};

}  // namespace velkor_e2e
