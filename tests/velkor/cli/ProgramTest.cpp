// Runs of the program in-process, over controller trees built in the test.
#include "velkor/cli/Program.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempMachine.h"
#include "velkor/cli/FunctionResolver.h"
#include "velkor/cli/base/ControllerClass.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/System.h"
#include "velkor/raidlib/VelkLib.h"

namespace velkor::cli {
namespace {

// A controller with the settings the front end reads.
class FixtureAdapter : public Adapter {
 public:
  FixtureAdapter(uint64_t index, int status, int functionalMode, const char* name) {
    getAddr2().setAdapterID(index);
    setAdapterStatus(static_cast<EnumControllerStatus>(status));
    functionalMode_ = static_cast<EnumFunctionalMode>(functionalMode);
    extendedControllerName_ = name;
  }
};

struct ControllerSpec {
  int status = 0;
  int functionalMode = 0;
  bool vantle = false;
  bool softwareRaid = false;
  const char* name = "Not Applicable";
};

class FixtureSystem : public System {
 public:
  explicit FixtureSystem(std::vector<ControllerSpec> specs)
      : System(KESTLIB_TYPE_VELK), specs_(std::move(specs)) {}
  void buildChildren(Kestlib*, Ret&, EnumGetSystemConfigType) override {
    for (size_t i = 0; i < specs_.size(); ++i) add(i);
  }
  void buildChildrenForSingleAdapter(Kestlib*, unsigned long index, Ret&,
                                     EnumGetSystemConfigType) override {
    if (index < specs_.size()) add(index);
  }
  void add(size_t i) {
    const ControllerSpec& s = specs_[i];
    auto* a = new FixtureAdapter(i, s.status, s.functionalMode, s.name);
    a->setFeatures(std::make_unique<AdapterFeatures>());
    a->setFeature(featVantleArrayController, s.vantle ? 1 : 0);
    a->setFeature(featSoftwareRAIDSupport, s.softwareRaid ? 1 : 0);
    addChild(a);
  }
  int getControllerCount(Kestlib*, Ret&, bool) override { return static_cast<int>(specs_.size()); }

 private:
  std::vector<ControllerSpec> specs_;
};

class FixtureLib : public VelkLib {
 public:
  explicit FixtureLib(std::vector<ControllerSpec> specs) : specs_(std::move(specs)) {}
  System* newSystem() override {
    libraryWasGlobal = libraryWasGlobal || kestLib == this;
    return new FixtureSystem(specs_);
  }
  static inline bool libraryWasGlobal = false;

 private:
  std::vector<ControllerSpec> specs_;
};

struct Outcome {
  int exitCode;
  std::string out;
};

class Program : public ::testing::Test {
 protected:
  Outcome run(std::vector<std::string> words, std::vector<ControllerSpec> specs) {
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::testing::internal::CaptureStdout();
    int code = runVelkor(static_cast<int>(words.size()), argv.data(),
                         [&] { return std::make_unique<FixtureLib>(specs); });
    return {code, ::testing::internal::GetCapturedStdout()};
  }
  testsupport::TempMachine machine_{R"({"pid": 4242})"};
  testsupport::EmulatedOsGuard guard_{machine_.directory()};
};

TEST_F(Program, ControllerCheckBeforeTheCommand) {
  std::vector<ControllerSpec> two{{}, {}};
  struct Case {
    std::vector<std::string> words;
    std::vector<ControllerSpec> specs;
    int exitCode;
    const char* tail;
  } cases[] = {
      {{"velkor", "GETCONFIG", "3"}, two, 6, "Invalid controller number.\n"},
      {{"velkor", "GETCONFIG", "0"}, two, 6, "Invalid controller number.\n"},
      // A controller that exists reaches the command.
      {{"velkor", "GETCONFIG", "2", "AD"}, two, 0, "\nCommand completed successfully.\n"},
      {{"velkor", "GETCONFIG", "abc"}, two, 6, "Invalid controller number.\n"},
      {{"velkor", "GETCONFIG", "4294967298"}, two, 6, "Invalid controller number.\n"},
      {{"velkor", "GETCONFIG", "1"},
       {{9}},
       2,
       "Operation can not be performed as controller is in lockup state. Collect the logs by "
       "executing savesupportarchive command and restart the server. If the condition persists, "
       "contact Tolvex support.\n"},
      {{"velkor", "GETCONFIG", "1"}, {{5}}, 2, "contact Tolvex support.\n"},
  };
  for (Case& c : cases) {
    Outcome o = run(c.words, c.specs);
    EXPECT_EQ(o.exitCode, c.exitCode) << c.words.back();
    std::string tail = c.tail;
    ASSERT_GE(o.out.size(), tail.size());
    EXPECT_EQ(o.out.substr(o.out.size() - tail.size()), tail) << o.out;
    EXPECT_EQ(o.out.rfind("Controllers found: " + std::to_string(c.specs.size()) + "\n", 0), 0u);
  }
}

TEST_F(Program, LibraryAndCommandTableAreSharedOnlyWhileTheyLive) {
  FixtureLib::libraryWasGlobal = false;
  for (std::vector<std::string> words :
       {std::vector<std::string>{"velkor"}, {"velkor", "GETCONFIG", "1"}, {"velkor", "help"}}) {
    run(words, {{}});
    EXPECT_EQ(kestLib, nullptr) << words.size();
    EXPECT_EQ(fnResolver, nullptr) << words.size();
  }
  EXPECT_TRUE(FixtureLib::libraryWasGlobal) << "commands reach the library through kestLib";
}

TEST_F(Program, ClassificationOfTheControllersFound) {
  struct Case {
    const char* name;
    std::vector<ControllerSpec> specs;
    int type, mode;
    bool sw;
  } cases[] = {
      {"none", {}, 0, 0, true},
      {"first family, RAID", {{0, 0}}, 1, 4, false},
      {"two vantle, one brund", {{0, 3, true, false, "Ctrl-BRUND-8"}, {0, 3, true}}, 2, 4, false},
      {"vantle melro", {{0, 3, true, false, "melro 16i"}}, 2, 4, false},
      {"vantle plain", {{0, 3, true}}, 5, 4, false},
      {"mixed lines", {{0, 0}, {0, 3, true}}, 0, 4, false},
      {"all HBA", {{0, 2, true}, {0, 2}}, 0, 3, false},
      {"software RAID", {{0, 3, true, true}, {0, 2, true}}, 5, 0, true},
  };
  for (const Case& c : cases) {
    resetGlobals();
    FixtureLib lib(c.specs);
    lib.getSystemConfig(static_cast<EnumGetSystemConfigType>(1));
    setControllerTypeAndMode(&lib, static_cast<long>(c.specs.size()));
    EXPECT_EQ(controllerType, c.type) << c.name;
    EXPECT_EQ(controllerMode, c.mode) << c.name;
    EXPECT_EQ(isControllerSWRAID, c.sw) << c.name;
  }
  resetGlobals();
}

// A command with scripted answers, for the resolver's paths.
class Scripted : public OryxFunction {
 public:
  Scripted(int parse, int result, bool hidden) : parse_(parse), result_(result), hidden_(hidden) {}
  int hasName(const char* word) override { return std::string(word) == "DO"; }
  int loadArguments(char**, int, KestlibPlugin*) override { return parse_; }
  int execute(KestlibPlugin*) override { return result_; }
  int isHidden() override { return hidden_; }
  void menuEntry() override { std::fputs(" DO | the scripted command\n", stdout); }
  void displayHelp() override { std::fputs(" Usage: DO\n", stdout); }

 private:
  int parse_, result_;
  bool hidden_;
};

TEST(Resolver, ParserResults) {
  struct Case {
    int parse;
    bool hidden;
    int developer;
    int result;
    const char* out;
  } cases[] = {
      {0, false, 0, 21, ""},
      {2, false, 0, 2, ""},
      {6, false, 0, 6, ""},
      {20, false, 0, 1, ""},
      {3, false, 0, 3, "Invalid arguments.\n\n Usage: DO\n"},
      {3, true, 0, 3, "Invalid arguments.\n\n<banner>\n\n"},
      {3, true, 1, 3, "Invalid arguments.\n\n Usage: DO\n"},
      {9, false, 0, 1, "\n<banner>\n DO | the scripted command\n\n"},
  };
  for (const Case& c : cases) {
    resetGlobals();
    ORYX_DEVELOPER_MODE = c.developer;
    std::string w0 = "velkor", w1 = "DO", w2 = "1";
    char* words[] = {w0.data(), w1.data(), w2.data(), nullptr};
    FunctionResolver resolver(words, 3);
    resolver.add(std::make_unique<Scripted>(c.parse, 21, c.hidden));
    ::testing::internal::CaptureStdout();
    int r = resolver.executeOrShowHelp(nullptr);
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string expected = c.out;
    size_t at = expected.find("<banner>");
    if (at != std::string::npos) expected.replace(at, 8, banner());
    EXPECT_EQ(r, c.result) << c.parse;
    EXPECT_EQ(out, expected) << c.parse;
  }
  resetGlobals();
}

TEST(Resolver, RegistersAtMost200Commands) {
  FunctionResolver resolver(nullptr, 0);
  for (int i = 0; i < 200; ++i) EXPECT_TRUE(resolver.add(std::make_unique<Scripted>(0, 0, false)));
  EXPECT_FALSE(resolver.add(std::make_unique<Scripted>(0, 0, false)));
  EXPECT_EQ(resolver.size(), 200u);
}

TEST(Resolver, TaskReadsItsControllerFromTheFourthWord) {
  auto resolver = loadFunctions(nullptr, 0);
  struct Case {
    std::vector<std::string> words;
    long adapter;
  } cases[] = {
      {{"velkor", "TASK", "START", "2", "DEVICE"}, 1},
      {{"velkor", "TASK", "3"}, 2},
      {{"velkor", "GETCONFIG", "x"}, -1},
      {{"velkor", "GETCONFIG", "4294967297"}, -1},
      {{"velkor", "NOSUCH", "1"}, -1},
  };
  for (Case& c : cases) {
    std::vector<char*> argv;
    for (auto& w : c.words) argv.push_back(w.data());
    argv.push_back(nullptr);
    auto r = loadFunctions(argv.data(), static_cast<int>(c.words.size()));
    EXPECT_EQ(r->parseAdapterNumber(), c.adapter) << c.words[2];
  }
}

}  // namespace
}  // namespace velkor::cli
