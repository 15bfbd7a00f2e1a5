// Replay of a saved configuration: the replay log, the failures before any
// controller is touched, and a replay that can only refuse until the back
// ends exist.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/velkor/raidlib/TestLibrary.h"
#include "velkor/backend/system/VelkSystem.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/model/XMLWriter.h"
#include "velkor/raidlib/Kestlib.h"

namespace {

using raidlibtest::FixtureSystem;
using raidlibtest::TestLibrary;

// A back-end tree whose discovery adds the controllers a test asks for.
class LiveSystem : public VelkSystem {
 public:
  explicit LiveSystem(int controllers) : controllers_(controllers) {}
  void buildChildren(Kestlib*, Ret&, EnumGetSystemConfigType) override {
    for (int i = 0; i < controllers_; ++i) {
      auto* a = new Adapter();
      a->getAddr2().setAdapterID(static_cast<uint64_t>(i));
      addChild(a);
    }
  }
  int getControllerCount(Kestlib*, Ret&, bool) override { return controllers_; }

 private:
  int controllers_;
};

// The saved-configuration XML of a tree with that many controllers, as the
// model writes it.
std::string savedConfiguration(int controllers) {
  LiveSystem tree(controllers);
  Ret ret(0);
  tree.buildChildren(nullptr, ret, static_cast<EnumGetSystemConfigType>(5));
  char* text = nullptr;
  std::string out;
  {
    XMLWriter writer(&text);
    writer.writeUserConfigTree(&tree);
    out = text ? text : "";
  }
  tree.deleteAllChildren();
  return out;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ConfigReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = ::testing::TempDir() + "replay-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ::mkdir(dir_.c_str(), 0700);
    log_ = dir_ + "/replay.log";
    lib_.factory = [this] {
      ++made_;
      // The first tree is the parsed one, the second the discovered one.
      return new LiveSystem(made_ % 2 == 0 ? live_ : 0);
    };
  }
  void TearDown() override {
    ::unlink(log_.c_str());
    ::rmdir(dir_.c_str());
  }
  Ret replay(const std::string& xml, EnumForceOption force = FORCE_NONE, bool slots = false) {
    text_ = xml;
    char* p = text_.data();
    return lib_.playConfig(&p, static_cast<long>(text_.size()), force, log_.data(), slots);
  }
  std::string dir_;
  std::string log_;
  std::string text_;
  int live_ = 1;
  int made_ = 0;
  TestLibrary lib_;
};

TEST_F(ConfigReplay, SavedConfigurationIsReadBackWhole) {
  const std::string xml = savedConfiguration(2);
  ASSERT_NE(xml.find("Controller"), std::string::npos) << xml;
  live_ = 2;
  replay(xml);
  ASSERT_NE(lib_.getParsedSystem(), nullptr);
  EXPECT_EQ(lib_.getParsedSystem()->getNumAdapters(), 2u);
  EXPECT_EQ(lib_.getNumAdapters(), 2u) << "the discovered tree became current";
  EXPECT_EQ(text_, xml) << "the caller's text is left as it was";
}

// Replays that reach the controllers: none may report a configuration as
// applied while its replay cannot be carried out.
TEST_F(ConfigReplay, ResultsAndReplayLogLines) {
  const std::string stampRe =
      "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4} {8}   ";
  const std::string unequal =
      "Unequal adapters : The adapters from input XML varies from actual adapters present in "
      "the system\\.\n";
  const std::string refused =
      "Controller 0   Could not apply the new configuration\\. Replay onto this controller is not "
      "supported\\.\n";
  struct Case {
    const char* name;
    int saved, live;
    EnumForceOption force;
    bool slots;
    int code;
    std::string lines;  // regular expression over the whole log
  };
  const Case cases[] = {
      {"matching controller", 1, 1, FORCE_NONE, false, -1, stampRe + refused},
      {"unequal counts stop", 2, 1, FORCE_NONE, false, -1, stampRe + unequal},
      {"unequal counts forced", 2, 1, FORCE_ALL, false, -1, stampRe + unequal + stampRe + refused},
      {"forced, nothing matches", 1, 0, FORCE_ALL, false, -9, stampRe + unequal},
      {"logical size does not force counts", 1, 0, FORCE_LOGICALSIZE, false, -1, stampRe + unequal},
      {"nothing saved, nothing present", 0, 0, FORCE_NONE, false, 0, ""},
      {"slot matching", 1, 1, FORCE_NONE, true, -1,
       stampRe + "Drive matching by slot identifiers is not supported\\.\n"},
  };
  for (const Case& c : cases) {
    ::unlink(log_.c_str());
    live_ = c.live;
    made_ = 0;
    Ret r = replay(savedConfiguration(c.saved), c.force, c.slots);
    EXPECT_EQ(r.GetReturnCode(), c.code) << c.name;
    const std::string log = readFile(log_);
    EXPECT_TRUE(std::regex_match(log, std::regex(c.lines))) << c.name << ":\n" << log;
  }
}

TEST_F(ConfigReplay, UnopenableLogFailsBeforeReadingAnything) {
  std::string garbage = "<<< not xml";
  char* p = garbage.data();
  std::string missingDir = dir_ + "/absent/replay.log";
  ::testing::internal::CaptureStdout();
  Ret r =
      lib_.playConfig(&p, static_cast<long>(garbage.size()), FORCE_ALL, missingDir.data(), false);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\n Unable to find log file \n");
  EXPECT_EQ(r.GetReturnCode(), -3);
  EXPECT_EQ(made_, 0) << "no tree made, no controller discovered";
  EXPECT_EQ(lib_.getParsedSystem(), nullptr);

  ::testing::internal::CaptureStdout();
  EXPECT_EQ(lib_.playConfig(&p, 1, FORCE_NONE, nullptr, false).GetReturnCode(), -3);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\n Unable to find log file \n");
}

TEST_F(ConfigReplay, LogThatIsNotARegularFileIsRefused) {
  const std::string target = dir_ + "/target";
  { std::ofstream(target) << "keep\n"; }
  const std::string link = dir_ + "/link.log";
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  std::string xml = savedConfiguration(0);
  char* p = xml.data();
  for (std::string path : {link, dir_}) {
    ::testing::internal::CaptureStdout();
    Ret r = lib_.playConfig(&p, static_cast<long>(xml.size()), FORCE_NONE, path.data(), false);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(r.GetReturnCode(), -3) << path;
  }
  EXPECT_EQ(readFile(target), "keep\n") << "a link is never followed";
  EXPECT_EQ(made_, 0);
  ::unlink(link.c_str());
  ::unlink(target.c_str());
}

TEST_F(ConfigReplay, FailuresBeforeTheComparison) {
  // No text.
  Ret r = lib_.playConfig(nullptr, 10, FORCE_NONE, log_.data(), false);
  EXPECT_EQ(r.GetReturnCode(), -2);
  EXPECT_EQ(r.GetSignedReturnValue(), 0);
  EXPECT_TRUE(std::regex_match(readFile(log_), std::regex(".{27}   NULL Input XML file\\.\n")))
      << readFile(log_);
  EXPECT_EQ(made_, 0);

  // No tree can be made.
  ::unlink(log_.c_str());
  lib_.factory = [] { return nullptr; };
  EXPECT_EQ(replay(savedConfiguration(1)).GetReturnCode(), -13);
  EXPECT_TRUE(std::regex_match(readFile(log_),
                               std::regex(".{27}   Exception in creating newSystem\\(\\)\\. \n")))
      << readFile(log_);

  // A malformed saved file.
  ::unlink(log_.c_str());
  lib_.factory = [] { return new LiveSystem(1); };
  EXPECT_EQ(replay("<System><Controller a=\"1\" <<<").GetReturnCode(), -13);
  EXPECT_TRUE(std::regex_match(readFile(log_), std::regex(".{27}   Exception Captured\\. \n")))
      << readFile(log_);
  EXPECT_EQ(lib_.getParsedSystem(), nullptr) << "nothing half-built becomes current";
}

TEST_F(ConfigReplay, OnlyTheBackEndTreeCanApply) {
  lib_.factory = [] { return new FixtureSystem(1); };
  EXPECT_EQ(replay(savedConfiguration(1)).GetReturnCode(), -1);
}

TEST(VelkSystemTime, ThirtyTwoCharacters) {
  char buffer[40];
  std::memset(buffer, 'x', sizeof buffer);
  VelkSystem::getTime(buffer);
  EXPECT_EQ(std::strlen(buffer), 32u);
  EXPECT_TRUE(std::regex_match(buffer, std::regex("\\w{3} \\w{3} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d "
                                                  "\\d{4} {8}")))
      << buffer;
}

}  // namespace
