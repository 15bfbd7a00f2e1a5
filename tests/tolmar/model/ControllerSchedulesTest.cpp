// Patrol read and the consistency-check schedule through the Adapter facade:
// both record forms, excluded lists, start times and the commands sent.
#include <cstdlib>
#include <ctime>
#include <functional>

#include "tests/tolmar/model/ControllerDataFixture.h"
#include "tolmar/infra/ArrayList.h"

namespace ctlrsched_test {

using namespace ctlrdata_test;
using nlohmann::json;
using tolmar::ArrayList;

constexpr uint32_t kPrRead = 0x01070200;
constexpr uint32_t kPrWrite = 0x01070300;
constexpr uint32_t kCcRead = 0x01140200;
constexpr uint32_t kCcWrite = 0x01140300;

class Zone {
 public:
  explicit Zone(const char* tz) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~Zone() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

json shortForm() { return {{"info", {{"raw", {{"2024", "20"}, {"1343", "40"}}}}}}; }
json longForm() { return {{"info", {{"raw", {{"1343", "40"}}}}}}; }

std::vector<uint16_t> listOf(const ArrayList<uint16_t>& l) {
  std::vector<uint16_t> out;
  for (uint16_t i = 0; i < l.getCount(); ++i) out.push_back(l.get(i));
  return out;
}

TEST_F(ControllerData, PatrolReadCommands) {
  load({{"patrolRead", {{"state", 0}}}});
  struct Case {
    const char* name;
    std::function<int32_t()> run;
    uint32_t opcode;
    uint8_t mbox0;
    int state;
  };
  const Case cases[] = {
      {"startPr", [&] { return adapter_->startPr(); }, 0x01070400, 0, 2},
      {"suspendPr", [&] { return adapter_->suspendPr(); }, 0x01070600, 0, 3},
      {"resumePr", [&] { return adapter_->resumePr(); }, 0x01070600, 1, 2},
      {"stopPr", [&] { return adapter_->stopPr(); }, 0x01070500, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    emulator::zorvath::clearFrameLog();
    EXPECT_EQ(c.run(), 0);
    auto s = sent();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].opcode, c.opcode);
    EXPECT_EQ(s[0].mailbox, mailbox({{0, c.mbox0}}));
    EXPECT_EQ(s[0].flags, 0);
    EXPECT_EQ(s[0].length, 0u);
    EXPECT_EQ(controller()["patrolRead"]["state"], c.state);
  }
  // Resuming a read that is not suspended is refused by the controller.
  EXPECT_EQ(adapter_->resumePr(), 3);
}

TEST_F(ControllerData, PatrolReadStatusValues) {
  struct Case {
    json task;
    uint8_t state;
    uint32_t iterations;
    uint8_t done;
  };
  const Case cases[] = {
      {{{"state", 2}, {"iterations", 7}, {"done", 3}}, 2, 7, 3},
      {{{"state", 3}, {"iterations", 1}, {"done", 3}}, 3, 1, 0},  // done only while active
      {{{"state", 255}}, 255, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.task.dump());
    load({{"patrolRead", c.task}});
    EXPECT_EQ(adapter_->getPrState(), c.state);
    EXPECT_EQ(adapter_->getPrNumIteration(), c.iterations);
    EXPECT_EQ(adapter_->getPrNumPdComplete(), c.done);
    auto reads = sentWith(0x01070100);
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[0].length, 16u);
  }
  // A status that cannot be read is never shown as a firmware state.
  load({{"statuses", {{"0x01070100", 4}}}});
  EXPECT_EQ(adapter_->getPrState(), 0xFE);
  EXPECT_EQ(adapter_->getPrNumIteration(), 0u);
  EXPECT_EQ(adapter_->getPrNumPdComplete(), 0);
}

TEST_F(ControllerData, PatrolReadPropertiesInBothForms) {
  for (bool isShort : {false, true}) {
    SCOPED_TRACE(isShort);
    json c = isShort ? shortForm() : longForm();
    std::vector<uint8_t> rec(isShort ? 120 : 208, 0);
    rec[0] = 1;
    rec[1] = 4;
    rec[2] = 3;
    size_t delay = isShort ? 108 : 200;
    rec[delay] = 0x10;  // 0x0E10 = 3600 s
    rec[delay + 1] = 0x0E;
    rec[isShort ? 50 : 150] = 0x77;  // not interpreted: travels back unchanged
    c["records"] = {{isShort ? "0x01070200/1" : "0x01070200/0", hex(rec)}};
    load(c);
    EXPECT_EQ(adapter_->getPrMode(), 1);
    EXPECT_EQ(adapter_->getPrConcurrentPd(), 4);
    EXPECT_EQ(adapter_->getPrExecDelay(), 3600u);
    uint8_t max = 0;
    EXPECT_EQ(adapter_->getMaxConcurrentPD(&max), 0);
    EXPECT_EQ(max, 4);
    // Read afresh on every call.
    auto reads = sentWith(kPrRead);
    ASSERT_EQ(reads.size(), 4u);
    EXPECT_EQ(reads[0].mailbox, mailbox({{0, isShort ? uint8_t{1} : uint8_t{0}}}));
    EXPECT_EQ(reads[0].length, isShort ? 120u : 208u);

    EXPECT_EQ(adapter_->setPrMode(2), 0);
    EXPECT_EQ(adapter_->setPrExecDelay(7200), 0);
    EXPECT_EQ(adapter_->setMaxConcurrentPD(9), 0);
    auto writes = sentWith(kPrWrite);
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[2].mailbox, mailbox({{0, isShort ? uint8_t{1} : uint8_t{0}}}));
    EXPECT_EQ(writes[2].flags, 0x08);
    rec[0] = 2;
    rec[1] = 9;
    rec[delay] = 0x20;
    rec[delay + 1] = 0x1C;
    EXPECT_EQ(hex(writes[2].dataOut), hex(rec));
  }
}

TEST_F(ControllerData, PatrolReadSettersWriteNothingWhenTheReadFails) {
  load({{"statuses", {{"0x01070200", 3}}}});
  EXPECT_EQ(adapter_->getPrMode(), 0xFF);  // no mode, shown as a failure
  EXPECT_EQ(adapter_->getPrExecDelay(), 0u);
  EXPECT_EQ(adapter_->setPrMode(1), -1);
  EXPECT_EQ(adapter_->setPrExecDelay(1), -1);
  EXPECT_EQ(adapter_->setMaxConcurrentPD(1), -1);
  ArrayList<uint16_t> list;
  list.add(1);
  EXPECT_EQ(adapter_->setPRSchedExcludedLdList(&list), 3);
  std::tm t{};
  t.tm_year = 124;
  t.tm_mday = 1;
  EXPECT_EQ(adapter_->setPrStartTime(&t), -1);
  uint8_t flags = 0x5A;
  EXPECT_EQ(adapter_->getMaxConcurrentPD(&flags), 3);
  EXPECT_EQ(flags, 0x5A);
  EXPECT_TRUE(sentWith(kPrWrite).empty());
}

TEST_F(ControllerData, ExcludedListsRoundTripInBothForms) {
  struct Case {
    bool isShort;
    bool patrolRead;
  };
  for (Case c : {Case{false, true}, Case{true, true}, Case{false, false}, Case{true, false}}) {
    SCOPED_TRACE(testing::Message() << "short " << c.isShort << " pr " << c.patrolRead);
    load(c.isShort ? shortForm() : longForm());
    ArrayList<uint16_t> in;
    for (uint16_t id : {8, 3, 255, 40}) in.add(id);
    EXPECT_EQ(c.patrolRead ? adapter_->setPRSchedExcludedLdList(&in)
                           : adapter_->setCcSchedMode(1, &in, nullptr, 0xFFFFFFFF),
              0);
    auto writes = sentWith(c.patrolRead ? kPrWrite : kCcWrite);
    ASSERT_EQ(writes.size(), 1u);
    const std::vector<uint8_t>& rec = writes[0].dataOut;
    EXPECT_EQ(rec[3], 4);
    if (c.isShort) {
      EXPECT_EQ(rec[8], 0x08);   // id 3
      EXPECT_EQ(rec[9], 0x01);   // id 8
      EXPECT_EQ(rec[13], 0x01);  // id 40
      EXPECT_EQ(rec[39], 0x80);  // id 255
    } else {
      EXPECT_EQ(rec[4], 8);
      EXPECT_EQ(rec[6], 3);
      EXPECT_EQ(rec[8], 255);
      EXPECT_EQ(rec[10], 40);
    }
    ArrayList<uint16_t> out;
    EXPECT_EQ(c.patrolRead ? adapter_->getPRSchedExcludedLdList(&out)
                           : adapter_->getCcSchedExcludedLdList(&out),
              0);
    std::vector<uint16_t> expected =
        c.isShort ? std::vector<uint16_t>{3, 8, 40, 255} : std::vector<uint16_t>{8, 3, 255, 40};
    EXPECT_EQ(listOf(out), expected);
  }
}

TEST_F(ControllerData, ExcludedListsTheFormCannotHoldAreRefused) {
  struct Case {
    bool isShort;
    bool patrolRead;
    std::vector<uint16_t> ids;
  };
  std::vector<uint16_t> ninetySeven(97), seventyFive(75);
  for (uint16_t i = 0; i < 97; ++i) ninetySeven[i] = i;
  for (uint16_t i = 0; i < 75; ++i) seventyFive[i] = i;
  const Case cases[] = {
      {true, true, {3, 8, 258}},  // 258 would exclude drive 2
      {true, false, {256}},
      {false, true, ninetySeven},  // would overwrite the start time
      {false, false, seventyFive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "short " << c.isShort << " pr " << c.patrolRead << " n " << c.ids.size());
    load(c.isShort ? shortForm() : longForm());
    ArrayList<uint16_t> in;
    for (uint16_t id : c.ids) in.add(id);
    EXPECT_EQ(c.patrolRead ? adapter_->setPRSchedExcludedLdList(&in)
                           : adapter_->setCcSchedMode(1, &in, nullptr, 0xFFFFFFFF),
              -1);
    EXPECT_TRUE(sentWith(c.patrolRead ? kPrWrite : kCcWrite).empty());
  }
  // The largest lists that fit are taken.
  load(longForm());
  ArrayList<uint16_t> in;
  for (uint16_t i = 0; i < 96; ++i) in.add(i);
  EXPECT_EQ(adapter_->setPRSchedExcludedLdList(&in), 0);
}

TEST_F(ControllerData, SsdPatrolReadNeedsTheControllerSetting) {
  std::vector<uint8_t> props(64, 0);
  load({{"records", {{"0x01020100", hex(props)}}}});
  EXPECT_EQ(adapter_->setSSDPrStatus(3), -1);
  EXPECT_TRUE(sentWith(kPrWrite).empty());
  props[32] = 0x40;
  redescribe({{"records", {{"0x01020100", hex(props)}}}});
  EXPECT_EQ(adapter_->setSSDPrStatus(3), 0);
  auto writes = sentWith(kPrWrite);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].dataOut[2], 3);
  uint8_t flags = 0;
  EXPECT_EQ(adapter_->getSSDPrStatus(&flags), 0);
  EXPECT_EQ(flags, 3);
}

TEST_F(ControllerData, StartTimesAreStandardTimeSecondsSince2000) {
  struct Case {
    const char* zone;
    int year, month, day, hour, minute, second;
    int32_t status;
    uint32_t stored;
  };
  const Case cases[] = {
      {"UTC", 2000, 1, 1, 0, 0, 0, 0, 0},
      {"UTC", 1999, 12, 31, 23, 59, 59, -2, 0},
      {"UTC", 2000, 1, 2, 1, 0, 0, 0, 90000},
      // Summer time: the wall-clock time is read as standard time.
      {"CET-1CEST,M3.5.0,M10.5.0/3", 2024, 7, 1, 2, 0, 0, 0, 773114400},
  };
  for (bool patrolRead : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.zone << " " << c.year << " pr " << patrolRead);
      Zone zone(c.zone);
      load(longForm());
      std::tm t{};
      t.tm_year = c.year - 1900;
      t.tm_mon = c.month - 1;
      t.tm_mday = c.day;
      t.tm_hour = c.hour;
      t.tm_min = c.minute;
      t.tm_sec = c.second;
      t.tm_isdst = -1;
      EXPECT_EQ(patrolRead ? adapter_->setPrStartTime(&t) : adapter_->setCcScStartTime(&t),
                c.status);
      auto writes = sentWith(patrolRead ? kPrWrite : kCcWrite);
      if (c.status != 0) {
        EXPECT_TRUE(writes.empty());
        continue;
      }
      ASSERT_EQ(writes.size(), 1u);
      size_t at = patrolRead ? 196 : 152;
      const uint8_t* p = writes[0].dataOut.data() + at;
      uint32_t stored =
          uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
      EXPECT_EQ(stored, c.stored);
      if (patrolRead) continue;
      // The reverse conversion gives the same wall-clock time back.
      std::tm back{};
      EXPECT_EQ(adapter_->getCcSchedStartTime(&back), 0);
      EXPECT_EQ(back.tm_year, t.tm_year);
      EXPECT_EQ(back.tm_mon, t.tm_mon);
      EXPECT_EQ(back.tm_mday, t.tm_mday);
      EXPECT_EQ(back.tm_hour, t.tm_hour);
      EXPECT_EQ(back.tm_min, t.tm_min);
    }
  }
}

TEST_F(ControllerData, ConsistencyCheckScheduleChanges) {
  Zone zone("UTC");
  std::vector<uint8_t> rec(168, 0);
  rec[1] = 5;
  rec[100] = 0x99;  // not interpreted
  json c = longForm();
  c["records"] = {{"0x01140200", hex(rec)}};
  c["consistencyCheck"] = {{"state", 1}, {"iterations", 12}, {"done", 2}};
  load(c);
  // Mode 1 keeps byte 1; mode 2 takes the controller's virtual-drive limit.
  EXPECT_EQ(adapter_->setCcSchedMode(1, nullptr, nullptr, 0xFFFFFFFF), 0);
  EXPECT_EQ(adapter_->setCcSchedMode(2, nullptr, nullptr, 0), 0);
  std::tm before{};
  before.tm_year = 99;
  before.tm_mday = 31;
  before.tm_mon = 11;
  EXPECT_EQ(adapter_->setCcSchedMode(1, nullptr, &before, 0xFFFFFFFF), -2);
  auto writes = sentWith(kCcWrite);
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].dataOut[0], 1);
  EXPECT_EQ(writes[0].dataOut[1], 5);
  EXPECT_EQ(writes[1].dataOut[0], 2);
  EXPECT_EQ(writes[1].dataOut[1], 0x40);
  EXPECT_EQ(writes[1].dataOut[100], 0x99);
  EXPECT_EQ(hex({writes[1].dataOut.begin() + 156, writes[1].dataOut.begin() + 160}),
            "ff ff ff ff ");  // a delay of 0 means none
  EXPECT_EQ(writes[1].mailbox, mailbox({}));
  EXPECT_EQ(writes[1].length, 168u);
  // The long form is read once and kept.
  EXPECT_EQ(sentWith(kCcRead).size(), 1u);
  uint8_t mode = 0, state = 0, done = 0;
  uint32_t delay = 0, iterations = 0;
  EXPECT_EQ(adapter_->setCcScExecDelay(0), 0);
  EXPECT_EQ(adapter_->getCcSchedExecDelay(&delay), 0);
  EXPECT_EQ(delay, 0xFFFFFFFFu);
  EXPECT_EQ(adapter_->getCcSchedMode(&mode), 0);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(adapter_->getCcSchedState(&state), 0);
  EXPECT_EQ(adapter_->getCcSchedNumIteration(&iterations), 0);
  EXPECT_EQ(adapter_->getCcSchedNumLdDone(&done), 0);
  EXPECT_EQ(state, 1);
  EXPECT_EQ(iterations, 12u);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(sentWith(kCcRead).size(), 1u);
}

TEST_F(ControllerData, ConsistencyCheckSupportAndFailures) {
  struct Case {
    int status;
    uint32_t supported;
  };
  for (Case c : {Case{2, 0}, Case{3, 1}, Case{0, 1}}) {
    SCOPED_TRACE(c.status);
    json d = longForm();
    if (c.status != 0) d["statuses"] = {{"0x01140200", c.status}};
    load(d);
    EXPECT_EQ(adapter_->ccSchedSupported(), c.supported);
    uint8_t mode = 0x5A;
    EXPECT_EQ(adapter_->getCcSchedMode(&mode), c.status);
    EXPECT_EQ(mode, c.status == 0 ? 0 : 0x5A);
  }
  // A refused write is not kept: the next getter reads the controller again.
  json d = longForm();
  d["statuses"] = {{"0x01140300", 3}};
  load(d);
  EXPECT_EQ(adapter_->setCcScExecDelay(3600), 3);
  uint32_t delay = 0;
  EXPECT_EQ(adapter_->getCcSchedExecDelay(&delay), 0);
  EXPECT_EQ(delay, 0u);
  EXPECT_EQ(sentWith(kCcRead).size(), 2u);
}

}  // namespace ctlrsched_test
