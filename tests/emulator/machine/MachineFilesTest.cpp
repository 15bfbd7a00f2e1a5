// The bundled machine and the generator of large machines produce
// descriptions that the emulator loads.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <vector>
#include <stdexcept>

#include "tests/emulator/machine/EchoFamily.h"
#include "emulator/machine/EmulatedOs.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace echotest {
namespace {

const std::string kMakeMachine = std::string(PROJECT_SOURCE_ROOT) + "/scripts/make-machine";

std::string loadProblem(const std::string& directory) {
  try {
    emulator::EmulatedOs os(directory, echotest::families());
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(MachineFiles, BundledMachineLoads) {
  testsupport::TempDir copy("default-machine");
  copy.write("machine.json", testsupport::readFile(std::string(PROJECT_SOURCE_ROOT) +
                                                   "/machines/default/machine.json"));
  EXPECT_EQ(loadProblem(copy.path().string()), "");
}

// Every machine the repository carries (the bundled one and the test
// fixtures) loads, side files and all.
TEST(MachineFiles, EveryRepositoryMachineLoads) {
  namespace fs = std::filesystem;
  const fs::path root(PROJECT_SOURCE_ROOT);
  std::vector<fs::path> machines;
  for (const fs::path& base : {root / "machines", root / "tests"})
    for (const auto& entry : fs::recursive_directory_iterator(base))
      if (entry.path().filename() == "machine.json") machines.push_back(entry.path().parent_path());
  ASSERT_GE(machines.size(), 8u);
  for (const fs::path& machine : machines) {
    SCOPED_TRACE(machine.string());
    testsupport::TempDir copy("repository-machine");
    fs::copy(machine, copy.path() / "m", fs::copy_options::recursive);
    EXPECT_EQ(loadProblem((copy.path() / "m").string()), "");
  }
}

TEST(MachineFiles, EveryGeneratedFamilyLoads) {
  testsupport::RunResult list = testsupport::runProgram({kMakeMachine, "--list"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  std::istringstream families(list.out);
  for (std::string family; std::getline(families, family);) {
    SCOPED_TRACE(family);
    testsupport::TempDir dir("generated");
    testsupport::RunResult made =
        testsupport::runProgram({kMakeMachine, "--family", family, "--controllers", "2", "--drives",
                                 "4", "--logical", "1", dir.path().string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(made.out, dir.path().string() + "/machine.json\n");
    nlohmann::json d = nlohmann::json::parse(dir.read("machine.json"));
    ASSERT_EQ(d["controllers"].size(), 2u);
    for (const auto& c : d["controllers"]) EXPECT_EQ(c["family"], family);
    EXPECT_EQ(loadProblem(dir.path().string()), "");
  }
}

TEST(MachineFiles, GeneratorRefusesBadRequests) {
  testsupport::TempDir dir("generated");
  const std::string out = dir.path().string();
  dir.write("taken/machine.json", "{}");
  testsupport::RunResult list = testsupport::runProgram({kMakeMachine, "--list"});
  ASSERT_EQ(list.exitCode, 0);
  std::vector<std::string> generated;
  std::istringstream names(list.out);
  for (std::string name; std::getline(names, name);) generated.push_back(name);
  std::string withGenerator;
  for (const auto& name : generated) withGenerator += (withGenerator.empty() ? "" : ", ") + name;
  if (withGenerator.empty()) withGenerator = "none";

  struct Case {
    std::vector<std::string> args;
    std::string error;  // the last line of stderr
  } cases[] = {
      {{}, "make-machine: --family and OUTDIR are required"},
      {{"--family", "dcmd"}, "make-machine: --family and OUTDIR are required"},
      {{"--family", "nosuch", out},
       "make-machine: family 'nosuch' has no generator yet (families with one: " + withGenerator +
           ")"},
      {{"--family", "nosuch", "--controllers", "0", out + "/zero"},
       "make-machine: --controllers must be at least 1"},
      {{"--family", "nosuch", "--drives", "many", out},
       "make-machine: error: argument --drives: not a whole number: 'many'"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv{kMakeMachine};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    testsupport::RunResult r = testsupport::runProgram(argv);
    EXPECT_EQ(r.exitCode, 2) << c.error;
    std::string last = r.err;
    if (!last.empty() && last.back() == '\n') last.pop_back();
    last = last.substr(last.rfind('\n') == std::string::npos ? 0 : last.rfind('\n') + 1);
    EXPECT_EQ(last, c.error);
  }

  // An existing machine is kept.
  for (const auto& family : generated) {
    testsupport::RunResult r =
        testsupport::runProgram({kMakeMachine, "--family", family, out + "/taken"});
    EXPECT_EQ(r.exitCode, 2) << family;
    EXPECT_EQ(r.err,
              "make-machine: " + out + "/taken/machine.json exists (use --force to replace it)\n");
  }
  EXPECT_EQ(dir.read("taken/machine.json"), "{}");
}

}  // namespace
}  // namespace echotest
