// The controller-data operations that act on the alarm, cache, defaults, key
// identifier, BIOS data, event log, patrol read, consistency-check schedule,
// mux modes and connectors, security keys, diagnostics and shutdown: one row
// each with the commands the firmware must receive (opcode, mailbox, length,
// direction), what the operation makes of the emulated firmware's answer,
// and what it returns when the firmware fails its command.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "emulator/dcmd/FrameLog.h"
#include "tests/tolmar/model/ControllerDataFixture.h"
#include "tolmar/infra/Json.h"
#include "tolmar/model/Adapter.h"

namespace adapter_operations_table_test {

using ctlrdata_test::sent;
using ctlrdata_test::Sent;
using ctlrdata_test::spacedHex;
using tolmar::Adapter;

enum : uint16_t { kNone = 0, kRead = 0x10, kWrite = 0x08, kBoth = 0x18 };

struct Frame {
  uint32_t opcode;
  const char* mailbox;
  uint32_t length;
  uint16_t direction;
};

// What an operation handed back, for the rows' checks.
struct Outputs {
  uint8_t byte = 0;
  uint32_t word = 0;
  std::string text;
  uint8_t buffer[1024] = {};
  const uint8_t* record = nullptr;
  tolmar::json::Array rows;
};

struct Row {
  const char* name;
  std::function<int32_t(Adapter&, Outputs&)> call;
  std::vector<Frame> frames;
  nlohmann::json controller;  // what the emulated controller holds
  std::function<void(const Outputs&, const nlohmann::json& after)> answer;
  uint32_t failingOpcode;  // the command made to fail with status 12
  size_t framesOnFailure;  // commands sent up to and including the failing one
  std::function<void(Adapter&)> setup = nullptr;  // runs before, its commands not counted
  int32_t failureResult = 12;
};

// A controller key made before the row's operation.
void withKey(Adapter& a) { ASSERT_EQ(a.createLockKey("Old%Key-01", "", "", 0, 0), 0); }

const char* const kZero = "00 00 00 00 00 00 00 00 00 00 00 00";

std::string hexBytes(std::vector<uint8_t> bytes, size_t size) {
  bytes.resize(size, 0);
  return spacedHex(bytes);
}

class AdapterOperationsTable : public ctlrdata_test::EmulatedAdapter {
 protected:
  // The controller of `extra`, its information record already read, so that
  // the frame log holds only what the operation sends.
  void openWith(const nlohmann::json& extra, const nlohmann::json& faults = nullptr) {
    openAdapter(ctlrdata_test::machineWith(extra, faults));
    std::string name;
    ASSERT_EQ(a().getProductName(&name), 0);
    emulator::zorvath::clearFrameLog();
  }
  nlohmann::json controllerAfter() const {
    return nlohmann::json::parse(machine_->description())["controllers"][0];
  }
};

std::vector<Row> rows() {
  std::vector<uint8_t> events(20, 0);
  events[0] = 7;  // newest sequence number
  return {
      {"getalarmState",
       [](Adapter& a, Outputs& o) { return a.getalarmState(&o.byte); },
       {{0x01030100, kZero, 1, kRead}},
       {{"alarm", 1}},
       [](const Outputs& o, const nlohmann::json&) { EXPECT_EQ(o.byte, 1); },
       0x01030100,
       1},
      {"setalarmState off",
       [](Adapter& a, Outputs&) { return a.setalarmState(0); },
       {{0x01030300, kZero, 0, kNone}},
       {{"alarm", 1}},
       [](const Outputs&, const nlohmann::json& c) { EXPECT_EQ(c["alarm"], 0); },
       0x01030300,
       1},
      {"setalarmState on",
       [](Adapter& a, Outputs&) { return a.setalarmState(1); },
       {{0x01030200, kZero, 0, kNone}},
       {{"alarm", 0}},
       [](const Outputs&, const nlohmann::json& c) { EXPECT_EQ(c["alarm"], 1); },
       0x01030200,
       1},
      {"setalarmState silence",
       [](Adapter& a, Outputs&) { return a.setalarmState(2); },
       {{0x01030400, kZero, 0, kNone}},
       {{"alarm", 1}},
       [](const Outputs&, const nlohmann::json& c) { EXPECT_EQ(c["alarm"], 2); },
       0x01030400,
       1},
      {"flushCache",
       [](Adapter& a, Outputs&) { return a.flushCache(); },
       {{0x01101000, "03 00 00 00 00 00 00 00 00 00 00 00", 0, kNone}},
       nlohmann::json::object(),
       nullptr,
       0x01101000,
       1},
      {"setfactoryDefaults",
       [](Adapter& a, Outputs&) { return a.setfactoryDefaults(); },
       {{0x010D0000, kZero, 0, kNone}},
       {{"records", {{"0x01020100", hexBytes({0, 0, 0, 0, 0, 0, 0, 0, 90}, 64)}}}},
       [](const Outputs&, const nlohmann::json& c) {
         EXPECT_FALSE(c["records"].contains("0x01020100"));  // the settings went back
       },
       0x010D0000,
       1},
      {"getKeyID",
       [](Adapter& a, Outputs& o) { return a.getKeyID(&o.text, 0); },
       {{0x01150301, "ff ff 00 00 00 00 00 00 00 00 00 00", 256, kRead}},
       {{"keyId", "Key%id-7"}},
       [](const Outputs& o, const nlohmann::json&) { EXPECT_EQ(o.text, "Key%id-7"); },
       0x01150301,
       1},
      {"setKeyID",
       [](Adapter& a, Outputs&) {
         const std::string id = "NEW-ID";
         return a.setKeyID(&id);
       },
       {{0x01150302, "ff ff 00 00 00 00 00 00 00 00 00 00", 256, kWrite}},
       {{"keyId", "old"}},
       [](const Outputs&, const nlohmann::json& c) { EXPECT_EQ(c["keyId"], "NEW-ID"); },
       0x01150302,
       1},
      {"getBIOSExtData",
       [](Adapter& a, Outputs& o) { return a.getBIOSExtData(&o.byte); },
       {{0x010C0700, kZero, 64, kRead}},
       {{"records", {{"0x010C0700", hexBytes({5}, 64)}}}},
       [](const Outputs& o, const nlohmann::json&) { EXPECT_EQ(o.byte, 5); },
       0x010C0700,
       1},
      {"clearEventLog",
       [](Adapter& a, Outputs&) { return a.clearEventLog(); },
       {{0x01040200, kZero, 0, kNone}},
       nlohmann::json::object(),
       nullptr,
       0x01040200,
       1},
      {"getEventLogInfo",
       [](Adapter& a, Outputs& o) { return a.getEventLogInfo(&o.record); },
       {{0x01040100, kZero, 20, kRead}},
       nlohmann::json::parse(R"({"events": [{"seq": 7, "class": 0, "locale": 1, "text": "x"}]})"),
       [](const Outputs& o, const nlohmann::json&) {
         ASSERT_NE(o.record, nullptr);
         EXPECT_EQ(o.record[4], 7);  // the newest sequence number
       },
       0x01040100,
       1},
      {"getEventCnt",
       [](Adapter& a, Outputs& o) { return a.getEventCnt(&o.word, 5, 0x10); },
       {{0x01040400, "05 00 00 00 10 00 00 00 00 00 00 00", 4, kRead}},
       nlohmann::json::object(),
       nullptr,
       0x01040400,
       1},
      {"getEventList",
       [](Adapter& a, Outputs& o) { return a.getEventList(3, o.buffer, 512, 0x20); },
       {{0x01040300, "03 00 00 00 20 00 00 00 00 00 00 00", 512, kRead}},
       nlohmann::json::object(),
       nullptr,
       0x01040300,
       1},
      {"getEventList default length",
       [](Adapter& a, Outputs& o) { return a.getEventList(0, o.buffer, 0, 0); },
       {{0x01040300, kZero, 20, kRead}},
       nlohmann::json::object(),
       nullptr,
       0x01040300,
       1},
      {"startPr",
       [](Adapter& a, Outputs&) { return a.startPr(); },
       {{0x01070400, kZero, 0, kNone}},
       nlohmann::json::object(),
       nullptr,
       0x01070400,
       1},
      {"stopPr",
       [](Adapter& a, Outputs&) { return a.stopPr(); },
       {{0x01070500, kZero, 0, kNone}},
       nlohmann::json::object(),
       nullptr,
       0x01070500,
       1},
      {"suspendPr",
       [](Adapter& a, Outputs&) { return a.suspendPr(); },
       {{0x01070600, kZero, 0, kNone}},
       {{"patrolRead", {{"state", 2}}}},
       [](const Outputs&, const nlohmann::json& c) { EXPECT_EQ(c["patrolRead"]["state"], 3); },
       0x01070600,
       1},
      {"resumePr",
       [](Adapter& a, Outputs&) { return a.resumePr(); },
       {{0x01070600, "01 00 00 00 00 00 00 00 00 00 00 00", 0, kNone}},
       {{"patrolRead", {{"state", 3}}}},
       [](const Outputs&, const nlohmann::json& c) { EXPECT_EQ(c["patrolRead"]["state"], 2); },
       0x01070600,
       1},
      // A change reads the long form of the properties afresh, then writes it.
      {"setPrMode",
       [](Adapter& a, Outputs&) { return a.setPrMode(1); },
       {{0x01070200, kZero, 208, kRead}, {0x01070300, kZero, 208, kWrite}},
       nlohmann::json::object(),
       nullptr,
       0x01070300,
       2},
      {"setPrMode, read fails",
       [](Adapter& a, Outputs&) { return a.setPrMode(1); },
       {{0x01070200, kZero, 208, kRead}, {0x01070300, kZero, 208, kWrite}},
       nlohmann::json::object(),
       nullptr,
       0x01070200,
       1,
       nullptr,
       -1},
      {"getCcSchedState",
       [](Adapter& a, Outputs& o) { return a.getCcSchedState(&o.byte); },
       {{0x01140100, kZero, 16, kRead}},
       {{"records", {{"0x01140100", hexBytes({0, 0, 0, 0, 2}, 16)}}}},
       [](const Outputs& o, const nlohmann::json&) { EXPECT_EQ(o.byte, 2); },
       0x01140100,
       1},
      {"setCcScExecDelay",
       [](Adapter& a, Outputs&) { return a.setCcScExecDelay(7200); },
       {{0x01140200, kZero, 168, kRead}, {0x01140300, kZero, 168, kWrite}},
       nlohmann::json::object(),
       nullptr,
       0x01140300,
       2},
      {"getMuxCount",
       [](Adapter& a, Outputs& o) { return a.getMuxCount(&o.byte); },
       {{0x07020100, kZero, 5, kRead}},
       {{"records", {{"0x07020100", "03 00 00 00 00"}}}},
       [](const Outputs& o, const nlohmann::json&) { EXPECT_EQ(o.byte, 3); },
       0x07020100,
       1},
      {"getConnectorCount",
       [](Adapter& a, Outputs& o) { return a.getConnectorCount(&o.byte); },
       {{0x07030000, kZero, 168, kRead}},
       nlohmann::json::parse(
           R"({"connectors": [{"location": 0, "name": "C0"}, {"location": 1, "name": "C1"}]})"),
       [](const Outputs& o, const nlohmann::json&) { EXPECT_EQ(o.byte, 2); },
       0x07030000,
       1},
      {"setLinkSpeed",
       [](Adapter& a, Outputs&) { return a.setLinkSpeed(3, 0x0A); },
       {{0x07050000, "03 0a 00 00 00 00 00 00 00 00 00 00", 0, kNone}},
       nlohmann::json::parse(R"({"phys": [{"sasAddress": 1}, {"sasAddress": 2}, {"sasAddress": 3},
                                          {"sasAddress": 4}]})"),
       nullptr,
       0x07050000,
       1},
      {"getAllLaneConnectionInfo",
       [](Adapter& a, Outputs& o) { return a.getAllLaneConnectionInfo(o.buffer); },
       {{0x0C010000, kZero, 392, kRead}},
       nlohmann::json::object(),
       nullptr,
       0x0C010000,
       1},
      {"destroyLockKey",
       [](Adapter& a, Outputs&) { return a.destroyLockKey(); },
       {{0x01150900, kZero, 0, kNone}},
       nlohmann::json::object(),
       [](const Outputs&, const nlohmann::json& c) { EXPECT_FALSE(c["security"].contains("key")); },
       0x01150900,
       1,
       withKey},
      {"rekeyLock",
       [](Adapter& a, Outputs&) { return a.rekeyLock("Old%Key-01"); },
       {{0x01150700, kZero, 104, kWrite}},
       nlohmann::json::object(),
       [](const Outputs&, const nlohmann::json& c) {
         EXPECT_FALSE(c["security"].contains("pending"));  // the new key took over
       },
       0x01150700,
       1,
       [](Adapter& a) {
         withKey(a);
         ASSERT_EQ(a.createLockKey("New%Key-02", "", "", 0, 4), 0);
       }},
      {"lockKeyFromEscrow",
       [](Adapter& a, Outputs&) { return a.lockKeyFromEscrow("Esc%Key-1"); },
       {{0x01150800, kZero, 104, kWrite}},
       nlohmann::json::object(),
       nullptr,
       0x01150800,
       1},
      {"verifyLockKey",
       [](Adapter& a, Outputs&) { return a.verifyLockKey("Old%Key-01", 0); },
       {{0x01150500, kZero, 104, kWrite}},
       nlohmann::json::object(),
       nullptr,
       0x01150500,
       1,
       withKey},
      {"getSuggestedSecurityKey",
       [](Adapter& a, Outputs& o) { return a.getSuggestedSecurityKey(&o.text); },
       {{0x01150200, kZero, 256, kRead}},
       {{"security", {{"suggested", "Sug%Key-9"}}}},
       [](const Outputs& o, const nlohmann::json&) { EXPECT_EQ(o.text, "Sug%Key-9"); },
       0x01150200,
       1},
      {"createLockKey volatile",
       [](Adapter& a, Outputs&) { return a.createLockKey("New%Key-01", "", "", 1, 0); },
       {{0x01150100, "20 00 00 00 00 00 00 00 00 00 00 00", 364, kWrite}},
       nlohmann::json::object(),
       [](const Outputs&, const nlohmann::json& c) { EXPECT_TRUE(c["security"].contains("key")); },
       0x01150100,
       1},
      {"createLockKey re-key",
       [](Adapter& a, Outputs&) { return a.createLockKey("New%Key-02", "", "", 0, 4); },
       {{0x01150100, "04 00 00 00 00 00 00 00 00 00 00 00", 364, kWrite}},
       {{"info", {{"raw", {{"0x5F8", "02"}}}}}, {"security", {{"key", "k"}}}},  // a key is assigned
       [](const Outputs&, const nlohmann::json& c) {
         EXPECT_TRUE(c["security"].contains("pending"));
       },
       0x01150100,
       1},
      {"createLockKeyUseEKMS",
       [](Adapter& a, Outputs&) { return a.createLockKeyUseEKMS(16); },
       {{0x01150100, "10 00 00 00 00 00 00 00 00 00 00 00", 364, kWrite}},
       {{"info", {{"raw", {{"0x5E3", "20"}}}}}},  // a key-management server is supported
       nullptr,
       0x01150100,
       1},
      {"startDiag",
       [](Adapter& a, Outputs& o) { return a.startDiag(30, &o.rows); },
       {{0x01120100, "1e 00 00 00 00 00 00 00 00 00 00 00", 204800, kRead}},
       nlohmann::json::object(),
       nullptr,
       0x01120100,
       1},
      {"adpBBUTest",
       [](Adapter& a, Outputs&) { return a.adpBBUTest(); },
       {{0x01120200, kZero, 0, kNone}},
       {{"records", {{"0x05010000", hexBytes({1}, 64)}}}},
       nullptr,
       0x01120200,
       1},
      {"adpShutDown",
       [](Adapter& a, Outputs&) { return a.adpShutDown(1); },
       {{0x01050000, "01 00 00 00 00 00 00 00 00 00 00 00", 0, kNone}},
       nlohmann::json::object(),
       nullptr,
       0x01050000,
       1},
      {"adpRestart",
       [](Adapter& a, Outputs&) { return a.adpRestart(1); },
       {{0x01050000, "00 01 00 00 00 00 00 00 00 00 00 00", 0, kNone}},
       nlohmann::json::object(),
       nullptr,
       0x01050000,
       1},
      {"getProfileInfo",
       [](Adapter& a, Outputs& o) { return a.getProfileInfo(o.buffer, 80); },
       {{0x011C0300, kZero, 80, kRead}},
       {{"records", {{"0x011C0300", hexBytes({2, 1}, 80)}}}},
       [](const Outputs& o, const nlohmann::json&) {
         EXPECT_EQ(o.buffer[0], 2);
         EXPECT_EQ(o.buffer[1], 1);
       },
       0x011C0300,
       1},
  };
}

void expectFrames(const std::vector<Sent>& got, const std::vector<Frame>& want, size_t count) {
  ASSERT_EQ(got.size(), count);
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].opcode, want[i].opcode);
    EXPECT_EQ(spacedHex(got[i].mailbox), want[i].mailbox);
    EXPECT_EQ(got[i].length, want[i].length);
    EXPECT_EQ(got[i].flags, want[i].direction);
  }
}

TEST_F(AdapterOperationsTable, EachOperationItsCommandsAnswerAndFailure) {
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.name);
    {
      openWith(row.controller);
      if (row.setup) {
        row.setup(a());
        emulator::zorvath::clearFrameLog();
      }
      Outputs out;
      EXPECT_EQ(row.call(a(), out), 0);
      expectFrames(sent(), row.frames, row.frames.size());
      if (row.answer) row.answer(out, controllerAfter());
    }
    {
      char opcode[16];
      std::snprintf(opcode, sizeof opcode, "0x%08X", row.failingOpcode);
      nlohmann::json failing = row.controller;
      failing["statuses"] = {{opcode, 12}};
      openWith(failing);
      if (row.setup) {
        row.setup(a());
        emulator::zorvath::clearFrameLog();
      }
      Outputs out;
      EXPECT_EQ(row.call(a(), out), row.failureResult);
      expectFrames(sent(), row.frames, row.framesOnFailure);
    }
  }
}

}  // namespace adapter_operations_table_test
