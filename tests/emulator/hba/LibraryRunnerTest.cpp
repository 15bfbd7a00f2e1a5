// The emulated HBA library answers from its command table through the core
// runner: each request's status (started or not, controller known or not),
// the table's declared effects, the frame log of the machine's run and the
// fault plan's entries naming a controller by its library id.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <string>
#include <vector>

#include "emulator/hba/Command.h"
#include "emulator/hba/Family.h"
#include "emulator/hba/HbaLibrary.h"
#include "emulator/machine/EmulatedOs.h"
#include "tests/support/TempMachine.h"

namespace hba_runner_test {

void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

std::string machine() {
  nlohmann::json m;
  m["hba"]["versions"] = {{"it", "02.00.00.01"}, {"ir3", "00.08.00.00"}};
  m["controllers"] = nlohmann::json::array(
      {{{"family", "hba"}, {"libId", 3}, {"pci", "0000:82:00.0"}},
       {{"family", "hba"}, {"libId", 4}},
       {{"family", "hba"}, {"variant", "ir3"}, {"libId", 7}}});
  m["faults"] = nlohmann::json::array(
      {{{"family", "hba"}, {"controller", {{"libId", 4}}}, {"command", "it:1/0"},
        {"status", 33077}, {"count", "always"}}});
  return m.dump();
}

class LibraryRunner : public ::testing::Test {
 protected:
  LibraryRunner() : machine_(machine()), guard_(machine_.directory()) {}
  uint32_t send(bool it, uint8_t type, uint8_t cmd, uint32_t ctrl) {
    uint8_t request[40] = {};
    request[0] = type;
    request[1] = cmd;
    put32(request + 4, ctrl);
    put32(request + 28, sizeof buffer_);
    const uint64_t address = reinterpret_cast<uintptr_t>(buffer_);
    std::memcpy(request + 32, &address, 8);
    return it ? emulatedHbaLibraryIT(request) : emulatedHbaLibraryIR3(request);
  }
  const emulator::hba::LibraryRunner& runner() {
    return *emulator::hba::runnerOf(guard_.os().machine());
  }
  uint8_t buffer_[4096] = {};
  testsupport::TempMachine machine_;
  testsupport::EmulatedOsGuard guard_;
};

TEST_F(LibraryRunner, EachRequestEndsWithItsStatus) {
  struct Case {
    const char* what;
    bool it;
    uint8_t type, cmd;
    uint32_t ctrl, status;
  } cases[] = {
      {"information before the start", true, 1, 0, 3, 0x8001},
      {"a type past 8", true, 9, 0, 3, 0x800E},
      {"start", true, 0, 0, 0, 0},
      {"version", true, 0, 12, 0, 0},
      {"controller list", true, 0, 3, 0, 0},
      {"PCI information", true, 1, 11, 3, 0},
      {"information", true, 1, 0, 3, 0},
      {"information, planned fault by library id", true, 1, 0, 4, 33077},
      {"PCI information of the same controller", true, 1, 11, 4, 0},
      {"an unknown controller", true, 1, 11, 9, 0x800a},
      {"an IR3 controller through the IT library", true, 1, 11, 7, 0x800a},
      {"an unknown request", true, 2, 5, 3, 0x8003},
      {"an unknown request, unknown controller", true, 2, 5, 9, 0x800a},
      {"IR3 not started", false, 1, 0, 7, 0x8001},
      {"IR3 start", false, 0, 0, 0, 0},
      {"IR3 information", false, 1, 0, 7, 0},
      {"leave", true, 0, 9, 0, 0},
      {"information after leaving", true, 1, 0, 3, 0x8001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(send(c.it, c.type, c.cmd, c.ctrl), c.status);
  }
  // Every request but the type past 8 went through the runner, logged in order.
  const auto& log = runner().log();
  ASSERT_EQ(log.size(), std::size(cases) - 1);
  EXPECT_EQ(log[0].variant, "it");
  EXPECT_EQ(log[0].status, 0x8001u);
  EXPECT_EQ(log.back().type, 1);
  EXPECT_EQ(log.back().ctrlId, 3u);
}

TEST(LibraryTable, OnlyStartingAndLeavingChangeTheSession) {
  for (const emulator::hba::Row& row : emulator::hba::commandTable().rows()) {
    SCOPED_TRACE(row.name);
    const bool session = row.key.depth == 3 && row.key.levels[0] == 0 &&
                         (row.key.levels[1] == 0 || row.key.levels[1] == 9);
    EXPECT_EQ(row.effect.readsOnly(), !session);
    if (session) EXPECT_TRUE(row.effect.mayChange(emulator::core::Part::Session));
  }
}

}  // namespace hba_runner_test
