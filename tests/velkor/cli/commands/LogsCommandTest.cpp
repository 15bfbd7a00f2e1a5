// GETLOGS: the word rules (log type, clear arguments, kept type), and what
// a read or a clear asks of the controller and prints.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "InfoFixture.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/commands/LogsCommand.h"

namespace velkor::cli::infotest {
namespace {

// A controller whose logs the test scripts and whose clears it records.
class LogController : public InfoController {
 public:
  explicit LogController(bool vantle) : InfoController(vantle) {}
  Ret getControllerLog(EnumLogTypeRequest type, char* text, unsigned long& size, bool,
                       unsigned int, EnumHardwareType) override {
    reads.push_back(static_cast<int>(type));
    if (logAnswer.GetReturnCode() != 0) return logAnswer;
    if (log.size() + 1 > size) return Ret(Ret::kOutputOverflow);
    std::memcpy(text, log.c_str(), log.size() + 1);
    size = log.size();
    return Ret(0);
  }
  Ret clearControllerLog(EnumLogTypeRequest type, unsigned int channel, unsigned int device,
                         EnumDeviceLogErrorCounter kind) override {
    clears.push_back({static_cast<int>(type), channel, device, static_cast<int>(kind)});
    return Ret(0);
  }
  Ret clearPPITable() override {
    ++ppiClears;
    return Ret(0);
  }
  struct Clear {
    int type;
    unsigned channel, device;
    int kind;
    bool operator==(const Clear&) const = default;
  };
  std::string log = "<Log/>";
  Ret logAnswer{0};
  std::vector<int> reads;
  std::vector<Clear> clears;
  int ppiClears = 0;
};

InfoSystem::Build logTree(bool vantle) {
  return [vantle](InfoSystem& s, Ret&) {
    auto* a = new LogController(vantle);
    s.addChild(a);
    auto* channel = new SASChannel(a, 0, static_cast<EnumSpeed>(12));
    a->addChild(channel);
    channel->addChild(new Drive(a, channel, 0, 1));
    a->addChild(new NamedVolume(a, 0, 5, "Data"));
  };
}

class GetLogsTest : public ::testing::Test {
 protected:
  void SetUp() override { resetGlobals(); }
  LogController& controllerOf(InfoLibrary& lib) {
    return *static_cast<LogController*>(lib.controller());
  }
};

TEST_F(GetLogsTest, Words) {
  InfoLibrary first(logTree(false));
  InfoLibrary second(logTree(true));
  struct Case {
    bool vantle;
    std::vector<std::string> words;
    int load;
    int type;  // checked when load is 0
    int kind;
    const char* out;
  } cases[] = {
      {false, {"1", "EVENT"}, 0, 6, 0, ""},
      {false, {"1", "event", "clear"}, 0, 6, 0, ""},
      {false, {"1", "EVENT", "tabular"}, 0, 6, 0, ""},
      {false, {"1", "EVENT", "foo"}, 0, 6, 0, ""},
      {false, {"1", "EVENT", "tabular", "x"}, 3, 0, 0, ""},
      {false, {"1", "PPI"}, 3, 0, 0, ""},
      {false, {"1", "DEVICE", "clear"}, 0, 0, 0, ""},
      {false, {"1", "PPI", "clear"}, 0, 0, 0, ""},
      {false, {"1", "DEVICE", "clear", "7", "ALL"}, 3, 0, 0,
       "Invalid error counter specified in the command.\n"},
      {false, {"1", "DEVICE", "clear", "5", "ALL"}, 0, 0, 11, ""},
      {false, {"1", "DEVICE", "clear", "2", "0", "1"}, 0, 0, 2, ""},
      {false, {"1", "DEVICE", "clear", "2", "0"}, 3, 0, 0, ""},
      {false, {"1", "DEVICE", "clear", "2"}, 3, 0, 0, ""},
      {false, {"1", "DEVICE", "clear", "x"}, 3, 0, 0, ""},
      {false, {"1", "CACHE", "LOGICALDRIVE", "0"}, 0, 14, 0, ""},
      {false, {"1", "CACHE", "LOGICALDRIVE", "all"}, 0, 15, 0, ""},
      {false, {"1", "CACHE", "LOGICALDRIVE"}, 3, 0, 0, ""},
      {false, {"1", "CACHE", "LOGICALDRIVE", "All", "clear"}, 2, 0, 0, ""},
      {false, {"1", "HARDWARE"}, 3, 0, 0, ""},
      {false, {"1", "HARDWARE", "3"}, 0, 17, 0, ""},
      {false, {"1", "STATS", "LOGICALDRIVE", "0"}, 0, 18, 0, ""},
      {false, {"1", "STATS", "LOGICALDRIVE"}, 3, 0, 0, ""},
      {false, {"1", "STATS"}, 0, 9, 0, ""},
      {false, {"1", "BOGUS"}, 3, 0, 0, ""},
      {false, {"1"}, 3, 0, 0, ""},
      {false, {"2", "EVENT"}, 6, 0, 0, ""},
      {true, {"1", "CACHE", "LOGICALDRIVE", "0"}, 2, 0, 0, ""},
      {true, {"1", "PPI", "clear"}, 3, 0, 0, ""},
      {true, {"1", "DEVICE", "clear"}, 3, 0, 0, ""},
      {true, {"1", "DEVICE", "clear", "0", "0"}, 0, 0, 13, ""},
      {true, {"1", "DEVICE", "clear", "ALL"}, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    GetLogs command;
    // Each line starts from a command that last read the device log.
    RunResult r;
    InfoLibrary& lib = c.vantle ? second : first;
    command.setKestlibObject(&lib);
    std::vector<std::string> words{"velkor", "GETLOGS"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    ::testing::internal::CaptureStdout();
    r.load = command.loadArguments(argv.data(), static_cast<int>(argv.size()), &lib);
    r.out = ::testing::internal::GetCapturedStdout();
    std::string line;
    for (const auto& w : c.words) line += w + " ";
    EXPECT_EQ(r.load, c.load) << line;
    EXPECT_EQ(r.out, c.out) << line;
    if (c.load == 0) {
      EXPECT_EQ(command.logType(), c.type) << line;
      EXPECT_EQ(command.clearKind(), c.kind) << line;
    }
  }
}

TEST_F(GetLogsTest, ReadsAndClears) {
  InfoLibrary lib(logTree(false));
  LogController& a = controllerOf(lib);
  struct Case {
    const char* name;
    std::vector<std::string> words;
    std::string log;
    int answer;
    const char* out;
  } cases[] = {
      {"event log as it is", {"1", "EVENT"}, "<Events><event/></Events>", 0,
       "<Events><event/></Events>\n"},
      {"UART text of its CDATA section", {"1", "UART"}, "<Log><![CDATA[line 1\nline 2]]></Log>", 0,
       "line 1\nline 2\n"},
      {"UART without CDATA", {"1", "UART"}, "plain text", 0, "plain text\n"},
      {"statistics announce the collection state", {"1", "STATS"}, "<Stats/>", 0,
       "Statistics data collection is currently DISABLED\n<Stats/>\n"},
      {"failed read prints nothing", {"1", "DEAD"}, "<Dead/>", Ret::kApiFailure, ""},
  };
  for (const Case& c : cases) {
    a.log = c.log;
    a.logAnswer = Ret(c.answer);
    GetLogs command;
    RunResult r = runCommand(command, lib, c.words);
    EXPECT_EQ(r.result, kResultLibraryFailure) << c.name;
    EXPECT_EQ(returnCodes.GetReturnCode(), c.answer) << c.name;
    EXPECT_EQ(r.out, c.out) << c.name;
  }
  a.logAnswer = Ret(0);

  GetLogs eventClear;
  EXPECT_EQ(runCommand(eventClear, lib, {"1", "EVENT", "clear"}).result, kResultLibraryFailure);
  GetLogs counterClear;
  runCommand(counterClear, lib, {"1", "DEVICE", "clear", "5", "0", "0"});
  GetLogs ppi;
  // The PPI word keeps the device log type of the line before.
  runCommand(ppi, lib, {"1", "PPI", "clear"});
  using Clear = LogController::Clear;
  EXPECT_EQ(a.clears, (std::vector<Clear>{{6, 0x7FFFFFFF, 0x7FFFFFFF, 0}, {0, 0, 0, 5}}));
  EXPECT_EQ(a.ppiClears, 1);

  // Logs of one logical drive or hardware type cannot be asked for through
  // the library: refused, never read as the controller's whole log.
  a.reads.clear();
  GetLogs hardware;
  RunResult r = runCommand(hardware, lib, {"1", "HARDWARE", "3"});
  EXPECT_EQ(r.result, kResultLibraryFailure);
  EXPECT_EQ(returnCodes.GetReturnCode(), Ret::kNotSupported);
  EXPECT_TRUE(a.reads.empty());

  GetLogs missing;
  r = runCommand(missing, lib, {"1", "CACHE", "LOGICALDRIVE", "4"});
  EXPECT_EQ(r.result, 2);
}

TEST_F(GetLogsTest, MonitorWrapperNamesTheFiles) {
  InfoLibrary lib(logTree(false));
  std::snprintf(logFilePath, sizeof logFilePath, "%s", "/var/log/");
  struct Case {
    int history;
    const char* tail;
  } cases[] = {
      {1,
       "\" textFilename=\"/var/log/Controller 1 Monitor_log.txt\" csvFilename=\"/var/log/Controller "
       "1 Monitor_log.csv\"/>\n\n"},
      {0, "\" filename=\"/var/log/Controller 1 Monitor_log.txt\"/>\n\n"},
  };
  for (const Case& c : cases) {
    lib.controller()->setFeature(featSmartHistoryLog, c.history);
    GetLogs command;
    RunResult r = runCommand(command, lib, {"1", "MONITOR"});
    EXPECT_EQ(r.out.rfind("<ControllerLog controllerID=\"0\" type=\"8\" time=\"", 0), 0u) << r.out;
    ASSERT_GE(r.out.size(), std::strlen(c.tail));
    EXPECT_EQ(r.out.substr(r.out.size() - std::strlen(c.tail)), c.tail);
  }
}

}  // namespace
}  // namespace velkor::cli::infotest
