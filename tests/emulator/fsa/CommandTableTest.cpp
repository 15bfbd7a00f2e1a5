// The first family's command table: every row is reached through the node
// by a frame of its key, answered, counted under its name, and changes
// nothing beyond its declared effect (these rows only read).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

#include "emulator/fsa/Command.h"
#include "emulator/machine/Counters.h"
#include "emulator/machine/Machine.h"
#include "tests/emulator/fsa/FsaDriver.h"

namespace fsa_table_test {

using emulator::core::kAny;
using emulator::fsa::kDriverCall;
using emulator::fsa::kMalformed;

constexpr uint32_t kUnknown = 9999;  // a code no exact row answers

class CommandTable : public fsa_test::FsaAdapter {
 protected:
  void SetUp() override { openFixture(); }

  // Sends the frame of `key`; returns the name it was counted under.
  std::string sendRow(int fd, const emulator::core::Key& key) {
    auto level = [&](size_t i) { return key.levels[i] == kAny ? kUnknown : key.levels[i]; };
    platform::Os& os = platform::os();
    if (key.levels[0] == kDriverCall) {
      std::vector<uint8_t> buffer(208, 0);
      if (key.levels[1] == 0x420D8) {
        os.ioctl(fd, key.levels[1], reinterpret_cast<void*>(uintptr_t{77}));
      } else {
        os.ioctl(fd, key.levels[1], buffer.data());
      }
      char name[32];
      std::snprintf(name, sizeof name, "ioctl 0x%X", key.levels[1]);
      return name;
    }
    std::vector<uint8_t> f;
    if (key.levels[0] == kMalformed) {
      f = fsa_test::fib(703, 4);
      f[6] = 0;
    } else if (key.depth == 1) {
      f = fsa_test::fib(static_cast<uint16_t>(level(0)), 4);
    } else if (key.levels[1] == 2) {
      f = fsa_test::containerCommand(level(2));
    } else if (key.levels[1] == 3) {
      f = fsa_test::deviceCommand(level(2), 156);
    } else {
      f = fsa_test::fib(500, 480);
      fsa_test::putLe(&f[32], level(1), 4);
    }
    EXPECT_EQ(send(fd, f), 0);
    emulator::core::Key sent = key;
    for (size_t i = 0; i < sent.depth; ++i) sent.levels[i] = level(i);
    return emulator::fsa::countName(sent);
  }
};

TEST_F(CommandTable, EveryRowAnswersAndChangesNothingItDoesNotDeclare) {
  const int fd = openNode(0);
  const nlohmann::json before = nlohmann::json::parse(machine_->description());
  std::set<std::string> names;
  for (const emulator::fsa::Row& row : emulator::fsa::commandTable().rows()) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(row.effect.readsOnly()) << "a changing row needs a sample of its change";
    const std::string name = sendRow(fd, row.key);
    EXPECT_GE(machine().counters().opcodeCount("fsa", name), 1u) << name;
    EXPECT_TRUE(names.insert(name).second) << "two rows counted as " << name;
    EXPECT_EQ(nlohmann::json::parse(machine_->description()), before);
    EXPECT_EQ(machine().description(), before);
  }
  EXPECT_EQ(runner().log().size(), emulator::fsa::commandTable().rows().size())
      << "every frame is in the frame log";
}

TEST_F(CommandTable, TheFrameLogKeepsTheFibAsReceived) {
  const int fd = openNode(0);
  runner().clearLog();
  std::vector<uint8_t> f = fsa_test::containerCommand(73);
  const std::vector<uint8_t> sent = f;
  ASSERT_EQ(send(fd, f), 0);
  ASSERT_EQ(runner().log().size(), 1u);
  EXPECT_EQ(runner().log().back().bytes, sent);
  EXPECT_EQ(runner().log().back().request, 0x42008u);
  EXPECT_EQ(runner().log().back().node, 0u);
}

}  // namespace fsa_table_test
