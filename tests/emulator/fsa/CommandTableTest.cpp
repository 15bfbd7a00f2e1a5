// The first family's command table: every row is reached through the node
// by a frame of its key, answered, counted under its name, and what it
// changed in the description is within its declared effect (a read changes
// nothing; each changing row's sample reaches its change).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <map>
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

// The part of the state each adapter field belongs to.
const std::map<std::string, emulator::core::Part> kPartOf = {
    {"logicalDrives", emulator::core::Part::Configuration},
    {"drives", emulator::core::Part::Drives},
    {"paused", emulator::core::Part::Settings},
    {"controllerCachePolicy", emulator::core::Part::Settings},
    {"alarm", emulator::core::Part::Settings},
    {"tasks", emulator::core::Part::Tasks},
    {"phys", emulator::core::Part::Settings},
    {"configAge", emulator::core::Part::Configuration},
    {"flash", emulator::core::Part::Settings},
    {"maintenance", emulator::core::Part::Settings},
    {"dynamicProperties", emulator::core::Part::Settings},
};

// Container commands sent with parameters or a payload that reach their change.
struct Sample {
  uint32_t p1, p2;
  const char* payload;
};
const std::map<uint32_t, Sample> kSamples = {
    {131, {1, 0, "renamed"}}, {106, {0, 5, ""}}, {238, {0, 3, ""}},
    {191, {1, 0, "\x02"}}, {192, {1, 0, "\x01"}},
    {17, {0, 0, ""}}, {41, {0x80000000, 5, ""}}, {42, {0x80000000, 6, ""}},
};
// Creation requests, whose payloads are records: each names free numbers
// and drives 1 to 3 of the fixture (slices 1 to 3; bus 0, targets 0 to 2).
std::vector<uint8_t> creationSample(uint32_t code) {
  std::vector<uint8_t> r(1068, 0);
  auto u32 = [&](size_t at, uint32_t v) { fsa_test::putLe(&r[at], v, 4); };
  switch (code) {
    case 124:  // a stripe of slices 1 and 2, old form
      u32(0, 3), u32(4, 5), u32(8, 1000), u32(12, 128), u32(32, 2), u32(40, 1), u32(48, 2);
      break;
    case 179:  // a mirror of slices 1 and 2
      u32(0, 2), u32(4, 6), u32(8, 1000), u32(32, 1), u32(40, 2);
      break;
    case 221:  // a RAID 5 of slices 1 to 3
      u32(0, 4), u32(4, 7), u32(8, 2000), u32(12, 128), u32(36, 3), u32(40, 1), u32(48, 2), u32(56, 3);
      break;
    case 264:  // delete the container of unique id 0xA00001
      u32(0, 1), u32(4, 0xA00001), r[1028] = 2;
      break;
    case 237:  // a RAID 0 logical drive of targets 0 and 1
      r[0] = 1, r[8] = 2, u32(12, 8), fsa_test::putLe(&r[30], 2, 2), u32(32, 4096), u32(64, 0), u32(76, 1);
      break;
    default: return {};
  }
  r.resize(code == 221 ? 1068 : code == 264 ? 1284 : 432);
  return r;
}

// Device commands that change a drive: a secure-erase task and a password
// set, both on drive 1 (handle 0). Payload words from data byte 20.
std::vector<uint8_t> deviceSample(uint32_t control) {
  std::vector<uint8_t> p(56, 0);
  if (control == 48) {
    p[0] = 9;
  } else if (control == 52) {
    p[0] = 12;
    p[23] = 'p';
    p[24] = 'w';
  } else {
    return {};
  }
  return p;
}

// AIF requests: the task each changing request acts on (running 9 and 10, suspended 11).
const std::map<uint32_t, uint32_t> kTaskSamples = {
    {104, 9}, {105, 10}, {106, 11}, {109, 10}, {110, 11},
};

class CommandTable : public fsa_test::FsaAdapter {
 protected:
  void SetUp() override { openFixture(); }
  // Frames a row's sample needed before its own (the flash's begin and write).
  size_t extraFrames_ = 0;

  // Sends the frame of `key`; returns the name it was counted under.
  std::string sendRow(int fd, const emulator::core::Key& key) {
    auto level = [&](size_t i) { return key.levels[i] == kAny ? kUnknown : key.levels[i]; };
    platform::Os& os = platform::os();
    if (key.levels[0] == kDriverCall) {
      std::vector<uint8_t> buffer(208, 0);
      std::vector<uint8_t> event(512, 0);
      if (key.levels[1] == 0x420D4) {
        fsa_test::putLe(&buffer[8], reinterpret_cast<uintptr_t>(event.data()), 8);
      }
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
    } else if (key.levels[0] == 700) {
      f = fsa_test::fib(700, 72);
      fsa_test::putLe(&f[32], level(1), 4);
      if (auto task = kTaskSamples.find(level(1)); task != kTaskSamples.end()) {
        fsa_test::putLe(&f[40], task->second, 4);
        fsa_test::putLe(&f[48], 777, 4);
      }
    } else if (key.levels[0] == 612) {
      f = fsa_test::fib(612, 20);
      fsa_test::putLe(&f[48], 2, 4);  // clear PHY 0's counters
    } else if (key.depth == 1 && level(0) == 913) {
      f = fsa_test::fib(913, 480);
      fsa_test::putLe(&f[40], 18, 4);  // apply the custom defaults
    } else if (key.depth == 1) {
      f = fsa_test::fib(static_cast<uint16_t>(level(0)), 4);
    } else if (key.levels[1] == 2) {
      f = fsa_test::containerCommand(level(2));
      if (auto sample = kSamples.find(level(2)); sample != kSamples.end()) {
        fsa_test::putLe(&f[40], sample->second.p1, 4);
        fsa_test::putLe(&f[44], sample->second.p2, 4);
        std::copy(sample->second.payload, sample->second.payload + std::strlen(sample->second.payload),
                  f.begin() + 64);
      }
      if (const std::vector<uint8_t> record = creationSample(level(2)); !record.empty()) {
        if (record.size() > 448) f = fsa_test::largeContainerCommand(level(2), record);
        std::copy(record.begin(), record.end(), f.begin() + 64);
      }
    } else if (key.levels[1] == 3 && level(2) == 82) {
      // The flash: a 4-byte image begun and written; the sample ends it.
      auto flash = [](uint32_t operation, uint32_t length) {
        std::vector<uint8_t> r = fsa_test::deviceCommand(82, 236);
        fsa_test::putLe(&r[44], 0x10610299, 4);
        fsa_test::putLe(&r[56], length, 4);
        fsa_test::putLe(&r[60], operation, 4);
        return r;
      };
      std::vector<uint8_t> begin = flash(0x1205A, 4), write = flash(0x12033, 4);
      EXPECT_EQ(send(fd, begin), 0);
      EXPECT_EQ(send(fd, write), 0);
      extraFrames_ += 2;
      f = flash(0x12066, 0);
    } else if (key.levels[1] == 3) {
      f = fsa_test::deviceCommand(level(2), 156);
      const std::vector<uint8_t> payload = deviceSample(level(2));
      std::copy(payload.begin(), payload.end(), f.begin() + 52);
    } else {
      f = fsa_test::fib(500, 480);
      fsa_test::putLe(&f[32], level(1), 4);
      if (level(1) == 26) {  // a property change: performance mode (property 10) 3
        f[32 + 4 + 1] = 0x04;
        fsa_test::putLe(&f[32 + 36], 10, 4);
        fsa_test::putLe(&f[32 + 88], 3, 4);
      }
    }
    EXPECT_EQ(send(fd, f), 0);
    emulator::core::Key sent = key;
    for (size_t i = 0; i < sent.depth; ++i) sent.levels[i] = level(i);
    return emulator::fsa::countName(sent);
  }
};

TEST_F(CommandTable, EveryRowAnswersAndChangesNothingItDoesNotDeclare) {
  const int fd = openNode(0);
  std::set<std::string> names;
  for (const emulator::fsa::Row& row : emulator::fsa::commandTable().rows()) {
    SCOPED_TRACE(row.name);
    const nlohmann::json before = nlohmann::json::parse(machine_->description());
    const std::string name = sendRow(fd, row.key);
    EXPECT_GE(machine().counters().opcodeCount("fsa", name), 1u) << name;
    EXPECT_TRUE(names.insert(name).second) << "two rows counted as " << name;
    const nlohmann::json after = nlohmann::json::parse(machine_->description());
    // The file keeps the version it was written with until a change is saved.
    nlohmann::json inMemory = machine().description();
    if (!after.contains("version")) inMemory.erase("version");
    EXPECT_EQ(inMemory, after) << "the change is saved";
    if (row.effect.readsOnly()) {
      EXPECT_EQ(after, before);
      continue;
    }
    EXPECT_NE(after, before) << "the sample reaches the change";
    const nlohmann::json& was = before["controllers"][0];
    const nlohmann::json& now = after["controllers"][0];
    for (auto it = now.begin(); it != now.end(); ++it) {
      if (was.contains(it.key()) && was[it.key()] == it.value()) continue;
      auto part = kPartOf.find(it.key());
      ASSERT_NE(part, kPartOf.end()) << it.key() << " changed and belongs to no part";
      EXPECT_TRUE(row.effect.mayChange(part->second)) << it.key() << " changed";
    }
  }
  EXPECT_EQ(runner().log().size(), emulator::fsa::commandTable().rows().size() + extraFrames_)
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
