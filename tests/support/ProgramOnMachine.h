// A fixture for whole-program tests: a built program run on a temporary
// emulated machine, from a working directory of its own.
#pragma once

#include <gtest/gtest.h>

#include <string>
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

  // Skips the test when the program is not built.
  void SetUp() override {
    program_ = builtProgram(name_);
    if (program_.empty()) GTEST_SKIP() << name_ << " is not built";
  }

  RunResult run(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {program_};
    argv.insert(argv.end(), args.begin(), args.end());
    RunOptions options;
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
