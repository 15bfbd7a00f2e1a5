// Resets the front end's process-wide state around each test and offers a
// scripted parser and scripted processors.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/support/FakeOs.h"
#include "tests/tolmar/cli/FakeControllers.h"
#include "tolmar/cli/CmdObject.h"
#include "tolmar/cli/CmdToolManager.h"
#include "tolmar/cli/FrontEndState.h"
#include "tolmar/cli/HelpCp.h"
#include "tolmar/cli/MWCliRootCp.h"
#include "tolmar/cli/Registry.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/infra/CtPrint.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/OutputFlags.h"
#include "tolmar/infra/Writers.h"

namespace tolmar::testing {

// A sub-processor whose behaviour the test sets.
class ScriptedProcessor : public MWCliRootCp {
 public:
  using Script = std::function<int32_t(ScriptedProcessor&, CpController*, CmdObject*)>;
  explicit ScriptedProcessor(uint16_t kind) : MWCliRootCp(kind) {}
  static Script& script() {
    static Script s;
    return s;
  }
  static std::unique_ptr<CommandProcessor> create(uint16_t kind) {
    return std::make_unique<ScriptedProcessor>(kind);
  }
  int32_t process(CpController* controller, CmdObject* command) override {
    return script() ? script()(*this, controller, command) : 0;
  }
  // Runs the processor still wants; complete at 0.
  static int& passesLeft() {
    static int n = 0;
    return n;
  }
  bool isComplete() override { return passesLeft() == 0; }
  using MWCliRootCp::shared;
};

// Fills the command object for a line as the grammar would.
struct ScriptedLine {
  std::function<void(CmdObject&)> fill;
  bool newSyntax = true;
  bool accepted = true;
};

class FrontEndTest : public ::testing::Test {
 protected:
  static constexpr uint16_t kShow = 131;
  static constexpr uint16_t kCtrlInfo = 12;

  void SetUp() override { resetAll(); }
  void TearDown() override {
    resetAll();
    setControllerAccess(nullptr);
  }

  static void resetAll() {
    // The front end logs as it goes; the tests keep the log off.
    DebugLog::shutdown();
    debugLogSettings() = DebugLogSettings();
    debugLogSettings().level = 0;
    frontEndState() = FrontEndState();
    oem3Wording = false;
    outputFlags() = OutputFlags();
    OutputState& s = outputState();
    closeOutputFile();
    s.outputText.clear();
    s.jsonText.clear();
    s.outputLines = s.outputPageLength = 0;
    s.outputToFile = false;
    s.outputFileName.clear();
    s.controllerReplyCount = s.controllerRepliesLeft = 0;
    s.jsonDocumentOpen = false;
    CtPrint& p = CtPrint::getInstance();
    p.setDest(CtPrint::kScreen);
    p.setPaging(0);
    p.setFileName("");
    CpRegistry::getInstance().clear();
    CpSubRegistry::getInstance().clear();
    processorSets() = ProcessorSets();
    commandOutputState() = CommandOutputState();
    ScriptedProcessor::script() = nullptr;
    ScriptedProcessor::passesLeft() = 0;
    setLineParser(nullptr);
  }

  FakeControllerAccess& machine(std::vector<FakeController> controllers) {
    auto access = std::make_unique<FakeControllerAccess>(std::move(controllers));
    FakeControllerAccess* raw = access.get();
    setControllerAccess(std::move(access));
    return *raw;
  }

  // Registers the root processor, help, and the scripted processor under id.
  static void registerProcessors(uint16_t scriptedId = kCtrlInfo,
                                 std::initializer_list<uint16_t> kinds = {7, 15}) {
    static std::vector<uint16_t> accepted;
    accepted = kinds;
    for (uint16_t verb : MWCliRootCp::getCpidList()) {
      CpRegistry::getInstance().add(verb, &MWCliRootCp::create);
    }
    CpSubRegistry::getInstance().add(1, &HelpCp::create);
    CpSubRegistry::getInstance().add(scriptedId, [](uint16_t kind) {
      for (uint16_t k : accepted) {
        if (k == kind) return ScriptedProcessor::create(kind);
      }
      return std::unique_ptr<CommandProcessor>();
    });
  }

  static void parseAs(ScriptedLine line) {
    setLineParser([line](const std::string&, CmdObject* command) {
      ParsedLine parsed;
      parsed.accepted = line.accepted;
      if (!line.accepted) return parsed;
      if (line.newSyntax) command->setNewSyntax(1);
      if (line.fill) line.fill(*command);
      for (int i = 0; i < KeyValueListRef(command->getKeyValueList()).getCount(); ++i) {
        KeyValue* kv = KeyValueListRef(command->getKeyValueList()).at(i);
        parsed.tokens.emplace_back(kv->getKey(), kv->getValue());
      }
      return parsed;
    });
  }

  // The command /cN... show with the given controller values.
  static std::function<void(CmdObject&)> controllerCommand(std::vector<std::string> numbers,
                                                           uint16_t verb = kShow,
                                                           uint16_t id = kCtrlInfo,
                                                           bool json = false) {
    return [=](CmdObject& c) {
      for (const std::string& n : numbers) c.addOption(541, n);
      c.setObjectType(1);
      c.setVerb(verb);
      c.setCommandId(id);
      if (json) c.setOutputFormat(1);
    };
  }

  // Runs a line and returns what reached standard output.
  static std::string runLine(int32_t* status, const std::string& line = "line") {
    ::testing::internal::CaptureStdout();
    *status = CmdToolManager::getInstance().run(line);
    finishJsonDocument();
    return ::testing::internal::GetCapturedStdout();
  }

  testsupport::ScopedFakeOs os_{{.startSeconds = 1797506110,  // a Thursday in December 2026
                                 .startMicros = 123456,
                                 .fixedHost = true,
                                 .recordLocks = false}};
};

}  // namespace tolmar::testing
