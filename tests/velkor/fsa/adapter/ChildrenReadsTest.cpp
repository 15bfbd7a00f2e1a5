// The reads a controller's children are built from, against the emulated
// adapter of tests/e2e/machines/velkor-fsa-healthy (six disks and an
// enclosure processor on bus 0, a RAID 1 on disks 4-5, a RAID 5 on disks
// 1-3, disk 6 a global hot spare) and variations of it: each call's answer
// as the records lay it out, its statuses, and how often each record is
// read.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "emulator/fsa/Family.h"
#include "emulator/machine/Counters.h"
#include "emulator/machine/EmulatedOs.h"
#include "emulator/machine/Machine.h"
#include "tests/support/TempMachine.h"
#include "velkor/fsa/adapter/DeviceCounts.h"
#include "velkor/fsa/adapter/OpenAdapter.h"
#include "velkor/fsa/adapter/RaidQueries.h"
#include "velkor/fsa/adapter/SasPhy.h"
#include "velkor/fsa/containers/ContainerCache.h"
#include "velkor/fsa/containers/ContainerInfo.h"
#include "velkor/fsa/devices/Battery.h"
#include "velkor/fsa/transport/AdapterCalls.h"
#include "velkor/fsa/devices/Channels.h"
#include "velkor/fsa/devices/Enclosure.h"
#include "velkor/fsa/devices/ErrorTunable.h"
#include "velkor/fsa/devices/Expanders.h"
#include "velkor/fsa/devices/PreservedCache.h"
#include "velkor/fsa/devices/SmartInfo.h"
#include "velkor/fsa/devices/Spares.h"
#include "velkor/fsa/devices/StorageDevice.h"

namespace {

using nlohmann::json;

json healthy() {
  std::ifstream in(std::string(TEST_SOURCE_DIR) + "/../../../e2e/machines/velkor-fsa-healthy/machine.json");
  std::stringstream s;
  s << in.rdbuf();
  return json::parse(s.str());
}

class Children : public ::testing::Test {
 protected:
  // Loads the fixture after `change` and opens its adapter read-only.
  void open(const std::function<void(json& adapter, json& machine)>& change = {}) {
    json d = healthy();
    if (change) change(d["controllers"][0], d);
    guard_.reset();  // the previous machine's Os goes back before the next comes
    machine_.reset();
    machine_ = std::make_unique<testsupport::TempMachine>(d.dump());
    guard_ = std::make_unique<testsupport::EmulatedOsGuard>(machine_->directory());
    ASSERT_EQ(FsaOpenAdapter2A("kel0", nullptr, 20884, 0, 1, nullptr, nullptr, &h_, nullptr, 1), 1);
  }
  void TearDown() override {
    if (h_ != nullptr) FsaCloseAdapter(h_);
  }
  uint64_t count_(const char* name) { return guard_->os().machine().counters().opcodeCount("fsa", name); }

  std::unique_ptr<testsupport::TempMachine> machine_;
  std::unique_ptr<testsupport::EmulatedOsGuard> guard_;
  FsaHandle h_ = nullptr;
};

FSA_STORAGE_DEVICE at(uint32_t bus, uint32_t target, uint32_t lun = 0) {
  FSA_STORAGE_DEVICE d;
  d.busNumber = bus;
  d.target = target;
  d.lun = lun;
  return d;
}

FSA_CONTAINER_INFO_EXTND* containerRecord(uint32_t number) {
  static FSA_CONTAINER_INFO_EXTND record;
  FsaInitContainerInfo(&record);
  record.container.number = number;
  return &record;
}

TEST_F(Children, DeviceCountsComeFromTheConfiguration) {
  open();
  EXPECT_EQ(FsaGetPhysicalDeviceCount(h_), 7u);
  EXPECT_EQ(FsaGetLogicalDeviceCount(h_), 2u);
  EXPECT_EQ(FsaGetPhysicalDeviceCount(nullptr), 0u) << "an unknown handle";
}

TEST_F(Children, DeviceCountsOfAnAdapterWithoutTheDeviceConfiguration) {
  open([](json& a, json&) { a["generalInfo"]["supportedOptions2"] = 0; });
  EXPECT_EQ(FsaGetPhysicalDeviceCount(h_), 31u);
  EXPECT_EQ(FsaGetLogicalDeviceCount(h_), 31u);
}

// One callback per bus of the asked mode: bus 1 is a SCSI channel when the
// adapter options have 0x2000 and 0x4000.
TEST_F(Children, Channels) {
  open([](json& a, json&) {
    a["buses"].push_back({{"initiatorId", 6}, {"state", 0}, {"type", 11}, {"ports", 4}, {"speed", 0}});
    a["generalInfo"]["options"] = a["generalInfo"]["options"].get<uint32_t>() | 0x6000u;
  });
  struct Seen {
    std::vector<_tagFSA_CHANNEL_ENUM_INFO> channels;
    std::vector<uint32_t> busCounts;
  };
  auto collect = [](uint32_t buses, const _tagFSA_CHANNEL_ENUM_INFO* channel, void* data) {
    auto* seen = static_cast<Seen*>(data);
    seen->channels.push_back(*channel);
    seen->busCounts.push_back(buses);
  };
  Seen raid, scsi;
  ASSERT_EQ(FsaEnumChannels(h_, &raid, collect), 1);
  ASSERT_EQ(FsaEnumScsiChannels(h_, &scsi, collect), 1);
  ASSERT_EQ(raid.channels.size(), 1u);
  EXPECT_EQ(raid.busCounts[0], 2u);
  EXPECT_EQ(raid.channels[0].channelNumber, 0);
  EXPECT_EQ(raid.channels[0].physicalType, 12);
  EXPECT_EQ(raid.channels[0].maxSpeedInMbps, 1200);
  EXPECT_EQ(raid.channels[0].adapterScsiId, 7);
  ASSERT_EQ(scsi.channels.size(), 1u);
  EXPECT_EQ(scsi.channels[0].channelNumber, 1);
  EXPECT_EQ(scsi.channels[0].physicalType, 11);
  EXPECT_EQ(scsi.channels[0].maxSpeedInMbps, 150) << "no speed reported: the SATA default";
  EXPECT_EQ(scsi.channels[0].channelStatus, 1);
  EXPECT_EQ(scsi.channels[0].portsMapped, 4);
}

// Each device once, in the adapter's order, then 10; a disk's slot from
// the enclosure manager.
TEST_F(Children, TheDeviceWalk) {
  open();
  struct Row {
    uint32_t target;
    uint32_t peripheral;
    uint8_t slot;
    uint32_t usage;
  };
  const Row rows[] = {{0, 0, 0, 1}, {1, 0, 1, 1}, {2, 0, 2, 1}, {3, 0, 3, 1},
                      {4, 0, 4, 1}, {5, 0, 5, 3}, {32, 13, 0, 0}};
  FSA_STORAGE_DEVICE_INFO info;
  const FSA_STORAGE_DEVICE* previous = nullptr;
  FSA_STORAGE_DEVICE last;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.target);
    ASSERT_EQ(FsaGetStorageDeviceInfo(h_, true, previous, &info), 1);
    EXPECT_EQ(info.device.busNumber, 0u);
    EXPECT_EQ(info.device.target, r.target);
    EXPECT_EQ(info.stdDevType, r.peripheral);
    EXPECT_EQ(info.rawSlotNumber, r.slot);
    EXPECT_EQ(info.storageDeviceUsage, r.usage);
    last = info.device;
    previous = &last;
  }
  EXPECT_EQ(info.numBlocks, 0u) << "the enclosure processor has no blocks";
  EXPECT_EQ(FsaGetStorageDeviceInfo(h_, true, previous, &info), FSA_STS_NO_MORE_DEVICES);
}

TEST_F(Children, ADiskRecordAsTheFixtureGivesIt) {
  open();
  FSA_STORAGE_DEVICE d = at(0, 1);
  FSA_STORAGE_DEVICE_INFO info;
  ASSERT_EQ(FsaGetStorageDeviceInfo(h_, false, &d, &info), 1);
  EXPECT_EQ(std::string(info.vendorId.begin(), info.vendorId.end()), "VNDR    ");
  EXPECT_EQ(std::string(info.productId.begin(), info.productId.end()), "DISK-1T         ");
  EXPECT_EQ(uint64_t{info.numBlocksHigh} << 32 | info.numBlocks, 1953525168u);
  EXPECT_EQ(info.bytesPerBlock, 512u);
  EXPECT_EQ(info.negotiatedSpeedInMbps, 12000u);
  EXPECT_EQ(info.physicalHandle, 0x00000001u) << "bus 0, LUN 0, target 1 (wide handle)";
  EXPECT_EQ(info.removableMedia, 0u);
}

// Cache settings and modes of each container, from the configuration
// cache: words 144 and 148; the mode's write word from the flags (bit 0: 8,
// bit 1: 4) and word 156 (1: 2).
TEST_F(Children, CacheParametersAndModes) {
  open([](json& a, json&) {
    a["logicalDrives"][0]["readCache"] = 2;
    a["logicalDrives"][0]["writeCache"] = 3;
    a["logicalDrives"][0]["cacheFlags"] = 3;
    a["logicalDrives"][0]["writeCacheMode"] = 1;
  });
  struct Row {
    uint32_t container;
    FSA_STATUS status;
    uint32_t read, write, modeRead, modeWrite;
  };
  const Row rows[] = {
      {0, 1, 2, 3, 2, 14},
      {1, 1, 1, 1, 1, 8},
      {7, 1, 0, 0, 0, 0},  // not an adapter's container: found or not, 1
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.container);
    tag_FSA_CONTAINER_PARAMS params{9, 9}, mode{9, 9};
    EXPECT_EQ(FsaContainerGetCacheParams(h_, containerRecord(r.container), &params, 512), r.status);
    EXPECT_EQ(FsaContainerGetCacheMode(h_, containerRecord(r.container), &mode), r.status);
    EXPECT_EQ(params.readSetting, r.read);
    EXPECT_EQ(params.writeSetting, r.write);
    EXPECT_EQ(mode.readSetting, r.modeRead);
    EXPECT_EQ(mode.writeSetting, r.modeWrite);
  }
  EXPECT_EQ(FsaContainerGetCacheParams(nullptr, containerRecord(0), nullptr, 0), 9);
}

TEST_F(Children, ContainersWalkedFromTheConfiguration) {
  open([](json& a, json&) {
    a["logicalDrives"][0]["blockSize"] = 4096;
    a["logicalDrives"].push_back(
        {{"id", 2}, {"name", "striped-mirror"}, {"level", 10}, {"blocks", 2000000}, {"members", {1, 2, 4, 5}}});
  });
  auto info = std::make_unique<FSA_CONTAINER_INFO_EXTND>();
  struct Row {
    uint32_t number;
    uint64_t bytes;
    uint32_t blockSize;
    uint32_t members;
  };
  const Row rows[] = {
      {0, 1953000000ull * 4096, 4096, 2}, {1, 3906000000ull * 512, 512, 3}, {2, 2000000ull * 512, 512, 4}};
  const tag_FSA_CONTAINER* previous = nullptr;
  tag_FSA_CONTAINER last;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.number);
    ASSERT_EQ(FsaGetContainerInfo2(h_, 1, previous, info.get(), FSA_MAX_CONTAINER_INFO_EXTND_SIZE), 1);
    EXPECT_EQ(info->container.number, r.number);
    EXPECT_EQ(info->sizeInBytes, r.bytes);
    EXPECT_EQ(info->blockSize, r.blockSize);
    EXPECT_EQ(info->numberOfElements, r.members);
    last = info->container;
    previous = &last;
  }
  EXPECT_EQ(FsaGetContainerInfo2(h_, 1, previous, info.get(), FSA_MAX_CONTAINER_INFO_EXTND_SIZE), 17);
}

// SMART data of the cached devices: bytes 272-287 of the record.
TEST_F(Children, SmartData) {
  open();
  struct Row {
    uint32_t target;
    FSA_STATUS status;
    int32_t enabled, perf;
    uint32_t mrie, timer, reportCount, errors;
  };
  const Row rows[] = {
      {0, 1, 1, 0, 6, 6000, 0, 0},
      {1, 1, 1, 1, 4, 3000, 2, 3},
      {2, 1, 0, 0, 0, 0, 0, 0},  // no SMART data
      {9, 10, 0, 0, 0, 0, 0, 0},  // no such device
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.target);
    FSA_STORAGE_DEVICE d = at(0, r.target);
    FSA_SMART_DATA s;
    EXPECT_EQ(FsaGetSmartDeviceInfo(h_, 0, &d, &s), r.status);
    EXPECT_EQ(s.smartEnabled, r.enabled);
    EXPECT_EQ(s.smartPerf, r.perf);
    EXPECT_EQ(s.smartMRIE, r.mrie);
    EXPECT_EQ(s.smartIntervalTimer, r.timer);
    EXPECT_EQ(s.smartRCount, r.reportCount);
    EXPECT_EQ(s.smartErrorCount, r.errors);
    if (r.enabled == 1) EXPECT_EQ(s.device.target, r.target);
  }
  FSA_STORAGE_DEVICE beyond = at(3, 0);
  FSA_SMART_DATA s;
  EXPECT_EQ(FsaGetSmartDeviceInfo(h_, 0, &beyond, &s), 36) << "a bus the adapter lacks";
  EXPECT_EQ(FsaGetSmartDeviceInfo(h_, 0, nullptr, &s), 7);
}

TEST_F(Children, GlobalSparesFromTheConfiguration) {
  open([](json& a, json&) { a["drives"][4]["globalSpare"] = true; });
  std::vector<FSA_STORAGE_DEVICE> devices(64);
  struct Row {
    uint32_t room;
    FSA_STATUS status;
    uint32_t count;
  };
  // The list ends silently when the caller's room is full.
  const Row rows[] = {{64, 1, 2}, {1, 1, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.room);
    uint32_t count = r.room;
    EXPECT_EQ(FsaFailoverSpace(h_, nullptr, FSA_FF_GET_GLOBAL_SPARE, &count, devices.data()), r.status);
    EXPECT_EQ(count, r.count);
  }
  uint32_t count = 64;
  ASSERT_EQ(FsaFailoverSpace(h_, nullptr, FSA_FF_GET_GLOBAL_SPARE, &count, devices.data()), 1);
  EXPECT_EQ(devices[0].target, 4u);
  EXPECT_EQ(devices[1].target, 5u);
  EXPECT_EQ(devices[1].storageDeviceType, 0u) << "firmware device type 1";
}

TEST_F(Children, GlobalSparesOfAnAdapterWithoutTheConfiguration) {
  open([](json& a, json&) { a["generalInfo"]["supportedOptions2"] = 0; });
  std::vector<FSA_STORAGE_DEVICE> devices(64);
  uint32_t count = 64;
  ASSERT_EQ(FsaFailoverSpace(h_, nullptr, FSA_FF_GET_GLOBAL_SPARE, &count, devices.data()), 1);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(devices[0].target, 5u) << "slice 6 with its top bit cleared, its drive handle";
  EXPECT_EQ(count_("ct 43"), 1u);
}

TEST_F(Children, DedicatedSparesOfAContainer) {
  open([](json& a, json&) {
    a["drives"][5]["globalSpare"] = false;
    a["logicalDrives"][1]["spares"] = {6};
  });
  std::vector<FSA_STORAGE_DEVICE> devices(64);
  tag_FSA_CONTAINER parity{1, 0, 0}, mirror{0, 0, 0}, missing{9, 0, 0};
  struct Row {
    const tag_FSA_CONTAINER* container;
    uint32_t room;
    FSA_STORAGE_DEVICE* devices;
    FSA_STATUS status;
    uint32_t count;
  };
  const Row rows[] = {
      {&parity, 64, devices.data(), 1, 1},
      {&mirror, 64, devices.data(), 1, 0},
      {&parity, 0, devices.data(), 5, 1},  // no room: the count only
      {&parity, 0, nullptr, 1, 1},
      {&missing, 64, devices.data(), 11, 64},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.container->number);
    uint32_t count = r.room;
    EXPECT_EQ(FsaFailoverSpace(h_, r.container, FSA_FF_GETFAILOVER, &count, r.devices), r.status);
    EXPECT_EQ(count, r.count);
  }
  uint32_t count = 64;
  ASSERT_EQ(FsaFailoverSpace(h_, &parity, FSA_FF_GETFAILOVER, &count, devices.data()), 1);
  EXPECT_EQ(devices[0].target, 5u);
  EXPECT_EQ(FsaFailoverSpace(h_, &parity, 99, &count, devices.data()), 29) << "an unknown sub-command";
}

// The alarm flags byte (0x2 enabled, 0x4 sounding) as operations 0 and 3
// read it.
TEST_F(Children, AlarmStates) {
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

TEST_F(Children, AlarmStatuses) {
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

TEST_F(Children, BatteryFromTheBasicAnswer) {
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

TEST_F(Children, BatteryFromTheEnhancedAnswer) {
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

TEST_F(Children, BatteryStatuses) {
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

TEST_F(Children, ErrorTunableProfiles) {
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

TEST_F(Children, PreservedCache) {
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

TEST_F(Children, ExpanderCountAddressAndSmp) {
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

TEST_F(Children, SmpStatuses) {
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

TEST_F(Children, AdapterSasPhys) {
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
TEST_F(Children, ConnectorMap) {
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

TEST_F(Children, NoConnectorMap) {
  open([](json& a, json&) {
    a["generalInfo"]["supportedOptions"] = a["generalInfo"]["supportedOptions"].get<uint32_t>() | 0x100u;
  });
  std::vector<uint8_t> map(64);
  EXPECT_EQ(FsaGetConnectorMap(h_, map.data()), 6);
}

// SES-2 processors report type 80 in parameter 4; a SAF-TE processor's
// configuration and status come whole, the status in pieces.
TEST_F(Children, EnclosureProcessors) {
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

// The configuration records are read once by the open; the children's
// reads that follow (devices, SMART, cache words, spares, containers) read
// none of them again. FsaStartGetConfig reads them again, as it is asked to.
TEST_F(Children, EachConfigurationRecordIsReadOncePerRead) {
  open();
  EXPECT_EQ(count_("ct 248"), 7u);
  EXPECT_EQ(count_("ct 234"), 2u);
  EXPECT_EQ(count_("ct 249"), 2u);
  FSA_STORAGE_DEVICE_INFO info;
  FSA_STORAGE_DEVICE last;
  const FSA_STORAGE_DEVICE* previous = nullptr;
  while (FsaGetStorageDeviceInfo(h_, true, previous, &info) == 1) {
    FSA_SMART_DATA smart;
    FsaGetSmartDeviceInfo(h_, 0, &info.device, &smart);
    last = info.device;
    previous = &last;
  }
  auto container = std::make_unique<FSA_CONTAINER_INFO_EXTND>();
  const tag_FSA_CONTAINER* prev = nullptr;
  tag_FSA_CONTAINER lastContainer;
  while (FsaGetContainerInfo2(h_, 1, prev, container.get(), FSA_MAX_CONTAINER_INFO_EXTND_SIZE) == 1) {
    tag_FSA_CONTAINER_PARAMS params, mode;
    FsaContainerGetCacheParams(h_, container.get(), &params, 512);
    FsaContainerGetCacheMode(h_, container.get(), &mode);
    lastContainer = container->container;
    prev = &lastContainer;
  }
  std::vector<FSA_STORAGE_DEVICE> spares(64);
  uint32_t n = 64;
  FsaFailoverSpace(h_, nullptr, FSA_FF_GET_GLOBAL_SPARE, &n, spares.data());
  EXPECT_EQ(count_("ct 248"), 7u);
  EXPECT_EQ(count_("ct 234"), 2u);
  EXPECT_EQ(count_("ct 249"), 2u);
  EXPECT_EQ(count_("vm 12"), 6u) << "one slot question per disk";
  ASSERT_EQ(FsaStartGetConfig(h_), 1);
  EXPECT_EQ(count_("ct 248"), 14u);
}

// The request of each call as the firmware receives it: the FIB command,
// its Size field (container commands go as 2048-byte FIBs, Size 2016, on
// this large-FIB adapter) and the data words that carry the request (offsets from
// the data area, FIB byte 32). The first frame of the call whose command
// (and, for FIB 500, VM command) matches is checked.
TEST_F(Children, RequestBytes) {
  open();
  struct Row {
    const char* name;
    std::function<void(FsaHandle)> call;
    uint16_t command;
    uint32_t vm;  // data word 0 of a FIB 500
    uint16_t size;
    std::vector<std::pair<size_t, uint32_t>> words;
  };
  const Row rows[] = {
      {"a PHY read for a counter refresh",
       [](FsaHandle h) {
         _FSA_SAS_PHY_ENTITY p;
         FsaGetAdapterSasPhyInfo(h, 3, &p, 1);
       },
       612, 0, 20, {{0, 3}, {16, 1}}},
      {"the expander count",
       [](FsaHandle h) {
         uint32_t n = 0;
         FsaGetExpanderCount(h, &n);
       },
       910, 0, 480, {{0, 2}, {4, 0}, {16, 0}, {24, 4}}},
      {"an expander's address",
       [](FsaHandle h) {
         uint8_t a[9];
         const uint32_t n = 9;
         FsaGetSASAddress(h, 0, &n, a);
       },
       910, 0, 480, {{0, 3}, {4, 0}, {24, 9}}},
      {"an SMP request",
       [](FsaHandle h) {
         const uint8_t frame[8] = {0x40, 0x01, 0, 0, 0, 0, 0, 0};
         uint8_t response[64];
         const uint32_t room = 64;
         FsaSendSMPCommand(h, 0, 8, frame, response, &room);
       },
       910, 0, 480, {{0, 0}, {4, 0}, {16, 0}, {20, 8}, {24, 64}, {28, 0x0140}}},
      {"the error-handling profile",
       [](FsaHandle h) {
         uint32_t p = 0;
         FsaGetErrorTunableProfileID(h, &p);
       },
       500, 33, 296, {{0, 33}, {28, 0}}},
      {"the battery: object 0, SCSI method 3, control 0x30000, 24 bytes",
       [](FsaHandle h) {
         FSA_BATTERY_INFO b;
         FsaBattery(h, 2, &b);
       },
       500, 3, 44, {{0, 3}, {4, 9}, {8, 3}, {12, 0}, {16, 0x30000}}},
      {"the preserved-cache summary",
       [](FsaHandle h) {
         auto info = std::make_unique<FSA_PRESERVED_CACHE_INFO>();
         FsaGetPreservedLogicalDriveInfo(h, info.get());
       },
       500, 2, 2016, {{0, 2}, {4, 262}, {20, 0xFFFFFFFF}}},
      {"the alarm state",
       [](FsaHandle h) {
         FSA_ALARM_SETTING a;
         FsaAlarm(h, 0, &a);
       },
       500, 2, 2016, {{4, 190}, {8, 1}}},
      {"an enclosure processor's information",
       [](FsaHandle h) {
         FSA_ENCLOSURE_MGT r;
         r.functionCode = FSA_ECM_GET_EMP_INFO;
         r.parameters[0] = 0;
         FsaEnclosureMgt(h, &r);
       },
       500, 12, 480, {{0, 12}, {4, 7u << 16}, {8, 0}}},
      {"a container's dedicated spares: its unique id first",
       [](FsaHandle h) {
         tag_FSA_CONTAINER c{1, 0, 0};
         uint32_t n = 64;
         std::vector<FSA_STORAGE_DEVICE> d(64);
         FsaFailoverSpace(h, &c, FSA_FF_GETFAILOVER, &n, d.data());
       },
       500, 2, 2016, {{4, 165}, {8, 1}}},
  };
  auto& log = emulator::fsa::runnerOf(guard_->os().machine())->log();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const size_t before = log.size();
    r.call(h_);
    const emulator::fsa::ReceivedFrame* found = nullptr;
    for (size_t i = before; i < log.size() && found == nullptr; ++i) {
      const auto& b = log[i].bytes;
      if (b.size() < 36) continue;
      const uint16_t command = static_cast<uint16_t>(b[4] | b[5] << 8);
      uint32_t vm = 0;
      std::memcpy(&vm, b.data() + 32, 4);
      if (command == r.command && (command != 500 || vm == r.vm)) found = &log[i];
    }
    ASSERT_NE(found, nullptr);
    const auto& b = found->bytes;
    EXPECT_EQ(b[8] | b[9] << 8, r.size);
    for (const auto& [offset, value] : r.words) {
      uint32_t word = 0;
      std::memcpy(&word, b.data() + 32 + offset, 4);
      EXPECT_EQ(word, value) << "data offset " << offset;
    }
  }
  uint32_t n = 64;
  std::vector<FSA_STORAGE_DEVICE> d(64);
  tag_FSA_CONTAINER parity{1, 0, 0};
  const size_t before = log.size();
  FsaFailoverSpace(h_, &parity, FSA_FF_GETFAILOVER, &n, d.data());
  bool asked = false;
  for (size_t i = before; i < log.size(); ++i) {
    const auto& b = log[i].bytes;
    uint32_t code = 0, p1 = 0, p2 = 0;
    std::memcpy(&code, b.data() + 36, 4);
    std::memcpy(&p1, b.data() + 40, 4);
    std::memcpy(&p2, b.data() + 44, 4);
    if (code == 43) {
      asked = true;
      EXPECT_EQ(p1, 0xA00001u) << "the container's unique id";
      EXPECT_EQ(p2, 2u);
    }
  }
  EXPECT_TRUE(asked);
}

}  // namespace
