// The command runner on a small family of its own: lookup (exact, by
// wildcard, unknown), counting, the planned faults, changes inside the
// machine's transaction, bounded write-back and the bounded frame log.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

#include "emulator/core/CommandTable.h"
#include "emulator/core/Runner.h"
#include "emulator/machine/Counters.h"
#include "emulator/machine/Family.h"
#include "emulator/machine/Machine.h"
#include "tests/support/TempMachine.h"

namespace {

using emulator::Machine;
using emulator::core::Effect;
using emulator::core::Key;
using emulator::core::Part;
using emulator::core::Reply;
using nlohmann::json;

struct ToyCommand {
  Machine& m;
  size_t index;
  std::vector<uint8_t> answer;
};

struct ToyFrame {
  int serial = 0;
  uint8_t status = 0;
};

void hAnswer(ToyCommand& c, Reply& r) { r.data = c.answer; }
void hOther(ToyCommand&, Reply& r) { r.data = {0xEE}; }
void hStore(ToyCommand& c, Reply&) {
  c.m.mutableDescription()["controllers"][c.index]["stored"] = true;
}
void hThrow(ToyCommand&, Reply& r) {
  r.data = {1, 2, 3};
  throw std::runtime_error("cannot read the description");
}
// Declared as a read, but tries to change the description.
void hSneakyRead(ToyCommand& c, Reply&) {
  c.m.mutableDescription()["controllers"][c.index]["stored"] = true;
}

const emulator::core::CommandTable<ToyCommand>& toyTable() {
  static const emulator::core::CommandTable<ToyCommand> table({
      {{1, 0x10}, "answer", Effect::reads(), hAnswer},
      {{1, emulator::core::kAny}, "any other code", Effect::reads(), hOther},
      {{2, 0x20}, "store", Effect::changes({Part::Settings}), hStore},
      {{2, 0x21}, "throw", Effect::reads(), hThrow},
      {{2, 0x22}, "sneaky read", Effect::reads(), hSneakyRead},
  });
  return table;
}

emulator::core::FamilySpec toySpec() {
  emulator::core::FamilySpec spec;
  spec.family = "toy";
  spec.invalidCommand = 0x41;
  spec.unreadable = 0x42;
  spec.statusMask = 0xFF;
  spec.countName = [](const Key& k) { return std::to_string(k.levels[0] * 0x100 + k.levels[1]); };
  spec.refusable = [](const Key& k) { return k.levels[0] == 1; };
  return spec;
}

using ToyRunner = emulator::core::Runner<ToyCommand, ToyFrame>;

// The family only lets the machine load controllers of "family": "toy".
class ToyFamily : public emulator::Family {
 public:
  void populate(Machine&, emulator::Vfs&) override {}
};

class Runner : public ::testing::Test {
 protected:
  void load(const std::string& description) {
    dir_ = std::make_unique<testsupport::TempMachine>(description);
    m_ = std::make_unique<Machine>(
        dir_->directory(),
        emulator::FamilyList{{"toy", [] { return std::make_unique<ToyFamily>(); }}});
  }
  // Runs `key` for controller 0 with a buffer of `room` bytes.
  emulator::core::Outcome run(ToyRunner& runner, Key key, size_t room = 16, int serial = 0) {
    buffer_.assign(room + 4, 0xCC);  // four guard bytes past the buffer
    ToyCommand command{*m_, 0, {1, 2, 3, 4, 5, 6, 7, 8}};
    emulator::core::Outputs out;
    out.data = std::span<uint8_t>(buffer_.data(), room);
    ToyFrame frame;
    frame.serial = serial;
    return runner.run(*m_, 0, key, command, out, frame);
  }
  uint64_t counted(const std::string& name) { return m_->counters().opcodeCount("toy", name); }

  std::unique_ptr<testsupport::TempMachine> dir_;
  std::unique_ptr<Machine> m_;
  std::vector<uint8_t> buffer_;
};

TEST(CommandTable, FindsExactRowsThenWildcardsAndNothingElse) {
  const auto& table = toyTable();
  ASSERT_NE(table.find({1, 0x10}), nullptr);
  EXPECT_STREQ(table.find({1, 0x10})->name, "answer");
  EXPECT_STREQ(table.find({1, 0x99})->name, "any other code");
  EXPECT_EQ(table.find({2, 0x99}), nullptr);
  EXPECT_EQ(table.find({3}), nullptr);
  EXPECT_EQ(table.find({}), nullptr);
}

TEST(CommandTable, RefusesTwoRowsForOneKey) {
  using Table = emulator::core::CommandTable<ToyCommand>;
  EXPECT_THROW(Table({{{1, 2}, "a", Effect::reads(), hAnswer}, {{1, 2}, "b", Effect::reads(), hOther}}),
               std::logic_error);
  EXPECT_THROW(Table({{{1, 2}, "no handler", Effect::reads(), nullptr}}), std::logic_error);
}

TEST(Effect, NamesWhatItChanges) {
  EXPECT_EQ(Effect::reads().text(), "reads");
  EXPECT_EQ(Effect::changes({Part::Drives, Part::Configuration}).text(),
            "changes configuration, drives");
  EXPECT_TRUE(Effect::changes({Part::Drives, Part::Log}).covers(Effect::changes({Part::Log})));
  EXPECT_FALSE(Effect::changes({Part::Log}).covers(Effect::changes({Part::Drives})));
  EXPECT_TRUE(Effect::reads().covers(Effect::reads()));
}

TEST_F(Runner, CountsEveryCommandAnsweredUnderItsName) {
  load(R"({"controllers": [{"family": "toy"}]})");
  ToyRunner runner(toyTable(), toySpec());
  EXPECT_EQ(run(runner, {1, 0x10}).status, 0u);
  EXPECT_EQ(run(runner, {1, 0x10}).status, 0u);
  auto unknown = run(runner, {3, 0x30});
  EXPECT_EQ(unknown.status, 0x41u) << "the family's invalid-command status";
  EXPECT_EQ(unknown.rowName, nullptr);
  EXPECT_EQ(counted("272"), 2u);  // 0x110
  EXPECT_EQ(counted("816"), 1u);  // 0x330: unknown keys are counted too
  EXPECT_EQ(m_->counters().total("toy"), 3u);
}

TEST_F(Runner, WritesBackNoMoreThanTheBufferHolds) {
  load(R"({"controllers": [{"family": "toy"}]})");
  ToyRunner runner(toyTable(), toySpec());
  auto done = run(runner, {1, 0x10}, 3);
  EXPECT_EQ(done.dataCopied, 3u);
  EXPECT_EQ(buffer_, (std::vector<uint8_t>{1, 2, 3, 0xCC, 0xCC, 0xCC, 0xCC}));
  done = run(runner, {1, 0x10}, 0);
  EXPECT_EQ(done.dataCopied, 0u);
}

TEST_F(Runner, AHandlerThatCannotReadGetsTheFamilysStatusAndNoData) {
  load(R"({"controllers": [{"family": "toy"}]})");
  ToyRunner runner(toyTable(), toySpec());
  auto done = run(runner, {2, 0x21});
  EXPECT_EQ(done.status, 0x42u);
  EXPECT_EQ(done.dataCopied, 0u);
  EXPECT_EQ(buffer_[0], 0xCC);
}

TEST_F(Runner, ChangingRowsRunInsideTheTransactionAndReadsOutsideIt) {
  load(R"({"controllers": [{"family": "toy"}]})");
  ToyRunner runner(toyTable(), toySpec());
  // Outside a node's call a read that tries to change the description fails.
  EXPECT_EQ(run(runner, {2, 0x22}).status, 0x42u);
  EXPECT_FALSE(json::parse(dir_->description())["controllers"][0].contains("stored"));
  EXPECT_EQ(run(runner, {2, 0x20}).status, 0u);
  EXPECT_TRUE(json::parse(dir_->description())["controllers"][0].value("stored", false))
      << "the change was saved by the transaction";
}

TEST_F(Runner, AppliesThePlannedFaults) {
  struct Case {
    const char* what;
    const char* description;
    std::vector<uint32_t> statuses;  // of successive runs of {1, 0x10}
    std::vector<size_t> copied;
  };
  const Case cases[] = {
      {"faults: a status, once",
       R"({"faults": [{"family": "toy", "opcode": "0x110", "status": 7}],
           "controllers": [{"family": "toy"}]})",
       {7, 0},
       {0, 8}},
      {"faults: a truncated answer, twice",
       R"({"faults": [{"family": "toy", "opcode": 272, "truncate": 2, "count": 2}],
           "controllers": [{"family": "toy"}]})",
       {0, 0, 0},
       {2, 2, 8}},
      {"statuses: every time",
       R"({"controllers": [{"family": "toy", "statuses": {"272": 9}}]})",
       {9, 9},
       {0, 0}},
      {"failFrom: from the 2nd",
       R"({"controllers": [{"family": "toy", "failFrom": [{"opcode": "0x110", "from": 2, "status": 12}]}]})",
       {0, 12, 12},
       {8, 0, 0}},
      {"failFrom: malformed",
       R"({"controllers": [{"family": "toy", "failFrom": [{"opcode": "0x110"}]}]})",
       {0x42},
       {0}},
  };
  for (const Case& c : cases) {
    load(c.description);
    ToyRunner runner(toyTable(), toySpec());
    for (size_t i = 0; i < c.statuses.size(); ++i) {
      auto done = run(runner, {1, 0x10});
      EXPECT_EQ(done.status, c.statuses[i]) << c.what << ", run " << i + 1;
      EXPECT_EQ(done.dataCopied, c.copied[i]) << c.what << ", run " << i + 1;
    }
    EXPECT_EQ(counted("272"), c.statuses.size()) << c.what << ": a faulted command still counts";
  }
}

// Each old form of a planned fault and the entry it upgrades to, written in
// the plan's own form, answer the same commands the same way.
TEST_F(Runner, EachOldFaultFormAnswersAsItsEntryInThePlansOwnForm) {
  struct Case {
    const char* what;
    const char* oldForm;
    const char* newForm;
  };
  const Case cases[] = {
      {"faults: a status over the answer, once",
       R"({"faults": [{"family": "toy", "opcode": "0x110", "status": 7}], "controllers": [{"family": "toy"}]})",
       R"({"faults": [{"family": "toy", "command": "0x110", "status": 7, "level": "answer"}], "controllers": [{"family": "toy"}]})"},
      {"faults: a truncated answer, twice",
       R"({"faults": [{"family": "toy", "opcode": 272, "truncate": 2, "count": 2}], "controllers": [{"family": "toy"}]})",
       R"({"faults": [{"family": "toy", "command": 272, "truncate": 2, "count": 2}], "controllers": [{"family": "toy"}]})"},
      {"statuses: in place of the command, every time",
       R"({"controllers": [{"family": "toy", "statuses": {"272": 9}}]})",
       R"({"faults": [{"family": "toy", "controller": 0, "command": "272", "status": 9, "level": "command", "count": "always"}],
           "controllers": [{"family": "toy"}]})"},
      {"failFrom: in place of the command from the 2nd",
       R"({"controllers": [{"family": "toy", "failFrom": [{"opcode": "0x110", "from": 2, "status": 12}]}]})",
       R"({"faults": [{"family": "toy", "controller": 0, "command": "0x110", "from": 2, "status": 12, "level": "command", "count": "always"}],
           "controllers": [{"family": "toy"}]})"},
  };
  struct Seen {
    std::vector<uint32_t> statuses;
    std::vector<size_t> copied;
    std::vector<std::vector<uint8_t>> buffers;
    uint64_t counted = 0;
  };
  auto answers = [&](const char* description) {
    load(description);
    ToyRunner runner(toyTable(), toySpec());
    Seen seen;
    for (int i = 0; i < 4; ++i) {
      auto done = run(runner, {1, 0x10});
      seen.statuses.push_back(done.status);
      seen.copied.push_back(done.dataCopied);
      seen.buffers.push_back(buffer_);
    }
    seen.counted = counted("272");
    return seen;
  };
  for (const Case& c : cases) {
    Seen before = answers(c.oldForm);
    Seen after = answers(c.newForm);
    EXPECT_EQ(before.statuses, after.statuses) << c.what;
    EXPECT_EQ(before.copied, after.copied) << c.what;
    EXPECT_EQ(before.buffers, after.buffers) << c.what;
    EXPECT_EQ(before.counted, after.counted) << c.what;
    EXPECT_TRUE(before.statuses != std::vector<uint32_t>(4, 0u) ||
                before.copied != std::vector<size_t>(4, 8u))
        << c.what << ": the fault fired";
  }
}

TEST_F(Runner, AppliesThePlansOwnEntries) {
  struct Case {
    const char* what;
    const char* faults;  // the "faults" list
    std::vector<uint32_t> statuses;  // of successive runs of {1, 0x10} to controller 0
    std::vector<int> errors;
    std::vector<size_t> copied;
    uint64_t counted;
  };
  const Case cases[] = {
      {"an errno on the ioctl, from the 2nd, twice",
       R"([{"family": "toy", "command": "0x110", "errno": "EIO", "from": 2, "count": 2}])",
       {0, 0, 0, 0}, {0, EIO, EIO, 0}, {8, 0, 0, 8}, 2},
      {"an entry for another controller",
       R"([{"family": "toy", "controller": 1, "command": "0x110", "errno": "EIO"}])",
       {0, 0}, {0, 0}, {8, 8}, 2},
      {"another command",
       R"([{"family": "toy", "command": "0x111", "status": 5, "level": "command"}])",
       {0, 0}, {0, 0}, {8, 8}, 2},
      {"the first entry that fires wins; the others still count",
       R"([{"family": "toy", "command": 272, "status": 5, "level": "command", "count": 1},
           {"family": "toy", "command": 272, "status": 6, "level": "command", "from": 2}])",
       {5, 6, 0}, {0, 0, 0}, {0, 0, 8}, 3},
  };
  for (const Case& c : cases) {
    load(std::string(R"({"controllers": [{"family": "toy"}], "faults": )") + c.faults + "}");
    ToyRunner runner(toyTable(), toySpec());
    for (size_t i = 0; i < c.statuses.size(); ++i) {
      auto done = run(runner, {1, 0x10});
      EXPECT_EQ(done.status, c.statuses[i]) << c.what << ", run " << i + 1;
      EXPECT_EQ(done.error, c.errors[i]) << c.what << ", run " << i + 1;
      EXPECT_EQ(done.dataCopied, c.copied[i]) << c.what << ", run " << i + 1;
    }
    EXPECT_EQ(counted("272"), c.counted) << c.what << ": a failed ioctl is not counted";
  }
}

TEST_F(Runner, AWordOverrideReplacesOneWordOfTheAnswerOnly) {
  load(R"({"controllers": [{"family": "toy"}], "faults": [
      {"family": "toy", "command": 272, "word": {"offset": 2, "value": 305419896}},
      {"family": "toy", "command": 272, "word": {"offset": 5, "value": 1}, "from": 2}]})");
  ToyRunner runner(toyTable(), toySpec());
  run(runner, {1, 0x10});
  EXPECT_EQ(std::vector<uint8_t>(buffer_.begin(), buffer_.begin() + 8),
            (std::vector<uint8_t>{1, 2, 0x78, 0x56, 0x34, 0x12, 7, 8}));
  // The second entry's word would end past the 8-byte answer: nothing changes.
  run(runner, {1, 0x10});
  EXPECT_EQ(std::vector<uint8_t>(buffer_.begin(), buffer_.begin() + 8),
            (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(Runner, ThePlansOwnEntriesAreCheckedWhenTheMachineLoads) {
  const char* bad[] = {
      R"({"family": "toy", "command": 272})",
      R"({"family": "toy", "command": 272, "status": 1, "errno": "EIO"})",
      R"({"family": "toy", "command": 272, "status": 1, "level": "driver"})",
      R"({"family": "toy", "command": 272, "errno": "EWHAT"})",
      R"({"family": "toy", "command": 272, "truncate": 1, "count": 0})",
      R"({"family": "toy", "command": 272, "truncate": 1, "from": 0})",
      R"({"family": "toy", "command": 272, "word": {"offset": 1}})",
      R"({"family": "toy", "command": 272, "truncate": 1, "cuont": 2})",
      R"({"command": 272, "truncate": 1})",
  };
  for (const char* entry : bad) {
    testsupport::TempMachine dir(std::string(R"({"controllers": [{"family": "toy"}], "faults": [)") +
                                 entry + "]}");
    try {
      Machine m(dir.directory(),
                emulator::FamilyList{{"toy", [] { return std::make_unique<ToyFamily>(); }}});
      ADD_FAILURE() << entry << " loaded";
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("\"faults\"[0]: "), std::string::npos) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
}

TEST_F(Runner, TheFailFromCountIsTheMachinesRunState) {
  const char* description =
      R"({"controllers": [{"family": "toy", "failFrom": [{"opcode": "0x110", "from": 2, "status": 12}]}]})";
  load(description);
  ToyRunner first(toyTable(), toySpec());
  EXPECT_EQ(run(first, {1, 0x10}).status, 0u);
  EXPECT_EQ(run(first, {1, 0x10}).status, 12u);
  // Another machine (another run) counts from the start.
  load(description);
  ToyRunner second(toyTable(), toySpec());
  EXPECT_EQ(run(second, {1, 0x10}).status, 0u);
}

TEST_F(Runner, TheFrameLogKeepsTheLastFramesWithTheirStatus) {
  load(R"({"controllers": [{"family": "toy"}]})");
  ToyRunner runner(toyTable(), toySpec(), 3);
  for (int i = 1; i <= 5; ++i) run(runner, i == 5 ? Key{3} : Key{1, 0x10}, 16, i);
  ASSERT_EQ(runner.log().size(), 3u);
  EXPECT_EQ(runner.log().capacity(), 3u);
  EXPECT_EQ(runner.log().front().serial, 3);
  EXPECT_EQ(runner.log().back().serial, 5);
  EXPECT_EQ(runner.log().back().status, 0x41);
  runner.clearLog();
  EXPECT_TRUE(runner.log().empty());
}

}  // namespace
