// Event notifications into event records, one table of cases per family of
// types, and the expanded events' decoding, on the healthy adapter (whose
// highest container number is 63 and whose serial is the context's).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/velkor/fsa/adapter/EventMachine.h"
#include "velkor/fsa/adapter/EventDelivery.h"
#include "velkor/fsa/adapter/ExpandedEvent.h"

namespace {

using namespace fsa_events;

struct Parsed {
  bool deliver;
  uint32_t code;
  std::vector<uint8_t> details;
  FSA_EVENT_GROUP_INFO group;
  uint32_t at(size_t o) const { return fsaBytes(details.data(), details.size()).u32(o); }
};

class EventParse : public EventMachine {
 protected:
  void SetUp() override {
    load();
    ASSERT_EQ(open(FSA_ACC_READ_ONLY, false), 1);
  }
  // A notification payload: type, the three words, and more fields.
  Parsed parse(uint32_t type, uint32_t w1 = 0, uint32_t w2 = 0, uint32_t w3 = 0,
               const std::vector<std::pair<size_t, uint32_t>>& more = {}, bool groups = false) {
    std::vector<uint8_t> payload(472, 0);
    FsaBytes p(payload.data(), payload.size());
    p.put32(0, type);
    p.put32(4, w1);
    p.put32(8, w2);
    p.put32(12, w3);
    for (const auto& [o, v] : more) p.put32(o, v);
    Parsed r{};
    r.details.assign(320, 0xEE);
    r.deliver = ParseAifEventNotifyFib(context(), nullptr, payload.data(), &r.code, r.details.data(), &r.group, groups);
    return r;
  }
};

TEST_F(EventParse, TypesWithoutDetails) {
  struct Case {
    uint32_t type, code;
  } cases[] = {{3, 0x4},         {8, 0x80},         {9, 0x400},       {10, 0x800},     {18, 0x80000},
               {34, 0x4000000A}, {35, 0x40000000},  {36, 0x40000A},   {48, 0x800100B}, {54, 0x800100C},
               {56, 0x800100E}};
  for (const Case& c : cases) {
    const Parsed p = parse(c.type, 7, 8, 9);
    EXPECT_TRUE(p.deliver);
    EXPECT_EQ(p.code, c.code) << c.type;
    EXPECT_EQ(p.at(0), 0u) << "details cleared for type " << c.type;
  }
}

TEST_F(EventParse, UnrecognisedTypesAndSubCodes) {
  struct Case {
    uint32_t type, w2, w3, count, p1, p2;
  } cases[] = {
      {206, 0, 0, 1, 206, 0}, {0xFFFFFFFF, 0, 0, 1, 0xFFFFFFFF, 0}, {2, 0, 0, 1, 2, 0},  {6, 0, 0, 1, 6, 0},
      {17, 0, 0, 1, 17, 0},   {20, 0, 0, 1, 20, 0},                 {51, 0, 0, 1, 51, 0}, {58, 0, 0, 1, 58, 0},
      {100, 0, 0, 1, 100, 0}, {7, 2, 0, 2, 7, 2},                   {7, 65, 0, 2, 7, 65}, {13, 0, 20, 2, 13, 20},
      {13, 0, 33, 2, 13, 33}, {21, 40, 0, 2, 21, 40},
  };
  for (const Case& c : cases) {
    const Parsed p = parse(c.type, 1, c.w2, c.w3);
    EXPECT_EQ(p.code, 0x80000000u) << c.type;
    EXPECT_EQ(p.at(0), c.count) << c.type;
    EXPECT_EQ(p.at(4), c.p1) << c.type;
    EXPECT_EQ(p.at(8), c.p2) << c.type;
  }
}

TEST_F(EventParse, ContainerEventsMapTheirSubCodes) {
  struct Case {
    uint32_t type, w2, eventCode;
  } cases[] = {{7, 1, 0},   {7, 39, 0},  {7, 4, 1},   {7, 10, 7},  {7, 24, 18}, {7, 43, 21}, {7, 46, 27},
               {7, 47, 28}, {7, 28, 32}, {7, 64, 37}, {12, 0, 19}, {24, 0, 29}, {29, 0, 31}, {29, 5, 30}};
  for (const Case& c : cases) {
    const Parsed p = parse(c.type, 1, c.w2);
    EXPECT_EQ(p.code, 0x100u) << c.type << "/" << c.w2;
    EXPECT_EQ(p.at(0), 1u);  // container number
    EXPECT_EQ(p.at(8), context()->adapterSerial);
    EXPECT_EQ(p.at(12), c.eventCode) << c.type << "/" << c.w2;
  }
}

TEST_F(EventParse, AFailoverBeyondTheHighestContainerIsDropped) {
  EXPECT_TRUE(parse(11, 63).deliver);
  const Parsed p = parse(11, 64);
  EXPECT_FALSE(p.deliver);
  EXPECT_EQ(p.code, 0x1000u);  // still parsed, for the poll
}

TEST_F(EventParse, EnclosureAndSmart) {
  struct Case {
    uint32_t t, extra16, code, sub;
    size_t subAt;
  } cases[] = {{0, 0, 0x2000, 0, 8},     {19, 0, 0x2000, 19, 8},  {26, 0, 0x2000, 20, 8}, {29, 1, 0x2000, 21, 8},
               {29, 0, 0x2000, 22, 8},   {30, 0, 0x2000, 23, 8},  {32, 0, 0x2000, 25, 8}, {21, 0, 0x100000, 0, 52},
               {25, 0, 0x100000, 4, 52}};
  for (const Case& c : cases) {
    const Parsed p = parse(13, 4, 2, c.t, {{16, c.extra16}});
    EXPECT_EQ(p.code, c.code) << c.t;
    EXPECT_EQ(p.at(c.subAt), c.sub) << c.t;
    if (c.code == 0x2000) {
      EXPECT_EQ(p.at(0), 4u);
      EXPECT_EQ(p.at(4), 2u);
      EXPECT_EQ(p.at(12), context()->adapterSerial);
    }
  }
}

TEST_F(EventParse, BatteryStatesAreRemapped) {
  struct Case {
    uint32_t now, old, prior, current, code;
  } cases[] = {{0, 4, 1, 0, 6}, {0, 3, 3, 0, 1}, {1, 4, 1, 2, 7}, {1, 0, 0, 2, 2}, {1, 3, 3, 2, 3},
               {3, 4, 1, 3, 8}, {3, 1, 2, 3, 4}, {4, 3, 3, 1, 5}, {9, 7, 0, 0, 0}};
  for (const Case& c : cases) {
    const Parsed p = parse(14, 0, c.now, c.old);
    EXPECT_EQ(p.code, 0x4000u);
    EXPECT_EQ(p.at(0), c.prior) << c.now << "/" << c.old;
    EXPECT_EQ(p.at(4), c.current) << c.now << "/" << c.old;
    EXPECT_EQ(p.at(8), c.code) << c.now << "/" << c.old;
  }
}

TEST_F(EventParse, EnhancedBatteryCopiesOnlyWhatTheFirmwareSent) {
  // status byte 0x7F; remaining 0x1234 at 12, full 0x2345 at 14, temperature
  // 0xFFF6 (-10) at 16, voltage 4100 at 28, maximum temperature 60 at 30.
  const Parsed p = parse(22, 0, 0x1 | 0x2 | 0x20 | 0x200, 0,
                         {{12, 0x23451234}, {16, 0x0000FFF6}, {24, 0x7F}, {28, (60u << 16) | 4100u}});
  EXPECT_EQ(p.code, 0x8000000u);
  EXPECT_EQ(p.at(0), 1u);
  EXPECT_EQ(p.at(8), 0x1u | 0x2u | 0x800u | 0x8000u);  // changed fields
  EXPECT_EQ(p.at(12), 0xFu);                            // status bits 0-3 only
  EXPECT_EQ(fsaBytes(p.details.data(), 320).u16(16), 0xFFF6);
  EXPECT_EQ(fsaBytes(p.details.data(), 320).u16(24), 0x1234);
  EXPECT_EQ(fsaBytes(p.details.data(), 320).u16(22), 0);  // full capacity not sent
  EXPECT_EQ(fsaBytes(p.details.data(), 320).u16(46), 4100);
  EXPECT_EQ(fsaBytes(p.details.data(), 320).u16(44), 0);
}

TEST_F(EventParse, OneValueAndHotSpareTypes) {
  EXPECT_EQ(parse(19, 1).at(0), 2u);
  EXPECT_EQ(parse(19, 2).at(0), 1u);
  EXPECT_EQ(parse(19, 9).at(0), 100u);
  EXPECT_EQ(parse(49, 1).at(0), 0u);
  EXPECT_EQ(parse(49, 5).at(0), 2u);
  const Parsed bu = parse(42, 3, 7);
  EXPECT_EQ(bu.code, 0x8001000u);
  EXPECT_EQ(bu.at(4), 7u);
  struct Case {
    uint32_t kind, third, code, container;
  } spares[] = {{1, 2, 1, 2}, {2, 2, 3, 2}, {0, 0x80000000u, 2, 0}, {0, 3, 4, 3}, {7, 1, 5, 1}};
  for (const Case& c : spares) {
    const Parsed p = parse(55, 0, c.kind, c.third);
    EXPECT_EQ(p.code, 0x1001u);
    EXPECT_EQ(p.at(12), c.code) << c.kind;
    EXPECT_EQ(p.at(0), c.container) << c.kind;
  }
}

TEST_F(EventParse, GroupsOnlyWhenTheAdapterReportsThem) {
  const Parsed off = parse(3, 0, 0, 0, {{124, 5}, {132, 1}});
  EXPECT_EQ(off.group.kind, 0u);
  struct Case {
    uint32_t firmware, kind;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {255, 4}, {9, 5}};
  for (const Case& c : cases) {
    const Parsed p = parse(3, 0, 0, 0, {{124, 5}, {132, c.firmware}}, true);
    EXPECT_EQ(p.group.kind, c.kind) << c.firmware;
  }
  const Parsed adapter = parse(3, 0, 0, 0, {{124, 5}, {132, 1}}, true);
  EXPECT_EQ(fsaBytes(adapter.group.object, 56).u32(0), 5u);
}

TEST_F(EventParse, AdapterTextIsCopiedWhole) {
  const char* t = "Rebuild started";
  uint32_t w = 0;
  std::memcpy(&w, t + 4, 4);
  const Parsed p = parse(1, 0x75626552 /* "Rebu" */, 0, 0, {{8, w}});
  EXPECT_EQ(p.code, 0x10u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.details.data()), 8), "Rebuild ");
}

// Expanded events, straight from the firmware's record.
struct Expanded {
  std::vector<uint8_t> info = std::vector<uint8_t>(160, 0);
  uint32_t at(size_t o) const { return fsaBytes(info.data(), info.size()).u32(o); }
};

class ExpandedParse : public EventParse {
 protected:
  Expanded expand(uint32_t code, uint32_t priority, const std::vector<uint8_t>& from8 = {}) {
    std::vector<uint8_t> e(116, 0);
    FsaBytes b(e.data(), e.size());
    b.put32(0, code);
    b.put32(4, priority);
    std::copy(from8.begin(), from8.end(), e.begin() + 8);
    Expanded x;
    ParseAifExpandedEventNotifyFib(context(), 0xABCD, e.data(), x.info.data());
    return x;
  }
};

TEST_F(ExpandedParse, GroupsSubTypesAndPriority) {
  struct Case {
    uint32_t code, priority, group, subType, expectedPriority;
  } cases[] = {
      {0x0, 1, 1, 1, 1},       {0x3, 4, 1, 4, 4},       {0x1, 2, 1, 0, 2},       {0x10003, 5, 2, 4, 0},
      {0x10006, 0, 2, 0, 0},   {0x10007, 3, 2, 0, 3},   {0x10012, 3, 2, 17, 3},  {0x20002, 3, 3, 3, 3},
      {0x20009, 3, 3, 0, 3},   {0x30000, 3, 4, 1, 3},   {0x30001, 3, 4, 0, 3},   {0x40001, 3, 5, 0, 3},
      {0x50001, 3, 0, 0, 3},   {0x70000000, 2, 6, 1, 2}, {0x70000001, 2, 6, 0, 2},
  };
  for (const Case& c : cases) {
    const Expanded x = expand(c.code, c.priority);
    EXPECT_EQ(x.at(4), c.group) << std::hex << c.code;
    EXPECT_EQ(x.at(8), c.subType) << std::hex << c.code;
    EXPECT_EQ(x.at(0), c.expectedPriority) << std::hex << c.code;
  }
  EXPECT_EQ(expand(0x10006, 1).at(12), 0x10006u);  // the unknown SCSI code is kept
}

TEST_F(ExpandedParse, FirmwareFileNameEndsAtTwelveCharacters) {
  std::vector<uint8_t> from8(108, 0);
  std::memcpy(from8.data(), "abcdefghijkl", 12);      // file name, all 12 bytes
  FsaBytes(from8.data(), from8.size()).put32(12, 77);  // line (w20)
  std::memcpy(from8.data() + 16, "text", 4);
  const Expanded x = expand(0x0, 1, from8);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(x.info.data() + 12)), "abcdefghijkl");
  EXPECT_EQ(x.info[24], 0);
  EXPECT_EQ(x.at(28), 77u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(x.info.data() + 32)), "text");
}

TEST_F(ExpandedParse, ScsiAddressAndSenseBytes) {
  std::vector<uint8_t> from8(108, 0);
  from8[0] = 1;  // bus
  from8[1] = 4;  // target
  from8[2] = 0;  // LUN
  from8[3] = 3;  // sense key (b11)
  from8[4] = 0x11;
  from8[5] = 0x02;
  const Expanded nexus = expand(0x10002, 2, from8);
  EXPECT_EQ(nexus.at(12), 1u);
  EXPECT_EQ(nexus.at(16), 4u);
  EXPECT_EQ(nexus.at(52), 0xABCDu);
  EXPECT_EQ(nexus.at(56), 3u);
  const Expanded sense = expand(0x1000C, 2, from8);
  EXPECT_EQ(sense.info[56], 3);
  EXPECT_EQ(sense.info[57], 0x11);
  EXPECT_EQ(sense.info[58], 0x02);
  from8[3] = 7;  // repair possibility out of range
  EXPECT_EQ(expand(0x10004, 2, from8).at(56), 0u);
}

TEST_F(ExpandedParse, ReplacedHotSpareWithAnUnknownUniqueId) {
  std::vector<uint8_t> from8(108, 0);
  FsaBytes b(from8.data(), from8.size());
  b.put32(0, 1);           // success
  from8[4] = 0;            // spare bus
  from8[5] = 5;            // spare id
  b.put32(8, 0x7777777);   // a unique id no container has
  const Expanded x = expand(0x20003, 1, from8);
  EXPECT_EQ(x.at(8), 4u);
  EXPECT_EQ(x.at(12), 1u);
  EXPECT_EQ(x.at(20), 5u);
  EXPECT_EQ(x.at(72), 1u);
  EXPECT_EQ(x.at(60), 0u);
  EXPECT_EQ(x.at(64), 0u);
  EXPECT_EQ(x.at(68), 0u);
}

}  // namespace
