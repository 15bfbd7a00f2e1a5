// Capability, count and state queries and the single-field settings of the
// controller data, through the controller facade against emulated firmware.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "emulator/dcmd/FrameLog.h"
#include "tests/tolmar/model/ControllerDataFixture.h"
#include "tolmar/model/Adapter.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace adapter_queries_test {

using emulator::zorvath::frameLog;
using tolmar::Adapter;

struct StatusBitCase {
  const char* name;
  size_t byte;
  int bit;
  std::function<int32_t(Adapter&, uint32_t*)> call;
};
struct AnswerBitCase {
  const char* name;
  size_t byte;
  int bit;
  int32_t fail;  // -1: the load's status
  std::function<int32_t(Adapter&)> call;
};

const StatusBitCase kStatusBitCases[] = {
#define STATUS_BIT(query, type, byte, bit)                  \
  {#query, byte, bit, [](Adapter& a, uint32_t* v) {         \
     type o = 0xAB;                                          \
     int32_t st = a.query(&o);                               \
     *v = o;                                                 \
     return st;                                              \
   }},
#define ANSWER_BIT(query, byte, bit, fail)
#include "tests/tolmar/model/QueryBits.def"
#undef ANSWER_BIT
#undef STATUS_BIT
};
const AnswerBitCase kAnswerBitCases[] = {
#define STATUS_BIT(query, type, byte, bit)
#define ANSWER_BIT(query, byte, bit, fail) \
  {#query, byte, bit, fail, [](Adapter& a) { return a.query(); }},
#include "tests/tolmar/model/QueryBits.def"
#undef ANSWER_BIT
#undef STATUS_BIT
};

using ctlrdata_test::hex;

std::string hexKey(size_t offset) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%zX", offset);
  return buf;
}

// A controller whose information record holds `fill` everywhere but at the
// bytes given; further controller members come from `extra`.
std::string machineWith(uint8_t fill, const std::map<size_t, std::vector<uint8_t>>& info,
                        const nlohmann::json& extra = nlohmann::json::object()) {
  nlohmann::json raw = nlohmann::json::object();
  if (fill != 0) raw["0x0"] = hex(std::vector<uint8_t>(2488, fill));
  for (const auto& [off, bytes] : info) raw[hexKey(off)] = hex(bytes);
  nlohmann::json ctrl = {{"info", {{"raw", raw}}}};
  for (auto it = extra.begin(); it != extra.end(); ++it) ctrl[it.key()] = it.value();
  return ctlrdata_test::machineWith(ctrl);
}

class AdapterQueries : public ctlrdata_test::EmulatedAdapter {
 protected:
  void load(const std::string& description) { openAdapter(description); }
  // A new controller data object (empty caches) on the same machine.
  void fresh() { freshAdapter(); }
  // From now on the controller answers `opcode` with `status` (discovery has
  // read what it needs already).
  void failOpcode(const char* opcode, int status) {
    nlohmann::json d = nlohmann::json::parse(machine_->description());
    d["controllers"][0]["statuses"][opcode] = status;
    machine_->setDescription(d.dump());
  }
  size_t count(uint32_t opcode) const { return ctlrdata_test::framesWith(opcode).size(); }
};

// Every one-bit query reads its own bit: set alone it answers 1, cleared in
// a record of ones it answers 0.
TEST_F(AdapterQueries, StatusQueriesReadTheirOwnBit) {
  for (const StatusBitCase& c : kStatusBitCases) {
    SCOPED_TRACE(c.name);
    load(machineWith(0, {{c.byte, {static_cast<uint8_t>(1u << c.bit)}}}));
    uint32_t v = 7;
    EXPECT_EQ(c.call(a(), &v), 0);
    EXPECT_EQ(v, 1u);
    load(machineWith(0xFF, {{c.byte, {static_cast<uint8_t>(~(1u << c.bit))}}}));
    EXPECT_EQ(c.call(a(), &v), 0);
    EXPECT_EQ(v, 0u);
  }
}

TEST_F(AdapterQueries, AnswerQueriesReadTheirOwnBitAndAnswerTheirFailureValue) {
  for (const AnswerBitCase& c : kAnswerBitCases) {
    SCOPED_TRACE(c.name);
    load(machineWith(0, {{c.byte, {static_cast<uint8_t>(1u << c.bit)}}}));
    EXPECT_EQ(c.call(a()), 1);
    load(machineWith(0xFF, {{c.byte, {static_cast<uint8_t>(~(1u << c.bit))}}}));
    EXPECT_EQ(c.call(a()), 0);
    failOpcode("0x01010000", 45);
    fresh();
    EXPECT_EQ(c.call(a()), c.fail == -1 ? 45 : c.fail);
  }
}

TEST_F(AdapterQueries, FailedLoadLeavesEveryOutputUnchanged) {
  load(machineWith(0, {}));
  failOpcode("0x01010000", 45);
  failOpcode("0x010E0201", 46);
  for (const StatusBitCase& c : kStatusBitCases) {
    SCOPED_TRACE(c.name);
    uint32_t v = 0;
    EXPECT_EQ(c.call(a(), &v), 45);
    EXPECT_EQ(v, 0xABu);  // the preset the case wrote
  }
  uint16_t pds = 0x1234;
  EXPECT_EQ(a().getPdCount(&pds), 45);
  EXPECT_EQ(pds, 0x1234);
  uint8_t join = 9;
  EXPECT_EQ(a().isJoinMirrorSupported(&join), 46);
  EXPECT_EQ(join, 9);
  uint8_t t1 = 5, t2 = 6;
  EXPECT_EQ(a().getPerfTunerValue(1, &t1, &t2), 45);
  EXPECT_EQ(t1, 5);
  EXPECT_EQ(t2, 6);
}

TEST_F(AdapterQueries, RecordIsReadOnceExceptByTheLockKeyRebootQuery) {
  load(machineWith(0, {{1528, {0x40}}}));
  uint8_t v = 0;
  EXPECT_EQ(a().isPowerStateSupported(&v), 0);
  EXPECT_EQ(a().isMemoryPresent(&v), 0);
  EXPECT_EQ(a().isNCQSupported(), 0);
  EXPECT_EQ(count(0x01010000), 1u);
  EXPECT_EQ(a().islockKeyRebootRequired(&v), 0);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(a().islockKeyRebootRequired(&v), 0);
  EXPECT_EQ(count(0x01010000), 3u);
  // The fresh record serves the later queries.
  EXPECT_EQ(a().isPDTempSupported(&v), 0);
  EXPECT_EQ(count(0x01010000), 3u);
}

TEST_F(AdapterQueries, MultiByteAndMultiBitFields) {
  load(machineWith(0, {{111, {8}},
                       {1472, {0x34, 0x12}},
                       {1480, {0x02, 0x01}},
                       {1488, {0x00, 0x20}},
                       {1496, {2}},
                       {1529, {0x18 | 0x04}},
                       {1583, {0xFE}},
                       {1584, {1, 2, 3, 4, 5, 6, 7, 8}},
                       {1930, {0x5A}},
                       {1936, {0x00, 0x01}},
                       {1993, {41, 52}},
                       {1996, {240, 0}},
                       {2021, {3}},
                       {2024, {0x02}},
                       {2120, {0xF9}}}));
  uint8_t b = 0;
  uint16_t w = 0;
  EXPECT_EQ(a().getPortCount(&b), 0);
  EXPECT_EQ(b, 8);
  EXPECT_EQ(a().getVdCount(&w), 0);
  EXPECT_EQ(w, 0x1234);
  EXPECT_EQ(a().getPdCount(&w), 0);
  EXPECT_EQ(w, 0x0102);
  EXPECT_EQ(a().getCtrlMemorySize(&w), 0);
  EXPECT_EQ(w, 0x2000);
  EXPECT_EQ(a().getMaxHANodes(&b), 0);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(a().getMaintenanceMode(&b), 0);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(a().getPerfMode(&b), 0);
  EXPECT_EQ(b, 2);
  uint8_t first = 0, second = 0;
  EXPECT_EQ(a().getPerfTunerValue(2, &first, &second), 0);
  EXPECT_EQ(first, 5);
  EXPECT_EQ(second, 6);
  // Only four pairs exist.
  EXPECT_EQ(a().getPerfTunerValue(4, &first, &second), -1);
  EXPECT_EQ(a().getlockKeyBinding(&b), 0);
  EXPECT_EQ(b, 0x5A);
  EXPECT_EQ(a().isSSCSupported(&b), 0);
  EXPECT_EQ(b, 1);
  uint8_t sensor = 0, temp = 0;
  EXPECT_EQ(a().istempSensorRocSpt(&sensor, &temp), 0);
  EXPECT_EQ(sensor, 0);
  EXPECT_EQ(temp, 41);
  EXPECT_EQ(a().istempSensorCtrlSpt(&sensor, &temp), 0);
  EXPECT_EQ(temp, 52);
  EXPECT_EQ(a().getMaxConfigurablePDs(&w), 0);
  EXPECT_EQ(w, 240);
  EXPECT_EQ(a().getNumVFsEnabled(&b), 0);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(a().getsupportPersonalityChange(&b), 0);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(a().getProfileMgmtSupport(&b), 0);
  EXPECT_EQ(b, 0);  // bits 1-2 of 0xF9
}

TEST_F(AdapterQueries, ZeroConfigurableDrivesReadsAsSixteen) {
  load(machineWith(0, {}));
  uint16_t w = 0;
  EXPECT_EQ(a().getMaxConfigurablePDs(&w), 0);
  EXPECT_EQ(w, 16);
}

TEST_F(AdapterQueries, RecordsOtherThanTheInformation) {
  std::vector<uint8_t> mfc(80, 0);
  mfc[64] = 0x10;
  std::vector<uint8_t> bios(64, 0);
  bios[9] = 0x21;
  bios[63] = static_cast<uint8_t>(0x100 - 0x21);
  load(machineWith(0, {}, {{"records", {{"0x010E0201", hex(mfc)}, {"0x010C0100", hex(bios)}}}}));
  uint8_t v = 7;
  EXPECT_EQ(a().isJoinMirrorSupported(&v), 0);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(a().is512EmulMFCSupported(&v), 0);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(a().getbiosEKMStatus(&v), 0);
  EXPECT_EQ(v, 0x21);
  mfc[64] = 0x00;
  load(machineWith(0, {}, {{"records", {{"0x010E0201", hex(mfc)}}}}));
  EXPECT_EQ(a().isJoinMirrorSupported(&v), 0);
  EXPECT_EQ(v, 1);
}

TEST_F(AdapterQueries, QueriesThatLoadThePropertiesToo) {
  load(machineWith(0, {{1507, {0x40}}, {2024, {0x20}}}));
  uint8_t v = 0;
  EXPECT_EQ(a().isSnapshotSupported(&v), 0);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(a().isLDExtensionSupported(), 1);
  EXPECT_EQ(count(0x01020100), 1u);
  failOpcode("0x01020100", 3);
  fresh();
  v = 9;
  EXPECT_EQ(a().isSnapshotSupported(&v), 3);
  EXPECT_EQ(v, 9);
  EXPECT_EQ(a().isLDExtensionSupported(), 0);
}

TEST_F(AdapterQueries, QueriesWithTwoBitsOrALevel) {
  struct Case {
    std::map<size_t, std::vector<uint8_t>> info;
    int32_t qvExt, asd;
  } cases[] = {
      {{{2044, {0x01}}, {2120, {0x01}}}, 1, 0},
      {{{2044, {0x01}}}, 0, 0},
      {{{2120, {0x01}}}, 0, 0},
      {{{1457, {0x10}}}, 0, 1},
      {{{1510, {0x04}}}, 0, 1},
  };
  for (const Case& c : cases) {
    load(machineWith(0, c.info));
    EXPECT_EQ(a().isSupportQvArrayExt(), c.qvExt);
    EXPECT_EQ(a().isCtrlASD(), c.asd);
  }
  failOpcode("0x01010000", 45);
  fresh();
  EXPECT_EQ(a().isSupportQvArrayExt(), 1);
  EXPECT_EQ(a().isCtrlASD(), 0);

  struct Level {
    uint8_t b1500, b1501, level;
    int32_t answer;
  } levels[] = {
      {0x01, 0x00, 0, 1}, {0x01, 0x10, 0, 0},  {0x02, 0x20, 1, 1},  {0x02, 0x00, 1, 0},
      {0x04, 0x40, 5, 1}, {0x00, 0x40, 5, 0},  {0x08, 0x80, 35, 1}, {0x08, 0x00, 35, 0},
      {0xFF, 0xEF, 6, 0}, {0xFF, 0xEF, 10, 0},
  };
  for (const Level& l : levels) {
    SCOPED_TRACE(int{l.level});
    load(machineWith(0, {{1500, {l.b1500, l.b1501}}}));
    EXPECT_EQ(a().getSupportedRaidLevelsForBV(l.level), l.answer);
  }
}

TEST_F(AdapterQueries, TransportReadyIsAnyNonZeroByte) {
  load(machineWith(0, {{1998, {7}}}));
  EXPECT_EQ(a().isTransportReadySupported(), 1);
  load(machineWith(0, {}));
  EXPECT_EQ(a().isTransportReadySupported(), 0);
}

TEST_F(AdapterQueries, CachedOnlyQueriesAnswerZeroWithoutARecord) {
  load(machineWith(0, {{1958, {0x20}}, {1959, {0x10}}}));
  EXPECT_EQ(a().isPointInTimeProgressSupported(), 0);
  EXPECT_EQ(a().isSupportEnclExt(), 0);
  EXPECT_EQ(count(0x01010000), 0u);
  uint8_t v = 0;
  a().isPowerStateSupported(&v);
  EXPECT_EQ(a().isPointInTimeProgressSupported(), 1);
  EXPECT_EQ(a().isSupportEnclExt(), 1);
}

TEST_F(AdapterQueries, DomainIdIsLowerCaseHexInByteOrder) {
  std::vector<uint8_t> id = {0x00, 0x1a, 0xff, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7e};
  load(machineWith(0, {{2004, id}}));
  std::string text = "unchanged";
  EXPECT_EQ(a().getDomainId(&text), 0);
  EXPECT_EQ(text, "001aff1000000000000000000000007e");
  failOpcode("0x01010000", 45);
  fresh();
  text = "unchanged";
  EXPECT_EQ(a().getDomainId(&text), 45);
  EXPECT_EQ(text, "unchanged");
}

}  // namespace adapter_queries_test

namespace adapter_queries_test {

// Each capability reads its own bit: the enhanced foreign import bit is not
// the enhanced RAID 1E bit, and the thermal-poll bit is neither.
TEST_F(AdapterQueries, ForeignImportAndRaid1ECapabilityBits) {
  struct Case {
    size_t byte;
    uint8_t value;
    uint8_t foreign, raid1E;
  } cases[] = {
      {1506, 0x10, 1, 0},
      {1958, 0x10, 0, 1},
      {2024, 0x04, 0, 0},
      {1506, 0xEF, 0, 0},
  };
  for (const Case& c : cases) {
    load(machineWith(0, {{c.byte, {c.value}}}));
    uint8_t foreign = 0xAB, raid1E = 0xAB;
    EXPECT_EQ(a().isNewFrnCfgAPISupported(&foreign), 0);
    EXPECT_EQ(a().isEnhancedRaid1Esupported(&raid1E), 0);
    EXPECT_EQ(foreign, c.foreign) << c.byte;
    EXPECT_EQ(raid1E, c.raid1E) << c.byte;
  }
}

}  // namespace adapter_queries_test
