// The third family's command table: every row is run against a fixture
// controller, and what its handler changed in the description must be
// within the row's declared effect (a read changes nothing). Samples that
// reach a change check that the change is seen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/ByteView.h"
#include "emulator/Families.h"
#include "emulator/dcmd/Command.h"
#include "emulator/dcmd/Firmware.h"
#include "emulator/dcmd/Records.h"
#include "emulator/machine/Machine.h"
#include "tests/support/TempMachine.h"

namespace cmdtable_test {

using emulator::core::Effect;
using emulator::core::Part;
using emulator::zorvath::Command;
using emulator::zorvath::DcmdReply;
using emulator::zorvath::Row;
using nlohmann::json;

// A controller with something in every part of its state: a configuration
// and a foreign one, drives (3 spun down), alarm, events, wiring, battery,
// an assigned security key (the digest of an empty key) with one pending,
// stored records and a running patrol read.
const char* kMachine = R"({"controllers": [{
  "family": "zorvath", "host": 4, "pci": "0000:04:00.0",
  "info": {"productName": "Z4", "raw": {"1528": "02", "1507": "20"}},
  "drives": [{"deviceId": 1, "state": 24}, {"deviceId": 2, "state": 24},
             {"deviceId": 3, "state": 0, "powerState": 1}, {"deviceId": 4, "state": 0},
             {"deviceId": 8, "state": 0, "flags": 16}, {"deviceId": 9, "state": 0, "flags": 16}],
  "arrays": [{"ref": 0, "size": 1000, "drives": [1, 2]}],
  "virtualDrives": [{"target": 0, "level": 1, "drivesPerSpan": 2,
                     "spans": [{"array": 0, "start": 0, "blocks": 1000}]}],
  "spares": [],
  "foreignConfigs": [{"arrays": [{"ref": 0, "size": 500, "drives": [8, 9]}],
                      "virtualDrives": [{"target": 0, "level": 1, "drivesPerSpan": 2,
                                         "spans": [{"array": 0, "start": 0, "blocks": 500}]}],
                      "spares": []}],
  "alarm": 2,
  "events": [{"seq": 1, "class": 0, "locale": 1, "text": "started"}],
  "muxModes": [1, 2],
  "phys": [{"sasAddress": 1}],
  "security": {"key": "14650fb0739d0383", "pending": "0123456789abcdef"},
  "records": {"0x05010000": "01", "0x01020100": "00", "0x010E0301": "45 2a"},
  "patrolRead": {"state": 2}
}]})";

// The part of the state each controller field belongs to.
const std::map<std::string, Part> kPartOf = {
    {"arrays", Part::Configuration},  {"virtualDrives", Part::Configuration},
    {"spares", Part::Configuration},  {"foreignConfigs", Part::Configuration},
    {"drives", Part::Drives},          {"records", Part::Settings},
    {"alarm", Part::Settings},        {"muxModes", Part::Settings},
    {"phys", Part::Settings},         {"configPages", Part::Settings},
    {"maintenanceMode", Part::Settings}, {"info", Part::Settings},
    {"patrolRead", Part::Tasks},      {"consistencyCheck", Part::Tasks},
    {"security", Part::Security},     {"keyId", Part::Security},
    {"securityPages", Part::Security},
    {"eventLog", Part::Log},          {"accepted", Part::Log},
};

struct Sample {
  uint32_t opcode;
  std::vector<uint8_t> mbox;
  std::vector<uint8_t> data;
  bool changes;                 // this sample reaches the row's change
  const char* patch = nullptr;  // merged into the fixture controller first
};

std::vector<uint8_t> bytes(size_t n, uint8_t fill = 0) { return std::vector<uint8_t>(n, fill); }

std::vector<uint8_t> withSum0(size_t n) {
  std::vector<uint8_t> b(n, 0);
  b[0] = 1;
  b[n - 1] = 0xFF;
  return b;
}

std::vector<uint8_t> keyText() {
  std::vector<uint8_t> b(256, 0);
  b[0] = 'k';
  return b;
}

std::vector<uint8_t> configPageWrite() {
  std::vector<uint8_t> q(31 + 4, 0);
  q[0] = 2;
  q[21] = 4;
  q[31] = 0xAB;
  return q;
}

// Adds array 1 of drives 3 and 4 with target 1 on it.
std::vector<uint8_t> addRecord() {
  std::vector<uint8_t> r(32 + 288 + 256, 0);
  common::ByteWriter w(r);
  w.u32le(0, static_cast<uint32_t>(r.size()));
  w.u16le(4, 1);
  w.u16le(6, 288);
  w.u16le(8, 1);
  w.u16le(10, 256);
  const size_t a = 32;
  r[a + 8] = 2;
  w.u16le(a + 10, 1);
  w.u16le(a + 32, 3);
  w.u16le(a + 40, 4);
  const size_t v = a + 288;
  r[v + 0] = 1;
  r[v + 37] = 1;
  w.u16le(v + 64 + 16, 1);
  EXPECT_TRUE(w.ok());
  return r;
}

// Page 50 of a controller with two slot groups of four slots.
const char* kSlots =
    R"({"mfgPages": {"50": "00 00 00 00 00 00 00 00 02 04"}, "securityPages": {"1/3": "00"}})";

// A 16-byte chain for slot 2 of group 1.
std::vector<uint8_t> importRequest() {
  std::vector<uint8_t> r(4104, 0);
  r[0] = 1;
  r[1] = 2;
  r[8] = 16;
  return r;
}

std::vector<uint8_t> spinUpRequest() {
  std::vector<uint8_t> r(12, 0);
  common::ByteWriter w(r);
  w.u32le(0, 12);
  w.u32le(4, 1);
  w.u16le(10, 3);
  return r;
}

const std::vector<Sample>& samples() {
  static const std::vector<Sample> list = {
      {0x01020200, {0}, bytes(64, 0x11), true},
      {0x01030200, {}, {}, true},
      {0x01030300, {}, {}, true},
      {0x01030400, {}, {}, true, R"({"alarm": 1})"},
      {0x010D0000, {}, {}, true},
      {0x01150302, {0xFF, 0xFF}, keyText(), true},
      {0x05050200, {}, bytes(32, 1), true},
      {0x01040200, {}, {}, true},
      {0x01070300, {0}, bytes(208, 1), true},
      {0x01140300, {1}, bytes(120, 1), true},
      {0x01070400, {}, {}, true, R"({"patrolRead": {"state": 0}})"},
      {0x01070500, {}, {}, true},
      {0x01070600, {0}, {}, true},
      {0x01070600, {1}, {}, false},  // a running read cannot be resumed
      {0x07020200, {}, {2, 2, 1, 0, 0}, true},
      {0x07050000, {0, 5}, {}, true},
      {0x07040000, {}, configPageWrite(), true},
      {0x01150100, {4}, bytes(364, 1), true},
      {0x01150200, {}, {}, false},
      {0x01150500, {}, bytes(104), false},
      {0x01150700, {}, bytes(104), true},
      {0x01150800, {}, bytes(104), true},
      {0x01150900, {}, {}, true},
      {0x04070100, {1}, bytes(16, 1), true},
      {0x04070100, {3}, {}, false},
      {0x011A0200, {1}, {}, true},
      {0x011B0100, {1}, {}, true},
      {0x011C0200, {1}, {}, true},
      {0x0A030000, {1}, {}, true},
      {0x01200200, {}, bytes(16, 1), true},
      {0x0B050000, {}, bytes(8, 1), true},
      {0x010E0202, {}, bytes(80, 1), true},
      {0x010E0204, {1, 2, 3, 4, 5, 6, 7, 8}, {}, true},
      {0x04060400, {255}, {}, true},
      {0x04060500, {0}, {}, true},
      {0x04020000, {}, addRecord(), true},
      {0x020D0200, {}, spinUpRequest(), true},
      {0x03090000, {0}, {}, true},
      {0x010C0200, {}, withSum0(64), true},
      {0x01300200, {}, importRequest(), true, kSlots},
      {0x01300300, {}, {1, 3, 1, 0, 0, 0, 0, 0}, true, kSlots},
      {0x02020000, {1}, {}, false},
      {0x03020000, {0}, {}, false},
      {0x04060200, {255}, {}, false},
  };
  return list;
}

class CommandTable : public ::testing::Test {
 protected:
  // Runs `row` once on a fresh fixture; returns the fields of the controller
  // it changed (or "<machine>" for a change outside the controller).
  std::set<std::string> changedBy(const Row& row, uint32_t opcode, std::vector<uint8_t> mbox,
                                  const std::vector<uint8_t>& data, const char* patch = nullptr) {
    json fixture = json::parse(kMachine);
    if (patch != nullptr) fixture["controllers"][0].merge_patch(json::parse(patch));
    testsupport::TempMachine dir(fixture.dump());
    emulator::Machine m(dir.directory(), emulator::builtInFamilies());
    const json before = m.description();
    std::vector<uint8_t> frame(384, 0);
    frame[0] = static_cast<uint8_t>(row.key.levels[0]);
    frame[4] = 3;  // the drive a SCSI or pass-through frame addresses
    mbox.resize(12, 0);
    if (row.key.levels[0] == emulator::zorvath::kFrameDirect) {
      common::ByteWriter(frame).u32le(24, opcode);
      std::copy(mbox.begin(), mbox.end(), frame.begin() + 28);
    } else if (row.key.depth > 1) {
      frame[32] = static_cast<uint8_t>(row.key.levels[1]);
      if (row.key.depth > 2) frame[41] = static_cast<uint8_t>(row.key.levels[2]);
    }
    Command command{m, 0, opcode, mbox.data(), data, frame.data()};
    DcmdReply reply;
    m.transaction([&] {
      row.handler(command, reply);
      return 0L;
    });
    lastStatus_ = reply.status;
    const json& after = m.description();
    std::set<std::string> changed;
    for (const auto& [key, value] : before.items())
      if (key != "controllers" && (!after.contains(key) || after[key] != value))
        changed.insert("<machine>");
    const json& c0 = before["controllers"][0];
    const json& c1 = after["controllers"][0];
    for (const auto& [key, value] : c0.items())
      if (!c1.contains(key) || c1[key] != value) changed.insert(key);
    for (const auto& [key, value] : c1.items())
      if (!c0.contains(key)) changed.insert(key);
    return changed;
  }

  // What `fields` changed, as an effect; unknown fields fail the test.
  Effect effectOf(const std::set<std::string>& fields, const std::string& where) {
    Effect e = Effect::reads();
    for (const std::string& f : fields) {
      auto it = kPartOf.find(f);
      if (it == kPartOf.end()) {
        ADD_FAILURE() << where << " changed \"" << f << "\", which no part names";
        continue;
      }
      e = e | Effect::changes({it->second});
    }
    return e;
  }

  uint32_t lastStatus_ = 0;
};

TEST_F(CommandTable, EveryRowChangesOnlyWhatItDeclares) {
  const auto& rows = emulator::zorvath::commandTable().rows();
  ASSERT_GT(rows.size(), 90u);
  std::set<uint32_t> sampled;
  for (const Row& row : rows) {
    const bool direct = row.key.levels[0] == emulator::zorvath::kFrameDirect;
    uint32_t opcode = direct ? row.key.levels[1] : 0;
    if (opcode == emulator::core::kAny) opcode = 0x010E0301;  // a stored record
    const std::string where = row.key.text() + " \"" + row.name + "\" (" + row.effect.text() + ")";
    // Every row with no parameters, then its samples.
    Effect seen = effectOf(changedBy(row, opcode, {}, {}), where);
    EXPECT_TRUE(row.effect.covers(seen)) << where << " changed " << seen.text();
    bool changedOnce = false;
    for (const Sample& s : samples()) {
      if (!direct || s.opcode != opcode) continue;
      sampled.insert(s.opcode);
      Effect e = effectOf(changedBy(row, opcode, s.mbox, s.data, s.patch), where);
      EXPECT_TRUE(row.effect.covers(e)) << where << " changed " << e.text() << " with a sample";
      if (s.changes) {
        EXPECT_FALSE(e.readsOnly()) << where << ": the sample changed nothing (status "
                                    << lastStatus_ << ")";
      }
      changedOnce = changedOnce || !e.readsOnly();
    }
    if (!row.effect.readsOnly()) {
      // A declared change must be seen once.
      EXPECT_TRUE(changedOnce || !seen.readsOnly()) << where << " never changed anything";
    }
  }
  for (const Sample& s : samples())
    EXPECT_TRUE(sampled.count(s.opcode)) << emulator::zorvath::opcodeText(s.opcode) << " has no row";
}

TEST_F(CommandTable, KeysAreFrameKindThenOpcodeOrOperation) {
  const auto& table = emulator::zorvath::commandTable();
  std::vector<uint8_t> frame(384, 0);
  frame[0] = 5;
  common::ByteWriter(frame).u32le(24, 0x01010000);
  const Row* row = table.find(emulator::zorvath::keyOf(frame.data()));
  ASSERT_NE(row, nullptr);
  EXPECT_STREQ(row->name, "read the controller information");
  common::ByteWriter(frame).u32le(24, 0x7F7F0000);
  EXPECT_STREQ(table.find(emulator::zorvath::keyOf(frame.data()))->name, "read a stored record");
  frame.assign(384, 0);
  frame[0] = 3;
  frame[32] = 0xA1;
  frame[41] = 0xEC;
  EXPECT_STREQ(table.find(emulator::zorvath::keyOf(frame.data()))->name,
               "ATA IDENTIFY DEVICE of a drive");
  frame[41] = 0x25;  // another ATA command
  EXPECT_EQ(table.find(emulator::zorvath::keyOf(frame.data())), nullptr);
  frame[0] = 0x42;  // no such frame kind
  EXPECT_EQ(table.find(emulator::zorvath::keyOf(frame.data())), nullptr);
}

}  // namespace cmdtable_test
