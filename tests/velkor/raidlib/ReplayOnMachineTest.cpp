// A replay by velkor's own library object on an emulated machine: the replay
// log lands in the machine's directory and carries its clock.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Golden.h"
#include "tests/support/TempMachine.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/XMLWriter.h"
#include "velkor/raidlib/VelkLib.h"

namespace {

// The saved form of a tree with one controller, as the model writes it.
std::string oneControllerSaved() {
  VelkSystem tree;
  auto* adapter = new Adapter();
  adapter->getAddr2().setAdapterID(0);
  tree.addChild(adapter);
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

TEST(ReplayOnMachine, LogLinesWithTheMachinesClock) {
  testsupport::TempMachine machine(R"({"clock": {"start": "2026-01-15T09:30:00Z"}, "pid": 4242,
                                       "controllers": []})");
  std::string saved = oneControllerSaved();
  std::string zero = [] {
    VelkSystem empty;
    char* text = nullptr;
    XMLWriter writer(&text);
    writer.writeUserConfigTree(&empty);
    return std::string(text ? text : "");
  }();
  testsupport::EmulatedOsGuard guard(machine.directory());
  VelkLib lib;
  char log[] = "/tmp/replay.log";
  char* p = saved.data();
  // The machine has no controller: the counts differ.
  EXPECT_EQ(
      lib.playConfig(&p, static_cast<long>(saved.size()), FORCE_NONE, log, false).GetReturnCode(),
      -1);
  EXPECT_EQ(lib.getParsedSystem()->getNumAdapters(), 1u);
  // Forced, nothing of the saved controller can be matched: some steps failed.
  EXPECT_EQ(
      lib.playConfig(&p, static_cast<long>(saved.size()), FORCE_ALL, log, false).GetReturnCode(),
      -9);
  // No text at all.
  EXPECT_EQ(lib.playConfig(nullptr, 0, FORCE_NONE, log, false).GetReturnCode(), -2);
  // Nothing saved and nothing present: nothing to apply.
  char* q = zero.data();
  EXPECT_EQ(
      lib.playConfig(&q, static_cast<long>(zero.size()), FORCE_NONE, log, false).GetReturnCode(),
      0);
  EXPECT_GOLDEN(machine.hostFile("/tmp/replay.log"), "velkor/replay/replay_log.txt");
}

}  // namespace
