// Event records as XML: one record per kind of event, compared with a golden
// file written from the record descriptions; the text must be well formed
// and no element may repeat an attribute. The address the general-update
// and expanded records fill, the firmware parameters' limit and the date of
// a polled event are checked beside.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "tests/support/TempMachine.h"
#include "velkor/backend/fsa/VelkEvent.h"
#include "velkor/fsa/adapter/ExpandedEvent.h"
#include "velkor/model/XMLWriter.h"
#include "velkor/support/Addr.h"
#include "velkor/support/SimpleXmlParser.h"

namespace {

constexpr uint32_t kDate = 1768469400;

struct Record {
  tag_FSA_EVENT e;
  Record(uint32_t code, uint32_t group = 0) {
    std::memset(&e, 0, sizeof e);
    e.code = code;
    e.group.kind = group;
    e.time = kDate;
  }
  Record& w(size_t at, uint32_t v) {
    FsaBytes(e.details, sizeof e.details).put32(at, v);
    return *this;
  }
  Record& h(size_t at, uint16_t v) {
    FsaBytes(e.details, sizeof e.details).put16(at, v);
    return *this;
  }
  Record& bytes(size_t at, std::vector<uint8_t> b) {
    std::memcpy(e.details + at, b.data(), b.size());
    return *this;
  }
  Record& text(size_t at, const char* t) {
    std::memcpy(e.details + at, t, std::strlen(t));
    return *this;
  }
  // An expanded event: priority, group, sub-type.
  static Record expanded(uint32_t priority, uint32_t group, uint32_t subType) {
    Record r(0x10000000);
    r.w(0, priority).w(4, group).w(8, subType);
    return r;
  }
};

// The events' XML as the event log writes it: one element per event.
std::string writeAll(const std::vector<Record>& records, std::vector<Addr>* addrs = nullptr) {
  char* text = nullptr;
  std::string out;
  {
    XMLWriter w(&text);
    for (const Record& r : records) {
      Addr addr;
      w.addTag("<event");
      VelkWriteEvent(r.e, w, addr);
      w.addTag("/>\n");
      if (addrs != nullptr) addrs->push_back(addr);
    }
    out = text != nullptr ? text : "";
  }  // the writer frees its text
  return out;
}

// Well formed, and no element repeats an attribute.
void expectWellFormedAndUnique(std::string xml) {
  std::string wrapped = "<events>" + xml + "</events>";
  SimpleXmlParser p(wrapped.data(), wrapped.size());
  std::set<std::string> names;
  int elements = 0;
  try {
    while (p.parseNext()) {
      if (p.getFlags() & SimpleXmlParser::kElementStart) names.clear(), ++elements;
      if (p.getFlags() & SimpleXmlParser::kAttribute) {
        const std::string name = p.getAttributeName();
        EXPECT_TRUE(names.insert(name).second) << "repeated attribute " << name;
      }
    }
  } catch (const SimpleXmlException& e) {
    ADD_FAILURE() << "malformed at " << e.offset;
  }
  EXPECT_GT(elements, 1);
}

std::vector<Record> goldenRecords() {
  std::vector<Record> r;
  r.push_back(Record(0x4, 9));
  r.push_back(Record(0x100).w(0, 1).w(12, 35));
  r.push_back(Record(0x100, 3).w(12, 19));
  r.push_back(Record(0x4000).w(0, 3).w(4, 3).w(8, 0));
  r.push_back(Record(0x4000).w(0, 1).w(4, 2).w(8, 7));
  r.push_back(Record(0x2000).w(4, 0xFFFFFFFF).w(8, 24));
  r.push_back(Record(0x2000).w(4, 3).w(8, 1));
  r.push_back(Record(0x100000, 2).w(52, 3));
  r.push_back(Record(0x8000).w(0, 7).w(4, 22).w(76, 0).w(80, 450).w(84, 0x0285).w(88, 0x0103));
  r.push_back(Record(0x8000).w(0, 8).w(4, 40).w(76, 2).w(80, 1000));
  r.push_back(Record(0x8001008).w(0, 2));
  r.push_back(Record(0x8001008).w(0, 6));
  r.push_back(Record(0x80000000).w(0, 2).w(4, 7).w(8, 2).w(12, 99));
  r.push_back(Record(0x10, 1).text(0, "Disk & <1"));
  r.push_back(Record(0x20000000).w(0, 3).w(4, 1).h(8, 70).h(10, 0).h(12, 65));
  r.push_back(Record(0x20000000).w(0, 5).h(4, 2).w(8, 3).w(12, 1).w(16, 4));
  r.push_back(Record(0x1001).w(12, 9));
  r.push_back(Record(0x8000000).w(0, 1).w(8, 0x801).w(12, 15).h(16, 0xFFF6));
  r.push_back(Record(0x8001000).w(0, 11).w(4, 19));
  r.push_back(Record(0x8000000B).w(4, 3));
  r.push_back(Record::expanded(2, 1, 1).text(12, "main.c").w(28, 77).text(32, "boot"));
  r.push_back(Record::expanded(0, 0, 0));
  r.push_back(Record::expanded(3, 2, 5).w(56, 7).w(60, 100).w(64, 200));
  r.push_back(Record::expanded(3, 2, 3).w(12, 1).w(16, 4).w(20, 2).w(56, 1));
  r.push_back(Record::expanded(1, 2, 12)
                  .bytes(56, {0x28, 0, 0, 0, 0x10, 0, 0, 0, 0x08, 0, 0, 0})
                  .bytes(68, {0x70, 0, 0x03, 0, 0, 0, 0, 0x0a, 0, 0, 0, 0, 0x11, 0, 0, 0,
                              0,    0, 0,    0, 0, 0, 0, 0,    0, 0, 0, 0, 0,    0, 0, 0xff}));
  r.push_back(Record::expanded(4, 3, 6).w(12, 2));
  r.push_back(Record::expanded(4, 3, 4).w(12, 1).w(16, 0).w(20, 5).w(24, 0).w(60, 2).w(72, 1));
  r.push_back(Record::expanded(0, 9, 1));
  r.push_back(Record::expanded(0, 5, 0));
  return r;
}

TEST(EventRecords, EveryKindAsTheGoldenFileHasIt) {
  const std::string xml = writeAll(goldenRecords());
  EXPECT_GOLDEN(xml, std::string(TEST_SOURCE_DIR) + "/golden/event-records.xml");
  expectWellFormedAndUnique(xml);
}

TEST(EventRecords, RecordsNameWhatTheyConcernInTheAddress) {
  std::vector<Addr> addrs;
  const std::vector<Record> records = goldenRecords();
  writeAll(records, &addrs);
  auto find = [&](const std::function<bool(const Record&)>& match) -> const Addr& {
    for (size_t i = 0; i < records.size(); ++i)
      if (match(records[i])) return addrs[i];
    throw std::logic_error("no such record");
  };
  auto word = [](const Record& r, size_t at) { return fsaBytes(r.e.details, 320).u32(at); };
  const Addr& pm = find([&](const Record& r) { return r.e.code == 0x20000000 && word(r, 0) == 5; });
  EXPECT_EQ(pm.getLogicalDriveID(), 3u);
  const Addr& nexus = find([&](const Record& r) { return r.e.code == 0x10000000 && word(r, 8) == 3 && word(r, 4) == 2; });
  EXPECT_EQ(nexus.getChannelID(), 1u);
  EXPECT_EQ(nexus.getDeviceID(), 4u);
  const Addr& spare = find([&](const Record& r) { return r.e.code == 0x10000000 && word(r, 8) == 4 && word(r, 4) == 3; });
  EXPECT_EQ(spare.getLogicalDriveID(), 2u);
}

TEST(EventRecords, AtMostSeventyNineFirmwareParameters) {
  for (uint32_t count : {79u, 80u, 0xFFFFFFFFu}) {
    const std::string xml = writeAll({Record(0x80000000).w(0, count).w(4 + 4 * 78, 0xFFFFFFFE)});
    EXPECT_NE(xml.find(" fwParam78=\"-2\""), std::string::npos) << count;
    EXPECT_EQ(xml.find("fwParam79"), std::string::npos) << count;
  }
  const std::string none = writeAll({Record(0x80000000).w(0, 0)});
  EXPECT_EQ(none.find("fwParam"), std::string::npos);
}

TEST(EventRecords, APolledEventIsDatedNow) {
  testsupport::TempMachine machine(R"({"clock": {"start": "2026-03-01T12:00:00Z"}, "controllers": []})");
  testsupport::EmulatedOsGuard guard(machine.directory());
  Record r(0x4);
  r.e.time = 0;
  EXPECT_NE(writeAll({r}).find(" Date=\"1772366400\" "), std::string::npos);
}

}  // namespace
