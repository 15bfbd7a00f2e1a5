// The configuration reads a controller's children are built from, against
// the emulated adapter of tests/e2e/machines/velkor-fsa-healthy (six disks
// and an enclosure processor on bus 0, a RAID 1 on disks 4-5, a RAID 5 on
// disks 1-3, disk 6 a global hot spare) and variations of it: device counts,
// channels, the device walk, containers and their cache words, SMART data,
// hot spares, and how often each record is read.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

#include "tests/velkor/fsa/adapter/EmulatedAdapter.h"
#include "velkor/fsa/adapter/DeviceCounts.h"
#include "velkor/fsa/adapter/EventDelivery.h"
#include "velkor/fsa/adapter/RaidQueries.h"
#include "velkor/fsa/containers/ContainerCache.h"
#include "velkor/fsa/devices/Channels.h"
#include "velkor/fsa/devices/Enclosure.h"
#include "velkor/fsa/devices/SmartInfo.h"
#include "velkor/fsa/devices/Spares.h"
#include "velkor/fsa/devices/StorageDevice.h"
#include "velkor/fsa/transport/HandleTable.h"

namespace {

using namespace fsa_emulated;
using nlohmann::json;

class ConfigurationReads : public EmulatedAdapter {};

TEST_F(ConfigurationReads, DeviceCountsComeFromTheConfiguration) {
  open();
  EXPECT_EQ(FsaGetPhysicalDeviceCount(h_), 7u);
  EXPECT_EQ(FsaGetLogicalDeviceCount(h_), 2u);
  EXPECT_EQ(FsaGetPhysicalDeviceCount(nullptr), 0u) << "an unknown handle";
}

TEST_F(ConfigurationReads, DeviceCountsOfAnAdapterWithoutTheDeviceConfiguration) {
  open([](json& a, json&) { a["generalInfo"]["supportedOptions2"] = 0; });
  EXPECT_EQ(FsaGetPhysicalDeviceCount(h_), 31u);
  EXPECT_EQ(FsaGetLogicalDeviceCount(h_), 31u);
}

// One callback per bus of the asked mode: bus 1 is a SCSI channel when the
// adapter options have 0x2000 and 0x4000.
TEST_F(ConfigurationReads, Channels) {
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
TEST_F(ConfigurationReads, TheDeviceWalk) {
  open();
  struct Row {
    uint32_t target;
    uint32_t peripheral;
    uint8_t slot;
    uint32_t usage;
  };
  const Row rows[] = {{0, 0, 0, 1}, {1, 0, 1, 1}, {2, 0, 2, 1}, {3, 0, 3, 1},
                      {4, 0, 4, 1}, {5, 0, 5, 1}, {32, 13, 0, 0}};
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

TEST_F(ConfigurationReads, ADiskRecordAsTheFixtureGivesIt) {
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
TEST_F(ConfigurationReads, CacheParametersAndModes) {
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

TEST_F(ConfigurationReads, ContainersWalkedFromTheConfiguration) {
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
TEST_F(ConfigurationReads, SmartData) {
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
    if (r.enabled == 1) {
      EXPECT_EQ(s.device.target, r.target);
    }
  }
  FSA_STORAGE_DEVICE beyond = at(3, 0);
  FSA_SMART_DATA s;
  EXPECT_EQ(FsaGetSmartDeviceInfo(h_, 0, &beyond, &s), 36) << "a bus the adapter lacks";
  EXPECT_EQ(FsaGetSmartDeviceInfo(h_, 0, nullptr, &s), 7);
}

// Older adapters: the device-probe answer, the slice, the drive's own mode
// page (current values, then the changeable ones) and its error count.
TEST_F(ConfigurationReads, SmartDataAskedOfTheDrive) {
  open([](json& a, json&) { a["generalInfo"]["supportedOptions2"] = 0; });
  struct Row {
    uint32_t target;
    FSA_STATUS status;
    int32_t enabled, perf;
    uint32_t mrie, timer, reportCount, errors;
    int32_t mrieChangeable;
  };
  const Row rows[] = {
      {0, 1, 1, 0, 6, 6000, 0, 0, 1},
      {1, 1, 1, 1, 4, 3000, 2, 3, 1},
      {2, 1, 0, 0, 0, 0, 0, 0, 0},   // not SMART capable
      {32, 1, 0, 0, 0, 0, 0, 0, 0},  // the enclosure processor
      {9, 12, 0, 0, 0, 0, 0, 0, 0},  // nothing answers at target 9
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
    EXPECT_EQ(s.mrieChangeable, r.mrieChangeable);
    EXPECT_EQ(s.device.target, r.target) << "the device reported (the caller's when nothing answers)";
  }
  EXPECT_EQ(count_("device 17"), 4u) << "current and changeable values of the two SMART drives, then none";
  FSA_SMART_DATA first;
  ASSERT_EQ(FsaGetSmartDeviceInfo(h_, 1, nullptr, &first), 1);
  EXPECT_EQ(first.device.target, 0u) << "the walk's first device";
  FSA_SMART_DATA second;
  ASSERT_EQ(FsaGetSmartDeviceInfo(h_, 1, &first.device, &second), 1);
  EXPECT_EQ(second.device.target, 1u);
}

TEST_F(ConfigurationReads, GlobalSparesFromTheConfiguration) {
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

TEST_F(ConfigurationReads, GlobalSparesOfAnAdapterWithoutTheConfiguration) {
  open([](json& a, json&) { a["generalInfo"]["supportedOptions2"] = 0; });
  std::vector<FSA_STORAGE_DEVICE> devices(64);
  uint32_t count = 64;
  ASSERT_EQ(FsaFailoverSpace(h_, nullptr, FSA_FF_GET_GLOBAL_SPARE, &count, devices.data()), 1);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(devices[0].target, 5u) << "slice 6 with its top bit cleared, its drive handle";
  EXPECT_EQ(count_("ct 43"), 1u);
}

TEST_F(ConfigurationReads, DedicatedSparesOfAContainer) {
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

// The configuration records are read once by the open; the children's
// reads that follow (devices, SMART, cache words, spares, containers) read
// none of them again. FsaStartGetConfig reads them again, as it is asked to.
TEST_F(ConfigurationReads, EachConfigurationRecordIsReadOncePerRead) {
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

// FsaStartGetConfig answers the status of its configuration read: a read
// that failed is never a success. The open's own read does not decide the
// open; an adapter without the device command set has no read to fail.
TEST_F(ConfigurationReads, StartGetConfigGivesTheReadsStatus) {
  struct Row {
    const char* name;
    json fault;               // the machine's fault plan entry, or null
    uint32_t options2 = ~0u;  // supportedOptions2 when set
    FSA_STATUS expected;
  };
  const Row rows[] = {
      {"healthy", nullptr, ~0u, 1},
      {"without the device command set", nullptr, 0, 1},
      {"drive record fails at the driver",
       {{"family", "fsa"}, {"command", "ct 248"}, {"errno", "EIO"}, {"count", "always"}}, ~0u, 479},
      {"drive list fails at the driver",
       {{"family", "fsa"}, {"command", "ct 247"}, {"errno", "EIO"}, {"count", "always"}}, ~0u, 479},
      {"one drive record refused by the firmware",
       {{"family", "fsa"}, {"command", "ct 248"}, {"from", 9}, {"status", 5}, {"count", 1}}, ~0u, 37},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    open([&](json& a, json& machine) {
      if (!r.fault.is_null()) machine["faults"] = json::array({r.fault});
      if (r.options2 != ~0u) a["generalInfo"]["supportedOptions2"] = r.options2;
    });
    EXPECT_EQ(FsaStartGetConfig(h_), r.expected);
    FsaCloseAdapter(h_);
    h_ = nullptr;
  }
}

// The event thread names a container by its unique id; when it has to ask
// the firmware and rebuild the container table, it does so under the
// context's container-cache mutex, so it waits while the command thread
// holds the table, and goes on once it is released.
TEST_F(ConfigurationReads, EventUidLookupWaitsForTheContainerCache) {
  open();
  FSAAPI_CONTEXT* context = UtilGetContextFromHandle(h_);
  ASSERT_NE(context, nullptr);
  tag_FSA_CONTAINER named{};
  std::unique_lock<std::recursive_mutex> held(context->containerCacheMutex);
  auto lookup = std::async(std::launch::async, [&] { PopulateContainerContents(&named, context, 1); });
  EXPECT_EQ(lookup.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  held.unlock();
  lookup.get();
  EXPECT_EQ(named.number, 1u);
  EXPECT_NE(named.uid, 0u);
}

// The shape scripts/make-machine gives (16 drives, RAID 5, 1, 10, 5 and a
// spare): the open reads each record once, the children's reads none again.
TEST_F(ConfigurationReads, ReadsDoNotGrowPerRow) {
  open([](json& a, json&) {
    json drives = json::array();
    for (int d = 1; d <= 16; ++d)
      drives.push_back({{"id", d}, {"target", d - 1}, {"blocks", 1953525168}, {"slot", d - 1}});
    drives[12]["globalSpare"] = true;
    a["drives"] = drives;
    a["enclosures"] = json::array();
    a["logicalDrives"] = {
        {{"id", 0}, {"level", 5}, {"blocks", 1000000}, {"members", {1, 2, 3}}},
        {{"id", 1}, {"level", 1}, {"blocks", 1000000}, {"members", {4, 5}}},
        {{"id", 2}, {"level", 10}, {"blocks", 1000000}, {"members", {6, 7, 8, 9}}},
        {{"id", 3}, {"level", 5}, {"blocks", 1000000}, {"members", {10, 11, 12}}}};
  });
  const std::pair<const char*, uint64_t> atOpen[] = {
      {"ct 247", 1}, {"ct 248", 16}, {"ct 229", 2}, {"ct 165", 4}, {"ct 234", 4}, {"ct 249", 4}};
  for (const auto& [name, n] : atOpen) EXPECT_EQ(count_(name), n) << name;
  FSA_STORAGE_DEVICE_INFO info;
  FSA_STORAGE_DEVICE last;
  const FSA_STORAGE_DEVICE* previous = nullptr;
  int devices = 0;
  while (FsaGetStorageDeviceInfo(h_, true, previous, &info) == 1) {
    FSA_SMART_DATA smart;
    FsaGetSmartDeviceInfo(h_, 0, &info.device, &smart);
    last = info.device;
    previous = &last;
    ++devices;
  }
  EXPECT_EQ(devices, 16);
  auto container = std::make_unique<FSA_CONTAINER_INFO_EXTND>();
  const tag_FSA_CONTAINER* prev = nullptr;
  tag_FSA_CONTAINER lastContainer;
  int containers = 0;
  while (FsaGetContainerInfo2(h_, 1, prev, container.get(), FSA_MAX_CONTAINER_INFO_EXTND_SIZE) == 1) {
    tag_FSA_CONTAINER_PARAMS params, mode;
    FsaContainerGetCacheParams(h_, container.get(), &params, 512);
    FsaContainerGetCacheMode(h_, container.get(), &mode);
    lastContainer = container->container;
    prev = &lastContainer;
    ++containers;
  }
  EXPECT_EQ(containers, 4);
  for (const auto& [name, n] : atOpen) EXPECT_EQ(count_(name), n) << name << " after the children's reads";
  EXPECT_EQ(count_("vm 12"), 16u) << "one slot question per disk";
}


}  // namespace
