// What stands around the drives of the emulated adapter of
// tests/e2e/machines/velkor-fsa-healthy: alarm, battery, error-handling
// profile, preserved cache, expanders and SMP, the adapter's SAS PHYs, the
// connector map and the enclosure processors; each call's record fields and
// statuses.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/velkor/fsa/adapter/EmulatedAdapter.h"
#include "velkor/fsa/adapter/SasPhy.h"
#include "velkor/fsa/devices/Battery.h"
#include "velkor/fsa/devices/Enclosure.h"
#include "velkor/fsa/devices/ErrorTunable.h"
#include "velkor/fsa/devices/Expanders.h"
#include "velkor/fsa/devices/PreservedCache.h"
#include "velkor/fsa/transport/AdapterCalls.h"

namespace {

using namespace fsa_emulated;
using nlohmann::json;

class PeripheralReads : public EmulatedAdapter {};

// The alarm flags byte (0x2 enabled, 0x4 sounding) as operations 0 and 3
// read it.
TEST_F(PeripheralReads, AlarmStates) {
  struct Row {
    int flags;
    int operation;
    uint32_t state;
  };
  const Row rows[] = {{0, 0, 0}, {2, 0, 1}, {6, 0, 1}, {0, 3, 2}, {2, 3, 0}, {6, 3, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.flags * 10 + r.operation);
    open([&](json& a, json&) { a["alarm"] = r.flags; });
    FSA_ALARM_SETTING s;
    EXPECT_EQ(FsaAlarm(h_, r.operation, &s), 1);
    EXPECT_EQ(s.state, r.state);
    FsaCloseAdapter(h_);
    h_ = nullptr;
  }
}

TEST_F(PeripheralReads, AlarmStatuses) {
  open([](json& a, json&) { a["generalInfo"]["options"] = a["generalInfo"]["options"].get<uint32_t>() & ~0x800u; });
  FSA_ALARM_SETTING s;
  EXPECT_EQ(FsaAlarm(h_, 0, &s), 604) << "no alarm on this adapter";
  FsaCloseAdapter(h_);
  h_ = nullptr;
  open([](json&, json& m) {
    // The open reads the alarm once; the fault starts with the next read.
    m["faults"] = {{{"family", "fsa"}, {"command", "ct 190"}, {"from", 2}, {"count", "always"}, {"status", 4}}};
  });
  EXPECT_EQ(FsaAlarm(h_, 0, &s), 604) << "the firmware's 4";
  EXPECT_EQ(FsaAlarm(h_, 7, &s), 7);
}

// Enabling, disabling, sounding and silencing, each read back as the
// firmware keeps it; the requests' records as sent.
TEST_F(PeripheralReads, AlarmChanges) {
  open({}, 1);
  struct Row {
    const char* name;
    int operation;
    FSA_ALARM_SETTING setting;
    FSA_STATUS status;
    int flags;  // the alarm byte after it
  };
  const Row rows[] = {
      {"enable", 1, {1, 0, 0}, 1, 2},
      {"sound, mode -1", 2, {1, -1, 0}, 1, 6},
      {"silence", 2, {0, 0, 0}, 1, 2},
      {"sound, mode 3 with its value", 2, {1, 3, 440}, 1, 6},
      {"a sound mode other than 2, 3 and -1", 2, {1, 5, 0}, 7, 6},
      {"disable, which silences", 1, {0, 0, 0}, 1, 0},
      {"a state other than 0 and 1", 1, {2, 0, 0}, 7, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FSA_ALARM_SETTING s = r.setting;
    EXPECT_EQ(FsaAlarm(h_, r.operation, &s), r.status);
    EXPECT_EQ(json::parse(machine_->description())["controllers"][0]["alarm"], r.flags);
  }
}

TEST_F(PeripheralReads, AlarmChangesNeedWriteAccess) {
  open();
  FSA_ALARM_SETTING s{1, -1, 0};
  EXPECT_EQ(FsaAlarm(h_, 1, &s), 122);
  EXPECT_EQ(FsaAlarm(h_, 2, &s), 122);
  EXPECT_EQ(json::parse(machine_->description())["controllers"][0].value("alarm", 0), 0) << "nothing sent";
}

TEST_F(PeripheralReads, BatteryFromTheBasicAnswer) {
  open();
  FSA_BATTERY_INFO b;
  ASSERT_EQ(FsaBattery(h_, 2, &b), 1);
  EXPECT_EQ(b.validFlags, 0x8000883Fu);
  EXPECT_EQ(b.statusBits, 0x1u);
  EXPECT_EQ(b.temperature, 3031);
  EXPECT_EQ(b.voltage, 4100);
  EXPECT_EQ(b.current, -12);
  EXPECT_EQ(b.designCapacity, 1200);
  EXPECT_EQ(b.fullChargeCapacity, 1150);
  EXPECT_EQ(b.remainingCapacity, 1100);
  EXPECT_EQ(b.lastReconditionDate, 1767225600u);
  EXPECT_EQ(b.nextReconditionDate, 1769904000u);
  FSA_BATTERY_INFO v1;
  ASSERT_EQ(FsaBattery(h_, 1, &v1), 1);
  EXPECT_EQ(v1.validFlags, 0x8000083Fu) << "version 1 has no voltage";
  EXPECT_EQ(FsaBattery(h_, 3, &v1), 7);
}

TEST_F(PeripheralReads, BatteryFromTheEnhancedAnswer) {
  open([](json& a, json&) {
    a["battery"]["flags"] = 0x2000;
    // E 0x1 | 0x2 | 0x4 | 0x800 | 0x4000; remaining 900, full 1000,
    // temperature 2990, status bits 0x9, voltage 4050.
    a["battery"]["enhanced"] =
        "07 48 00 00 00 00 84 03 e8 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ae 0b 00 00 09 00 00 00 "
        "00 00 00 00 00 00 d2 0f 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
  });
  FSA_BATTERY_INFO b;
  ASSERT_EQ(FsaBattery(h_, 2, &b), 1);
  EXPECT_EQ(b.validFlags, 0x1u | 0x2u | 0x4u | 0x800u | 0x8000u);
  EXPECT_EQ(b.statusBits, 0x9u);
  EXPECT_EQ(b.remainingCapacity, 900);
  EXPECT_EQ(b.fullChargeCapacity, 1000);
  EXPECT_EQ(b.temperature, 2990);
  EXPECT_EQ(b.voltage, 4050);
}

TEST_F(PeripheralReads, BatteryStatuses) {
  struct Row {
    const char* name;
    std::function<void(json&, json&)> change;
    FSA_STATUS status;
  };
  const Row rows[] = {
      {"no battery", [](json& a, json&) { a.erase("battery"); }, 620},
      {"the basic read fails",
       [](json&, json& m) {
         m["faults"] = {{{"family", "fsa"}, {"opcode", "device 196608"}, {"status", 5}, {"count", 100}}};
       },
       72},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    open(r.change);
    FSA_BATTERY_INFO b;
    EXPECT_EQ(FsaBattery(h_, 2, &b), r.status);
    EXPECT_EQ(b.validFlags, 0u);
    FsaCloseAdapter(h_);
    h_ = nullptr;
  }
}

TEST_F(PeripheralReads, ErrorTunableProfiles) {
  struct Row {
    int code;
    uint32_t profile;
  };
  const Row rows[] = {{1, 1}, {2, 2}, {3, 3}, {15, 4}, {0, 0}, {7, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    open([&](json& a, json&) { a["errorTunableProfile"] = r.code; });
    uint32_t profile = 99;
    EXPECT_EQ(FsaGetErrorTunableProfileID(h_, &profile), 1);
    EXPECT_EQ(profile, r.profile);
    FsaCloseAdapter(h_);
    h_ = nullptr;
  }
}

TEST_F(PeripheralReads, PreservedCache) {
  struct Row {
    const char* name;
    json cache;  // null: none
    FSA_STATUS status;
    uint32_t version, count, pages;
  };
  json sixtyFive = json::array();
  for (int i = 0; i < 65; ++i) sixtyFive.push_back("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
  const Row rows[] = {
      {"none", nullptr, 6, 0, 0, 0},
      {"version 2, three entries",
       {{"version", 2},
        {"totalPages", 800},
        {"entries",
         {"01 00 00 00 32 00 00 00 00 00 00 00 00 00 00 00", "02 00 00 00 19 00 00 00 00 00 00 00 00 00 00 00",
          "03 00 00 00 0a 00 00 00 00 00 00 00 00 00 00 00"}}},
       1, 2, 3, 800},
      {"version 1 carries no page total",
       {{"version", 1}, {"totalPages", 800}, {"entries", {"01 00 00 00 32 00 00 00 00 00 00 00 00 00 00 00"}}},
       1, 1, 1, 0},
      {"version 3", {{"version", 3}, {"entries", json::array()}}, 31, 0, 0, 0},
      {"more than 64 entries", {{"version", 1}, {"entries", sixtyFive}}, 6, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    open([&](json& a, json&) {
      if (!r.cache.is_null()) a["preservedCache"] = r.cache;
    });
    auto info = std::make_unique<FSA_PRESERVED_CACHE_INFO>();
    EXPECT_EQ(FsaGetPreservedLogicalDriveInfo(h_, info.get()), r.status);
    EXPECT_EQ(info->version, r.version);
    EXPECT_EQ(info->count, r.count);
    EXPECT_EQ(info->totalPages, r.pages);
    if (r.count == 3) {
      EXPECT_EQ(info->entries[2][0], 3);
      EXPECT_EQ(info->entries[2][4], 0x0a);
    }
    FsaCloseAdapter(h_);
    h_ = nullptr;
  }
}

TEST_F(PeripheralReads, ExpanderCountAddressAndSmp) {
  open();
  uint32_t count = 0;
  ASSERT_EQ(FsaGetExpanderCount(h_, &count), 1);
  EXPECT_EQ(count, 1u);
  uint8_t address[9] = {};
  const uint32_t length = 9;
  ASSERT_EQ(FsaGetSASAddress(h_, 0, &length, address), 1);
  EXPECT_EQ(std::vector<uint8_t>(address, address + 8),
            (std::vector<uint8_t>{0x50, 0x01, 0x89, 0xa7, 0xf5, 0xaf, 0x10, 0x00}));
  const uint8_t reportManufacturer[8] = {0x40, 0x01, 0, 0, 0, 0, 0, 0};
  std::vector<uint8_t> response(64, 0xEE);
  const uint32_t room = 64;
  ASSERT_EQ(FsaSendSMPCommand(h_, 0, 8, reportManufacturer, response.data(), &room), 1);
  EXPECT_EQ(response[0], 0x41);
  EXPECT_EQ(std::string(response.begin() + 20, response.begin() + 26), "EXP-24");
}

TEST_F(PeripheralReads, SmpStatuses) {
  open();
  std::vector<uint8_t> request(600, 0);
  request[0] = 0x40;
  request[1] = 0x10;
  std::vector<uint8_t> response(1024, 0);
  struct Row {
    const char* name;
    uint32_t expander, length, room;
    FSA_STATUS status;
  };
  const Row rows[] = {
      {"a request above 452 bytes without generic SMP", 0, 453, 64, 670},
      {"a response room above 452 bytes without generic SMP", 0, 8, 453, 671},
      {"an expander the adapter lacks", 3, 8, 64, 661},
      {"a response larger than the room", 0, 8, 2, 5},
      {"function not supported: a four-byte answer", 0, 8, 4, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(FsaSendSMPCommand(h_, r.expander, r.length, request.data(), response.data(), &r.room), r.status);
  }
}

TEST_F(PeripheralReads, AdapterSasPhys) {
  open();
  _FSA_SAS_PHY_ENTITY phy;
  ASSERT_EQ(FsaGetAdapterSasPhyInfo(h_, 0, &phy, 0), 1);
  EXPECT_EQ(phy.deviceType(), 1) << "the upper four bits moved down";
  EXPECT_EQ(phy.attachedDeviceType(), 1);
  EXPECT_EQ(phy.invalidDwordCount(), 3u);
  EXPECT_EQ(phy.runningDisparityCount(), 2u);
  EXPECT_EQ(phy.lossOfDwordSyncCount(), 1u);
  EXPECT_EQ(FsaGetAdapterSasPhyInfo(h_, 0, &phy, 1), 1) << "a counter refresh";
  EXPECT_EQ(phy.invalidDwordCount(), 3u) << "reading does not clear";
}

// The connector map the open reads (feature bit 8): two connectors, three
// lanes; the whole reply up to the records' end and 12 bytes more.
TEST_F(PeripheralReads, ConnectorMap) {
  open([](json& a, json&) {
    a["generalInfo"]["supportedOptions"] = a["generalInfo"]["supportedOptions"].get<uint32_t>() | 0x100u;
    a["connectorMap"] = {
        {"connectors", {"00 01 02 03 04 05 06 07 08 09 0a 0b", "10 11 12 13 14 15 16 17 18 19 1a 1b"}},
        {"lanes",
         {"20 21 22 23 00 25 26 27 28 29 2a 2b 2c 2d 2e 2f", "30 31 32 33 00 35 36 37 38 39 3a 3b 3c 3d 3e 3f",
          "40 41 42 43 01 45 46 47 48 49 4a 4b 4c 4d 4e 4f"}}};
  });
  unsigned size = 0;
  ASSERT_EQ(FsaGetConnectorMapSize(h_, &size), 1);
  ASSERT_EQ(size, 20u + 12 * 2 + 16 * 3);
  std::vector<uint8_t> map(size);
  ASSERT_EQ(FsaGetConnectorMap(h_, map.data()), 1);
  EXPECT_EQ(map[4], 3);
  EXPECT_EQ(map[5], 2);
  EXPECT_EQ(map[8], 0x00);
  EXPECT_EQ(map[8 + 12], 0x10);
  EXPECT_EQ(map[8 + 24 + 16 * 2 + 4], 0x01) << "the third lane names connector 1";
}

TEST_F(PeripheralReads, NoConnectorMap) {
  open([](json& a, json&) {
    a["generalInfo"]["supportedOptions"] = a["generalInfo"]["supportedOptions"].get<uint32_t>() | 0x100u;
  });
  std::vector<uint8_t> map(64);
  EXPECT_EQ(FsaGetConnectorMap(h_, map.data()), 6);
}

// SES-2 processors report type 80 in parameter 4; a SAF-TE processor's
// configuration and status come whole, the status in pieces.
TEST_F(PeripheralReads, EnclosureProcessors) {
  open([](json& a, json&) {
    a["enclosures"].push_back({{"bus", 0}, {"target", 33}, {"lun", 0}, {"kind", "safte"}, {"slots", {1, 2, 0, 3}}});
  });
  FSA_ENCLOSURE_MGT count;
  count.functionCode = FSA_ECM_GET_EMP_COUNT;
  ASSERT_EQ(FsaEnclosureMgt(h_, &count), 1);
  EXPECT_EQ(count.inlineData[0], 2);
  struct Row {
    uint32_t index;
    uint32_t target, type;
  };
  for (const Row& r : {Row{0, 32, 80}, Row{1, 33, 0}}) {
    FSA_ENCLOSURE_MGT info;
    info.functionCode = FSA_ECM_GET_EMP_INFO;
    info.parameters[0] = r.index;
    ASSERT_EQ(FsaEnclosureMgt(h_, &info), 1);
    EXPECT_EQ(info.parameters[1], r.target);
    EXPECT_EQ(info.parameters[3], r.type);
  }
  FSA_ENCLOSURE_MGT none;
  none.functionCode = FSA_ECM_GET_EMP_INFO;
  none.parameters[0] = 2;
  EXPECT_EQ(FsaEnclosureMgt(h_, &none), 264) << "no such processor";
  FSA_ENCLOSURE_MGT config;
  config.functionCode = FSA_ECM_ENCLOSURE_OP;
  config.subCommand = kEcmReadConfig;
  config.parameters[0] = 1;
  ASSERT_EQ(FsaEnclosureMgt(h_, &config), 1);
  EXPECT_EQ(config.inlineData[2], 4) << "slot count";
  FSA_ENCLOSURE_MGT status;
  status.functionCode = FSA_ECM_ENCLOSURE_OP;
  status.subCommand = kEcmReadStatus;
  status.parameters[0] = 1;
  ASSERT_EQ(FsaEnclosureMgt(h_, &status), 1);
  const uint32_t ids[4] = {0, 1, 0xFFFFFFFF, 2};
  for (size_t slot = 0; slot < 4; ++slot) {
    uint32_t id = 0;
    std::memcpy(&id, status.inlineData.data() + 44 * slot, 4);
    EXPECT_EQ(id, ids[slot]) << slot;
  }
  EXPECT_EQ(count_("ct 83"), 3u) << "908 bytes in pieces of 448";
}


}  // namespace
