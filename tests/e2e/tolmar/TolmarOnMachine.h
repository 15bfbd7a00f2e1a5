// What the whole-program tests of tolmar share: machine descriptions kept in
// the repository, and tolmar run on a fresh machine of a description.
#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ProgramOnMachine.h"
#include "tests/support/RunProgram.h"

namespace tolmar_e2e {

// The description of a machine directory of the repository, for example
// "machines/default" or "tests/e2e/machines/tolmar-show-all".
inline nlohmann::json repositoryMachine(const std::string& directory) {
  return nlohmann::json::parse(testsupport::readFile(std::filesystem::path(PROJECT_SOURCE_ROOT) /
                                                     directory / "machine.json"));
}

// tolmar, run on a machine of its own for every run.
class TolmarOnMachineTest : public testsupport::ProgramOnFreshMachineTest {
 protected:
  explicit TolmarOnMachineTest(const std::string& cwdPrefix,
                               std::vector<std::string> leadingArgs = {},
                               std::map<std::string, std::string> env = {})
      : ProgramOnFreshMachineTest("tolmar", cwdPrefix, std::move(leadingArgs), std::move(env)) {}

  testsupport::RunResult run(const nlohmann::json& machine,
                             const std::vector<std::string>& args) const {
    return ProgramOnFreshMachineTest::run(machine.dump(1), args);
  }
};

}  // namespace tolmar_e2e
