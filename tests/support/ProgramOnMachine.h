// A fixture for whole-program tests: a built program run on a temporary
// emulated machine, from a working directory of its own.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempMachine.h"

namespace testsupport {

class ProgramOnMachineTest : public ::testing::Test {
 protected:
  ProgramOnMachineTest(std::string programName, const char* description,
                       const std::string& cwdPrefix)
      : name_(std::move(programName)), machine_(description), cwd_(cwdPrefix) {}

  // Fails the test when the program is not built: a broken build must not pass.
  void SetUp() override {
    program_ = builtProgram(name_);
    if (program_.empty()) GTEST_FAIL() << name_ << " is not built";
  }

  // `env` adds variables to the run's environment (EMULATED_MACHINE_STATS...).
  RunResult run(const std::vector<std::string>& args,
                const std::map<std::string, std::string>& env = {}) const {
    std::vector<std::string> argv = {program_};
    argv.insert(argv.end(), args.begin(), args.end());
    RunOptions options;
    options.env = env;
    options.env["EMULATED_MACHINE"] = machine_.directory();
    options.workingDirectory = cwd_.path().string();
    return runProgram(argv, options);
  }

  // A file the program wrote in its working directory; empty when absent.
  std::string cwdFile(const std::string& name) const {
    std::filesystem::path path = cwd_.path() / name;
    return std::filesystem::exists(path) ? readFile(path) : std::string();
  }

  std::string name_;
  std::string program_;
  TempMachine machine_;
  TempDir cwd_;
};

}  // namespace testsupport

namespace testsupport {

// A fixture for whole-program tests that give each run a machine of its own:
// the description is written to a fresh temporary machine for every run.
class ProgramOnFreshMachineTest : public ::testing::Test {
 protected:
  ProgramOnFreshMachineTest(std::string programName, const std::string& cwdPrefix,
                            std::vector<std::string> leadingArgs = {},
                            std::map<std::string, std::string> env = {})
      : name_(std::move(programName)),
        leadingArgs_(std::move(leadingArgs)),
        env_(std::move(env)),
        cwd_(cwdPrefix) {}

  // Fails the test when the program is not built: a broken build must not pass.
  void SetUp() override {
    program_ = builtProgram(name_);
    if (program_.empty()) GTEST_FAIL() << name_ << " is not built";
  }

  // Runs the program with the leading arguments, then `args`.
  RunResult run(const std::string& description, const std::vector<std::string>& args) const {
    TempMachine emulated(description);
    std::vector<std::string> argv = {program_};
    argv.insert(argv.end(), leadingArgs_.begin(), leadingArgs_.end());
    argv.insert(argv.end(), args.begin(), args.end());
    RunOptions options;
    options.env = env_;
    options.env["EMULATED_MACHINE"] = emulated.directory();
    options.workingDirectory = cwd_.path().string();
    return runProgram(argv, options);
  }

  std::string name_;
  std::vector<std::string> leadingArgs_;
  std::map<std::string, std::string> env_;
  std::string program_;
  TempDir cwd_;
};

}  // namespace testsupport
