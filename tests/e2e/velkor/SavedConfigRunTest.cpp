// Whole runs of SAVECONFIG and PLAYCONFIG against the emulated first-family
// controller: a saved file that only a whole export replaces, and the
// replay's argument rules, logs and results.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempMachine.h"
#include "tests/e2e/velkor/VelkorOnMachine.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RunResult;

class SavedConfigRun : public velkor_e2e::VelkorOnMachineTest {
 protected:
  void SetUp() override {
    VelkorOnMachineTest::SetUp();
    fs::create_directories(file("/var/log"));
  }
};

// A controller whose global-spare read fails cannot export its
// configuration: the run fails, and the file saved before stays byte for
// byte. Once the read works again, the save replaces the file whole.
TEST_F(SavedConfigRun, AFailedOrRefusedSaveLeavesTheOldFile) {
  const fs::path description = machine_.path() / "machine.json";
  const std::string healthy = testsupport::readFile(description);
  nlohmann::json failing = nlohmann::json::parse(healthy);
  failing["faults"] = {{{"family", "fsa"}, {"command", "ct 43"}, {"errno", "EIO"}, {"count", "always"}}};
  std::ofstream(description, std::ios::binary | std::ios::trunc) << failing.dump();
  const std::string old = "<?xml version=\"1.0\"?>\n<System saved=\"before\"/>\n";
  put("/var/log/x.xml", old);
  RunResult failed = run({"SAVECONFIG", "/var/log/x.xml"});
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_GOLDEN(failed.out, "velkor/commands/saveconfig_export_failed.txt");
  EXPECT_GOLDEN(read("/var/log/saveconfig.log"), "velkor/commands/saveconfig_export_failed.log");
  EXPECT_EQ(read("/var/log/x.xml"), old);

  // Mutation row: another name changes the golden text at exactly that place.
  std::string expected = testsupport::readFile(fs::path(PROJECT_SOURCE_ROOT) /
                                               "tests/e2e/golden/velkor/commands/"
                                               "saveconfig_export_failed.txt");
  expected.replace(expected.find("/var/log/x.xml"), 14, "/var/log/y.xml");
  EXPECT_EQ(run({"SAVECONFIG", "/var/log/y.xml"}).out, expected);

  RunResult refused = run({"SAVECONFIG", "/var/log/x.xml", "/var/log/s.log", "extra"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(read("/var/log/x.xml"), old);
  EXPECT_FALSE(fs::exists(file("/var/log/s.log")));
  // No temporary file stays beside the saved one.
  size_t saved = 0;
  for (const auto& e : fs::directory_iterator(file("/var/log"))) {
    saved += e.path().filename().string().rfind("x.xml", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(saved, 1u);

  std::ofstream(description, std::ios::binary | std::ios::trunc) << healthy;
  RunResult whole = run({"SAVECONFIG", "/var/log/x.xml"});
  EXPECT_EQ(whole.exitCode, 0) << whole.out;
  const std::string written = read("/var/log/x.xml");
  EXPECT_NE(written, old);
  EXPECT_NE(written.find("<Controller "), std::string::npos);
}

TEST_F(SavedConfigRun, ALinkInPlaceOfTheSavedFileIsNotWrittenThrough) {
  put("/var/keep/target.xml", "target\n");
  fs::create_symlink(file("/var/keep/target.xml"), file("/var/log/x.xml"));
  RunResult r = run({"SAVECONFIG", "/var/log/x.xml"});
  EXPECT_NE(r.out.find("The Input XML Configuration file is  : /var/log/saveconfig.xml\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(read("/var/keep/target.xml"), "target\n");
  EXPECT_TRUE(fs::is_symlink(file("/var/log/x.xml")));
}

TEST_F(SavedConfigRun, PlayConfigArgumentRules) {
  struct Case {
    std::vector<std::string> words;
    std::string outStart;
  } cases[] = {
      {{"PLAYCONFIG", "conf.txt"}, "Controllers found: 1\n\nInvalid input XML file name.\n\n"},
      {{"PLAYCONFIG", "conf.xml", "FORCE"}, "Controllers found: 1\n\nInvalid arguments.\n"},
      {{"PLAYCONFIG", "conf.xml", "FORCE", "SOME"}, "Controllers found: 1\n\nInvalid arguments.\n"},
      {{"PLAYCONFIG", "conf.xml", "other"}, "Controllers found: 1\n\nInvalid arguments.\n"},
  };
  for (const Case& c : cases) {
    RunResult r = run(c.words);
    EXPECT_EQ(r.exitCode, 1) << c.words.back();
    EXPECT_EQ(r.out.substr(0, c.outStart.size()), c.outStart) << r.out;
    EXPECT_FALSE(fs::exists(file("/var/log/playconfig.log")));
  }
}

TEST_F(SavedConfigRun, PlayConfigFailuresAreLoggedAndNeverSuccess) {
  const std::string time = "Thu Jan 15 09:30:00 2026  ";
  RunResult missing = run({"PLAYCONFIG", "/var/log/none.xml"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out,
            "Controllers found: 1\n\nThe log file is  : /var/log/playconfig.log\n\n"
            "Cannot open input XML file \n\nCommand failed.\n\n");
  EXPECT_EQ(read("/var/log/playconfig.log"), time + "   Cannot read input XML file. \n");

  put("/var/log/empty.xml", "");
  RunResult empty = run({"PLAYCONFIG", "/var/log/empty.xml", "/var/log/e.log"});
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_NE(empty.out.find("\nEmpty Input XML \n"), std::string::npos);
  EXPECT_EQ(read("/var/log/e.log"), time + "   Empty Input XML. \n");

  // Words in any order; the replay refuses slot matching, which is not
  // built, and the run fails with the replay's lines before its own.
  put("/var/log/in.xml", "<?xml version=\"1.0\"?>\n<!-- c -->\n<System></System>\n");
  RunResult slot = run({"PLAYCONFIG", "/var/log/in.xml", "SLOTID", "force", "logicalsize", "my.log"});
  EXPECT_EQ(slot.exitCode, 1);
  EXPECT_NE(slot.out.find("\nThe log file is  : /var/log/my.log\n"), std::string::npos);
  EXPECT_NE(slot.out.find("\nProblem in applying new configuration . Return Code : 1\n"),
            std::string::npos);
  const std::string log = read("/var/log/my.log");
  const std::string last = time + "   Problem in applying new configuration . Return Code : 1\n";
  EXPECT_NE(log.find("   Drive matching by slot identifiers is not supported.\n"), std::string::npos);
  ASSERT_GT(log.size(), last.size());
  EXPECT_EQ(log.substr(log.size() - last.size()), last);
}

}  // namespace
