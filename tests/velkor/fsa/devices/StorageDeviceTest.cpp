// Storage devices from the configuration cache: the record's fields, the
// device walk by channel mode and its statuses, device positions.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/containers/ContainerState.h"
#include "velkor/fsa/devices/StorageDevice.h"

namespace storage_device_test {

using namespace fsatest;

class Cache : public ConfigCacheView {
 public:
  std::vector<CachedPhyDevView> phys;
  std::vector<CachedLogDevView> top, second;
  std::vector<CachedPhyDevView>& physicalDevices() override { return phys; }
  std::vector<CachedLogDevView>& topLevelLogicalDevices() override { return top; }
  std::vector<CachedLogDevView>& secondLevelLogicalDevices() override { return second; }
};

void put64(std::vector<uint8_t>& r, size_t off, uint64_t v) { std::memcpy(r.data() + off, &v, 8); }

// A disk at bus/target/LUN; slot version 4 so no enclosure request is made.
CachedPhyDevView phy(uint32_t bus, uint32_t target, uint32_t lun, uint32_t handle = 0xFFFFFFFF) {
  CachedPhyDevView p;
  p.record.assign(432, 0);
  p.deviceType = 1;
  put32(p.record.data(), 8, handle);
  put32(p.record.data(), 12, bus);
  put32(p.record.data(), 16, target);
  put64(p.record, 24, lun);
  p.record[82] = 4;
  return p;
}

struct Fixture {
  ScopedFibDriver driver;
  OpenAdapter adapter{FSA_ACC_READ_ONLY};
  Cache cache;
  Fixture() {
    auto& c = adapter.context();
    c.supplementOptions2 = kFsaOptions2LogicalPhysical;
    c.busCount = 2;
    c.adapterInfoOptions = 0x6000;  // bus 1 is a SCSI channel
    FsaContainerStateOf(c).configCache = &cache;
  }
  ~Fixture() { FsaContainerStateOf(adapter.context()).configCache = nullptr; }
};

// Walks with next set from the first device until a status other than 1.
std::vector<uint32_t> walk(FsaHandle h, bool scsi, FSA_STATUS* last) {
  std::vector<uint32_t> targets;
  FSA_STORAGE_DEVICE_INFO info;
  const FSA_STORAGE_DEVICE* from = nullptr;
  FSA_STORAGE_DEVICE dev;
  for (int guard = 0; guard < 50; ++guard) {
    *last = scsi ? FsaGetScsiStorageDeviceInfo(h, true, from, &info) : FsaGetStorageDeviceInfo(h, true, from, &info);
    if (*last != 1) break;
    targets.push_back(info.device.busNumber * 100 + info.device.target);
    dev = info.device;
    from = &dev;
  }
  return targets;
}

TEST(StorageDevice, WalkByChannelMode) {
  struct Row {
    const char* name;
    std::vector<std::pair<uint32_t, uint32_t>> devices;  // bus, target
    std::vector<uint32_t> raid, scsi;                   // bus * 100 + target
  };
  const Row rows[] = {
      {"empty cache", {}, {}, {}},
      {"RAID only", {{0, 1}, {0, 2}}, {1, 2}, {}},
      {"SCSI channel devices are passed over", {{0, 1}, {1, 5}, {1, 6}, {0, 3}}, {1, 3}, {105, 106}},
      {"trailing SCSI devices end the walk", {{0, 1}, {1, 5}}, {1}, {105}},
      {"leading SCSI devices", {{1, 5}, {0, 2}}, {2}, {105}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Fixture f;
    for (auto [bus, target] : r.devices) f.cache.phys.push_back(phy(bus, target, 0));
    FSA_STATUS last = 0;
    EXPECT_EQ(walk(f.adapter.handle(), false, &last), r.raid);
    EXPECT_EQ(last, FSA_STS_NO_MORE_DEVICES);
    EXPECT_EQ(walk(f.adapter.handle(), true, &last), r.scsi);
    EXPECT_EQ(last, FSA_STS_NO_MORE_DEVICES);
    EXPECT_TRUE(f.driver.os().calls.empty()) << "the cache answers without the firmware";
  }
}

TEST(StorageDevice, OneDeviceStatuses) {
  struct Row {
    const char* name;
    bool withDevice;
    uint32_t bus, target;
    bool scsi;
    FSA_STATUS status;
  };
  const Row rows[] = {
      {"known device", true, 0, 2, false, 1},
      {"no device, no next", false, 0, 0, false, 7},
      {"bus beyond the adapter", true, 2, 2, false, 36},
      {"wrong channel mode", true, 1, 5, false, 28},
      {"SCSI device asked as SCSI", true, 1, 5, true, 1},
      {"RAID device asked as SCSI", true, 0, 2, true, 28},
      {"unknown device", true, 0, 9, false, 10},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Fixture f;
    f.cache.phys = {phy(0, 2, 0), phy(1, 5, 0)};
    FSA_STORAGE_DEVICE dev;
    dev.busNumber = r.bus;
    dev.target = r.target;
    FSA_STORAGE_DEVICE_INFO info;
    const FSA_STORAGE_DEVICE* d = r.withDevice ? &dev : nullptr;
    const FSA_STATUS st = r.scsi ? FsaGetScsiStorageDeviceInfo(f.adapter.handle(), false, d, &info)
                                 : FsaGetStorageDeviceInfo(f.adapter.handle(), false, d, &info);
    EXPECT_EQ(st, r.status);
    if (st == 1) {
      EXPECT_EQ(info.device.busNumber, r.bus);
      EXPECT_EQ(info.device.target, r.target);
      EXPECT_EQ(info.device.adapterSerial, 0x1234u);
    }
  }
}

TEST(StorageDevice, EntryStatusesAndTheDeviceCommandPath) {
  Fixture f;
  f.cache.phys = {phy(0, 2, 0)};
  FSA_STORAGE_DEVICE_INFO info;
  EXPECT_EQ(FsaGetStorageDeviceInfo(fsaHandleFromValue(7), true, nullptr, &info), 9);
  f.adapter.context().pausedFlag = 1;
  EXPECT_EQ(FsaGetStorageDeviceInfo(f.adapter.handle(), true, nullptr, &info), 129);
  f.adapter.context().pausedFlag = 0;
  // Without the configuration cache devices are asked one by one: device
  // command 1 for the first device ({0, 0, 1}); refused, there is none.
  f.adapter.context().supplementOptions2 = 0;
  f.driver.os().calls.clear();
  EXPECT_EQ(FsaGetStorageDeviceInfo(f.adapter.handle(), true, nullptr, &info), FSA_STS_NO_MORE_DEVICES);
  ASSERT_FALSE(f.driver.os().calls.empty());
  const std::vector<uint8_t>& fib = f.driver.os().calls.front().bytes;
  uint32_t words[4] = {};
  std::memcpy(words, fib.data() + 48, sizeof words);
  EXPECT_EQ(words[0], 1u) << "control command";
  EXPECT_EQ(words[1], 0u);
  EXPECT_EQ(words[2], 0u);
  EXPECT_EQ(words[3], 1u) << "the first device";
}

TEST(StorageDevice, DeviceIndex) {
  Fixture f;
  f.cache.phys = {phy(0, 2, 0), phy(0, 2, 1), phy(1, 5, 0)};
  FSA_STORAGE_DEVICE d;
  d.busNumber = 0;
  d.target = 2;
  d.lun = 1;
  EXPECT_EQ(FsaGetDeviceIndex(f.adapter.handle(), nullptr, true), 0);
  EXPECT_EQ(FsaGetDeviceIndex(f.adapter.handle(), nullptr, false), -1);
  EXPECT_EQ(FsaGetDeviceIndex(f.adapter.handle(), &d, false), 1) << "LUN tells the devices apart";
  EXPECT_EQ(FsaGetDeviceIndex(f.adapter.handle(), &d, true), 2);
  d.target = 3;
  EXPECT_EQ(FsaGetDeviceIndex(f.adapter.handle(), &d, false), -1);
  f.adapter.context().pausedFlag = 1;
  EXPECT_EQ(FsaGetDeviceIndex(f.adapter.handle(), nullptr, true), -1);
}

TEST(StorageDevice, RecordFields) {
  Fixture f;
  f.adapter.context().supplementOptions2 |= 0x4 | 0x40;  // power management, quickstow
  CachedPhyDevView p = phy(0, 3, 0, 0x00000003);
  auto& r = p.record;
  put32(r.data(), 32, 6000);
  r[36] = 12;
  r[38] = 2;                    // cache setting -> 3
  r[39] = 5;
  put64(r, 40, 0x100000002ull);  // block count
  put64(r, 48, 0x300000004ull);
  put64(r, 56, 0x500000006ull);
  put32(r.data(), 64, 512);
  r[68] = 0x10 | 0x40 | 0x02;   // adapter managed, flag 2, blinking -> usage 1
  r[69] = 0x03;                 // quickstow capable and assigned
  r[70] = 0x04;                 // flag 5: 2
  put64(r, 72, 0x1122334455667788ull);
  r[80] = 0x00;
  r[81] = 0x80;
  std::memcpy(r.data() + 88, "VENDOR  ", 8);
  put32(r.data(), 336, 1);
  put32(r.data(), 352, 7);
  put32(r.data(), 356, 9);
  put32(r.data(), 400, 0x87654321);
  f.cache.phys = {p};
  const std::vector<uint8_t> before = f.cache.phys[0].record;

  FSA_STORAGE_DEVICE_INFO a, b;
  ASSERT_EQ(FsaGetStorageDeviceInfo(f.adapter.handle(), true, nullptr, &a), 1);
  ASSERT_EQ(FsaGetStorageDeviceInfo(f.adapter.handle(), true, nullptr, &b), 1);
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "the same record twice";
  EXPECT_EQ(f.cache.phys[0].record, before) << "the cached record is not changed";
  EXPECT_EQ(a.device.storageDeviceType, 0u);
  EXPECT_EQ(a.storageDeviceClass, 0u);
  EXPECT_EQ(a.storageDeviceUsage, 1u);
  EXPECT_EQ(a.taskInProgress, 1u);
  EXPECT_EQ(a.adapterManaged, 1u);
  EXPECT_EQ(a.removableMedia, 1u);
  EXPECT_EQ(std::string(a.vendorId.data(), 8), "VENDOR  ");
  EXPECT_EQ(a.numBlocks, 2u);
  EXPECT_EQ(a.numBlocksHigh, 1u);
  EXPECT_EQ(a.numUsableBlocks, 4u);
  EXPECT_EQ(a.numUsableBlocksHigh, 3u);
  EXPECT_EQ(a.maxUsableBlocks, 6u);
  EXPECT_EQ(a.maxUsableBlocksHigh, 5u);
  EXPECT_EQ(a.bytesPerBlock, 512u);
  EXPECT_EQ(a.isBlinking, 1u);
  EXPECT_EQ(a.negotiatedBusType, 12u);
  EXPECT_EQ(a.negotiatedSpeedInMbps, 6000u);
  EXPECT_EQ(a.diskCacheSetting, 3u);
  EXPECT_EQ(a.fingerprint, 0x1122334455667788ull);
  EXPECT_EQ(a.rawSlotNumber, 255);
  EXPECT_EQ(a.enclNvsramIndex, 5);
  EXPECT_EQ(a.slotInfoVersion, 4);
  EXPECT_EQ(a.pmState, 7u);
  EXPECT_EQ(a.pmSupportedStates, 9u);
  EXPECT_EQ(a.physicalHandle, 3u);
  EXPECT_EQ(a.quickstowCapable, 1u);
  EXPECT_EQ(a.quickstowAssigned, 1u);
  EXPECT_EQ(a.passThroughFlag2, 1u);
  EXPECT_EQ(a.passThroughFlag5, 2u);
  EXPECT_EQ(a.connectorIds, (std::array<uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(a.connectorWord, 0x87654321u);
}

TEST(StorageDevice, FingerprintFromWorldWideNameBytes) {
  Fixture f;
  CachedPhyDevView p = phy(0, 3, 0);
  put64(p.record, 72, 0x99);
  const uint8_t wwn[8] = {0x50, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
  std::memcpy(p.record.data() + 288, wwn, 8);
  f.cache.phys = {p};
  FSA_STORAGE_DEVICE_INFO info;
  ASSERT_EQ(FsaGetStorageDeviceInfo(f.adapter.handle(), true, nullptr, &info), 1);
  EXPECT_EQ(info.fingerprint, 0x5001020304050607ull);
  f.cache.phys[0].record[288] = 0x20;
  ASSERT_EQ(FsaGetStorageDeviceInfo(f.adapter.handle(), true, nullptr, &info), 1);
  EXPECT_EQ(info.fingerprint, 0x99u);
}

TEST(StorageDevice, TemperatureFromContainerCommand) {
  struct Row {
    uint32_t options3, handle, bus, status;
    bool asked;
    uint32_t supported, temperature;
  };
  const Row rows[] = {
      {0x8, 3, 0, 218, true, 1, 41},
      {0x8, 3, 0, 219, true, 0, 0},           // command failed: no temperature
      {0, 3, 0, 218, false, 0, 0},            // option off
      {0x8, 0xFFFFFFFF, 0, 218, false, 0, 0}, // handle not known
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.options3 + r.handle + r.status);
    Fixture f;
    f.adapter.context().supplementOptions3 = r.options3;
    f.cache.phys = {phy(r.bus, 3, 0, r.handle)};
    std::vector<std::vector<uint8_t>> sent;
    f.driver.os().script = [&](unsigned long, uint8_t* b, size_t size) {
      sent.emplace_back(b, b + size);
      put32(b, 32, 0);
      put32(b, 40, r.status);
      put32(b, 44, 1);
      put32(b, 48, 41);
      put32(b, 52, 0xFFFFFFFF);
      return 0;
    };
    FSA_STORAGE_DEVICE_INFO info;
    ASSERT_EQ(FsaGetStorageDeviceInfo(f.adapter.handle(), true, nullptr, &info), 1);
    ASSERT_EQ(sent.size(), r.asked ? 1u : 0u);
    if (r.asked) {
      EXPECT_EQ(le32(sent[0], 36), 265u);
      EXPECT_EQ(le32(sent[0], 40), r.handle);
      EXPECT_EQ(le32(sent[0], 44), 1u);
      EXPECT_EQ(le32(sent[0], 48), 0u);
    }
    EXPECT_EQ(info.temperatureIsSupported, r.supported);
    EXPECT_EQ(info.recentTemperature, r.temperature);
  }
}

// A disk whose slot information is of version 3 or below asks the enclosure
// manager (function 9, the device handle); answer words 3 and 5 give slot
// and enclosure. A failing request keeps the cached enclosure index.
TEST(StorageDevice, SlotFromTheEnclosureManager) {
  struct Row {
    uint8_t version, peripheral;
    uint32_t ecmStatus;
    bool asked;
    uint8_t slot, enclosure;
  };
  const Row rows[] = {
      {3, 0, 0, true, 0x21, 0x02},
      {3, 0, 16, true, 0, 5},    // enclosure request failed
      {3, 1, 0, false, 0, 5},    // not a disk
      {4, 0, 0, false, 255, 5},  // version above 3
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.version * 100 + r.peripheral * 10 + r.ecmStatus);
    Fixture f;
    CachedPhyDevView p = phy(0, 3, 0, 0x00000003);
    p.record[82] = r.version;
    p.record[80] = r.peripheral;
    p.record[39] = 5;
    f.cache.phys = {p};
    std::vector<std::vector<uint8_t>> sent;
    f.driver.os().script = [&](unsigned long, uint8_t* b, size_t size) {
      sent.emplace_back(b, b + size);
      put32(b, 32, r.ecmStatus);  // the request word at 36 is echoed as sent
      put32(b, 40, 7);
      put32(b, 44, 0x999);
      put32(b, 48, 0x121);  // slot 0x21
      put32(b, 52, 0x888);
      put32(b, 56, 0x302);  // enclosure 2
      return 0;
    };
    FSA_STORAGE_DEVICE_INFO info;
    ASSERT_EQ(FsaGetStorageDeviceInfo(f.adapter.handle(), true, nullptr, &info), 1);
    ASSERT_EQ(sent.size(), r.asked ? 1u : 0u);
    if (r.asked) {
      EXPECT_EQ(le32(sent[0], 36), 0x90000u);
      EXPECT_EQ(le32(sent[0], 40), 3u);
    }
    EXPECT_EQ(info.rawSlotNumber, r.slot);
    EXPECT_EQ(info.enclNvsramIndex, r.enclosure);
  }
}

}  // namespace storage_device_test
