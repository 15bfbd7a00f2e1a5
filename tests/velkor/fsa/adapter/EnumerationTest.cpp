// Adapter enumeration against a machine with scripted adapters.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <string>
#include <vector>

#include "tests/velkor/fsa/adapter/AdapterFixture.h"
#include "velkor/fsa/adapter/AdapterEnum.h"
#include "velkor/fsa/adapter/BrundCheck.h"

namespace {

using namespace testsupport;

struct Seen {
  std::vector<std::pair<FSA_STATUS, std::wstring>> calls;
  std::vector<_tagFSA_ADAPTER_ENUM_INFO> records;
  FSA_STATUS answer = 1;
};

FSA_STATUS collect(FSA_STATUS code, _tagFSA_ADAPTER_ENUM_INFO* record, void* data) {
  Seen* seen = static_cast<Seen*>(data);
  seen->calls.emplace_back(code, record != nullptr ? std::wstring(record->adapterName) : L"");
  if (record != nullptr) seen->records.push_back(*record);
  return seen->answer;
}

TEST(Enumeration, AdaptersAtZeroAndTwoThenTheClosingCall) {
  KelMachine m;
  m.os().adapters[0] = healthyAdapter();
  m.os().adapters[2] = healthyAdapter();
  Seen seen;
  EXPECT_EQ(FsaEnumAdaptersA(nullptr, "", &seen, collect), 1);
  const std::vector<std::pair<FSA_STATUS, std::wstring>> expected = {
      {1, L"kel0"}, {1, L"kel2"}, {4, L""}};
  EXPECT_EQ(seen.calls, expected);
  // Nodes for the three hosts of the driver; kel1 answers nothing (skipped).
  struct stat st;
  ASSERT_EQ(platform::os().stat("/dev/kel2", &st), 0);
  EXPECT_EQ(major(st.st_rdev), 250u);
  EXPECT_EQ(minor(st.st_rdev), 2u);
  EXPECT_NE(platform::os().stat("/dev/kel3", &st), 0);
  // Every index up to 15 is probed through its node; nothing stays open.
  EXPECT_EQ(m.os().openNodes(), 0);
}

TEST(Enumeration, RecordFieldsFromTheReplies) {
  KelMachine m;
  ScriptedAdapter a = healthyAdapter();
  a.fibReplies[706] = healthySupplement(1u << 25);
  a.fibReplies[906] = {1, 0, 0, 0, 0x11, 0, 0, 0, 0x22, 0, 0, 0, 0x33, 0, 0, 0};
  m.os().adapters[0] = a;
  Seen seen;
  FsaEnumAdaptersA(nullptr, "", &seen, collect);
  ASSERT_EQ(seen.records.size(), 1u);
  const _tagFSA_ADAPTER_ENUM_INFO& r = seen.records[0];
  EXPECT_EQ(std::wstring(r.adapterName), L"kel0");
  EXPECT_EQ(std::wstring(r.adapterTypeText), L"Series 9 Adapter");
  EXPECT_EQ(std::wstring(r.hostName), L"array-7");
  EXPECT_EQ(r.serialNumber[0], 0x11u);  // the manufacturing serial
  EXPECT_EQ(r.serialNumber[1], 0x22u);
  EXPECT_EQ(r.manufacturingWord, 0x33u);
  EXPECT_EQ(r.firmwareMajor, 7u);
  EXPECT_EQ(r.firmwareMinor, 5u);
  EXPECT_EQ(r.oemId, 1u);
  EXPECT_EQ(r.maxPorts, 8u);
  EXPECT_EQ(r.availability, 3);
  EXPECT_EQ(r.clusterFlag, 0u);
  EXPECT_EQ(m.os().log, (std::vector<std::string>{"open /dev/kel0 ro", "FIB 703", "FIB 706", "FIB 906"}));
}

TEST(Enumeration, WithoutSupplementOrSerial) {
  KelMachine m;
  ScriptedAdapter a = healthyAdapter();
  a.fibReplies[703] = healthyAdapterInfo(0);  // no supplement bit
  m.os().adapters[0] = a;
  Seen seen;
  FsaEnumAdaptersA(nullptr, "", &seen, collect);
  ASSERT_EQ(seen.records.size(), 1u);
  EXPECT_EQ(seen.records[0].manufacturingWord, 0xFFFFFFFFu);
  EXPECT_EQ(seen.records[0].maxPorts, 0u);
  EXPECT_EQ(seen.records[0].serialNumber[0], 0x00C0FFEEu);
  EXPECT_EQ(m.os().log, (std::vector<std::string>{"open /dev/kel0 ro", "FIB 703"}));
}

TEST(Enumeration, StatusesAndStops) {
  struct Row {
    const char* name;
    bool adapter;
    const char* typeText;
    uint64_t virtualAddress;
    FSA_STATUS answer;
    FSA_STATUS status;
    size_t calls;
  };
  const Row rows[] = {
      // /proc/scsi/scsi holds its ordinary header: with no adapter that reads as 1072.
      {"no adapter", false, "", 0, 1, 1072, 1},
      {"one adapter", true, "Series 9 Adapter", 0, 1, 1, 2},
      {"a second-line model", true, "Brund 3200 x", 0, 1, 1072, 2},
      {"a second-line adapter is not reported", true, "Series 9 Adapter", 0x010203040506, 1, 3, 1},
      {"the callback stops at the first", true, "Series 9 Adapter", 0, 0, 1, 1},
  };
  for (const Row& row : rows) {
    KelMachine m;
    if (row.adapter) {
      ScriptedAdapter a = healthyAdapter();
      a.fibReplies[706] = healthySupplement();
      common::ByteWriter w(a.fibReplies[706]);
      w.fill(0, 19, 0);
      w.text(0, 19, row.typeText);
      w.uintLe(200, 6, row.virtualAddress);
      m.os().adapters[0] = a;
    }
    Seen seen;
    seen.answer = row.answer;
    EXPECT_EQ(FsaEnumAdaptersA(nullptr, "", &seen, collect), row.status) << row.name;
    EXPECT_EQ(seen.calls.size(), row.calls) << row.name;
  }
}

}  // namespace
