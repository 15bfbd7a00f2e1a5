// Container information on adapters that report logical devices: records
// built from fixture logical-device bytes, with expected values written
// from the record layout; iteration, buffer sizes, morphs and segments.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/containers/ContainerInfo.h"
#include "velkor/fsa/containers/ContainerState.h"

namespace ctinfo_test {

using namespace fsatest;

class Cache : public ConfigCacheView {
 public:
  std::vector<CachedPhyDevView> phys;
  std::vector<CachedLogDevView> top, second;
  std::vector<CachedPhyDevView>& physicalDevices() override { return phys; }
  std::vector<CachedLogDevView>& topLevelLogicalDevices() override { return top; }
  std::vector<CachedLogDevView>& secondLevelLogicalDevices() override { return second; }
};

// A logical-device record: fields by their offsets.
struct Ld {
  uint32_t hLogDev = 0x100, containerNum = 0, uid = 0xCAFE, raidType = 7, parent = 0xFFFFFFFF, children = 0;
  uint64_t blocks = 1000;
  uint32_t blockSize = 512, stripe = 128, flags1 = 0, fault = 0, online = 0, perf = 0, force = 0, taskType = 0,
           taskState = 0, priority = 0, ssFlags = 0, ssOriginal = 0, morphSrc = 0, morphDst = 0, ctime = 0;
  uint16_t year = 0;
  uint8_t method = 0;
  uint32_t bad = 0;
  const char* name = "";
  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> r(432, 0);
    auto w = [&](size_t o, uint32_t v) { put32(r.data(), o, v); };
    w(16, hLogDev); w(20, containerNum); w(24, uid); w(48, raidType); w(52, parent); w(56, children);
    std::memcpy(r.data() + 64, &blocks, 8);
    w(80, blockSize); w(84, stripe); w(88, flags1); w(96, fault); w(100, online); w(104, perf); w(108, force);
    w(120, taskType); w(128, taskState); w(132, priority); w(192, ssFlags); w(196, ssOriginal); w(224, morphSrc);
    w(228, morphDst); w(240, ctime);
    std::memcpy(r.data() + 244, &year, 2);
    r[248] = method;
    w(264, bad);
    std::memcpy(r.data() + 296, name, std::min<size_t>(16, std::strlen(name)));
    return r;
  }
};

struct Adapter {
  ScopedFibDriver driver;
  OpenAdapter adapter{FSA_ACC_READ_ONLY, true, 0x5151};
  Cache cache;
  std::vector<std::vector<uint8_t>> sent;
  std::function<void(uint8_t*)> answer;  // fills an answer; default: VM status 1
  Adapter() {
    adapter.context().supplementOptions2 = 0x8;
    adapter.context().containerCount = 8;
    FsaContainerStateOf(adapter.context()).configCache = &cache;
    driver.os().script = [this](unsigned long, uint8_t* b, size_t size) {
      sent.emplace_back(b, b + size);
      if (answer) {
        answer(b);
      } else {
        put32(b, 32, 1);
      }
      return 0;
    };
  }
  void add(const Ld& ld, std::vector<CachedSegmentView> segs = {}, bool secondLevel = false) {
    (secondLevel ? cache.second : cache.top).push_back({ld.bytes(), std::move(segs)});
  }
  FSA_STATUS get(int next, const tag_FSA_CONTAINER* c, FSA_CONTAINER_INFO_EXTND& info,
                 uint32_t size = sizeof(FSA_CONTAINER_INFO_EXTND)) {
    return FsaGetContainerInfo2(adapter.handle(), next, c, &info, size);
  }
};

std::unique_ptr<FSA_CONTAINER_INFO_EXTND> record() {
  auto r = std::make_unique<FSA_CONTAINER_INFO_EXTND>();
  std::memset(static_cast<void*>(r.get()), 0, sizeof *r);
  return r;
}

TEST(ContainerInfoLd, Raid5FieldsFromTheRecord) {
  Adapter a;
  Ld ld;
  ld.containerNum = 2;
  ld.hLogDev = 0x200;
  ld.uid = 0x9999;
  ld.raidType = 7;               // RAID 5
  ld.blocks = 0x100000000ull;    // 2^32 blocks
  ld.blockSize = 512;
  ld.stripe = 128;               // 64 KiB
  ld.flags1 = 0x1 | 0x2 | 0x10 | 0x200 | (1u << 17) | (1u << 13);
  ld.perf = 0x5;
  ld.priority = 2;
  ld.ctime = 12 | (25 << 4) | (23 << 10) | (59 << 16) | (30 << 22);
  ld.year = 126;
  ld.method = 3;
  ld.bad = 4;
  ld.force = 0x77;
  ld.taskType = 8;
  ld.taskState = 1;
  ld.name = "data-volume-0001";
  a.add(ld);
  tag_FSA_CONTAINER which{2, 0, 0};
  auto info = record();
  ASSERT_EQ(a.get(0, &which, *info), 1);
  EXPECT_EQ(info->container.number, 2u);
  EXPECT_EQ(info->container.uid, 0x200u) << "the handle, not the uid";
  EXPECT_EQ(info->container.adapterSerial, 0x5151u);
  EXPECT_EQ(info->containerType, 4);
  EXPECT_EQ(info->extendedContainerType, 4);
  EXPECT_EQ(info->hasDeviceMembers, 0);
  EXPECT_EQ(info->sizeInBytes, 0x100000000ull * 512);
  EXPECT_EQ(info->chunkSize, 65536u);
  EXPECT_EQ(info->readOnly, 1);
  EXPECT_EQ(info->locked, 1);
  EXPECT_EQ(info->notConfigured, 0);
  EXPECT_EQ(info->ldFlag13, 1);
  EXPECT_EQ(info->cacheWritePolicy, 1);
  EXPECT_EQ(info->containerIsQuickInit, 1);
  EXPECT_EQ(info->containerDelay, 2u);
  EXPECT_EQ(info->creationMonth, 12);
  EXPECT_EQ(info->creationDay, 25);
  EXPECT_EQ(info->creationHour, 23);
  EXPECT_EQ(info->creationMinute, 59);
  EXPECT_EQ(info->creationSecond, 30);
  EXPECT_EQ(info->creationYear, 2026);
  EXPECT_EQ(info->creationMethod, 3);
  EXPECT_EQ(info->creationSerialNumber0, 0x5151u);
  EXPECT_EQ(info->badStripeCount, 4u);
  EXPECT_EQ(info->forceOnlineFlags, 0x77u);
  EXPECT_EQ(info->taskInProgress, 1);
  EXPECT_EQ(info->containerFlags, 0x4u | 0x2u | 0x2000u | 0x1000u);
  EXPECT_EQ(info->specialFlagMask, ld.flags1);
  EXPECT_EQ(info->diskNumber, -1);
  EXPECT_EQ(info->containerUsage, 3);
  EXPECT_EQ(std::string(info->name, 16), "data-volume-0001");
  EXPECT_EQ(info->morphStatus, 0);
  EXPECT_EQ(info->mirrorPartner.number, 0xFFFFFFFFu);
  EXPECT_EQ(info->parentContainer.number, 0xFFFFFFFFu);
  EXPECT_TRUE(a.sent.empty()) << "an online logical device is read from the cache alone";
}

TEST(ContainerInfoLd, TypesAndChunks) {
  struct Row {
    uint32_t raidType, blockSize, stripe;
    int32_t type, ext;
    uint32_t flags;
    uint32_t chunk;
  };
  const Row rows[] = {
      {14, 512, 128, 2, 50, 0x100, 65536},   // RAID 60: a stripe, extended 50
      {13, 512, 128, 45, 45, 0x100, 65536},  // RAID 6, second parity algorithm
      {3, 4096, 64, 1, 1, 0, 262144},        // mirror, 4 KiB blocks
      {4, 512, 256, 13, 13, 0, 131072},      // RAID 10
      {10, 512, 1, 35, 35, 0, 512},
      {15, 512, 0, 55, 55, 0, 0},
      {16, 512, 0, 22, 22, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.raidType);
    Adapter a;
    Ld ld;
    ld.raidType = r.raidType;
    ld.blockSize = r.blockSize;
    ld.stripe = r.stripe;
    a.add(ld);
    tag_FSA_CONTAINER which{0, 0, 0};
    auto info = record();
    ASSERT_EQ(a.get(0, &which, *info), 1);
    EXPECT_EQ(info->containerType, r.type);
    EXPECT_EQ(info->extendedContainerType, r.ext);
    EXPECT_EQ(info->containerFlags, r.flags);
    EXPECT_EQ(info->chunkSize, r.chunk);
    EXPECT_EQ(info->blockSize, r.blockSize);
  }
}

TEST(ContainerInfoLd, MembersFromCachedSegments) {
  Adapter a;
  CachedPhyDevView phy;
  phy.record.assign(440, 0);
  put32(phy.record.data(), 12, 1);  // bus
  put32(phy.record.data(), 16, 5);  // target
  phy.deviceType = 1;
  a.cache.phys.push_back(phy);
  Ld ld;
  ld.children = 4;
  ld.blockSize = 4096;
  std::vector<CachedSegmentView> segs = {
      {0x01000003, 0x100, 0, 0, 10, 20, &a.cache.phys[0]},  // a drive known to the cache
      {0x02010004, 0x100, 1, 0, 30, 40, nullptr},           // a drive by its handle
      {0x01000003, 0x100, 5, 0, 1, 1, nullptr},             // position 5 of 4: ignored
  };
  a.add(ld, segs);
  tag_FSA_CONTAINER which{0, 0, 0};
  auto info = record();
  ASSERT_EQ(a.get(0, &which, *info), 1);
  EXPECT_EQ(info->numberOfElements, 4u);
  EXPECT_EQ(info->hasDeviceMembers, 1);
  const FSA_PARTITION& m0 = info->members[0];
  EXPECT_EQ(m0.device.storageDeviceType, 0u);
  EXPECT_EQ(m0.device.busNumber, 1u);
  EXPECT_EQ(m0.device.target, 5u);
  EXPECT_EQ(m0.device.adapterSerial, 0x5151u);
  EXPECT_EQ(m0.offset, 10u * 4096);
  EXPECT_EQ(m0.length, 20u * 4096);
  const FSA_PARTITION& m1 = info->members[1];
  EXPECT_EQ(m1.device.busNumber, 2u);
  EXPECT_EQ(m1.device.lun, 1u);
  EXPECT_EQ(m1.device.target, 4u);
  EXPECT_EQ(m1.offset, 30u * 4096);
  for (int k : {2, 3}) {
    EXPECT_EQ(info->members[k].offset, ~0ull) << "an entry no segment names stays all ones";
    EXPECT_EQ(info->members[k].device.target, 0xFFFFFFFFu);
  }
}

TEST(ContainerInfoLd, IterationAndSelection) {
  Adapter a;
  Ld ld0, ld3;
  ld0.containerNum = 0;
  ld3.containerNum = 3;
  ld3.hLogDev = 0x300;
  a.add(ld0);
  a.add(ld3, {}, true);  // second level
  auto info = record();
  ASSERT_EQ(a.get(1, nullptr, *info), 1);
  EXPECT_EQ(info->container.number, 0u);
  tag_FSA_CONTAINER last = info->container;
  ASSERT_EQ(a.get(1, &last, *info), 1);
  EXPECT_EQ(info->container.number, 3u);
  last = info->container;
  EXPECT_EQ(a.get(1, &last, *info), 17);
  tag_FSA_CONTAINER none{0xFFFFFFFF, 0, 0};
  ASSERT_EQ(a.get(1, &none, *info), 1);
  EXPECT_EQ(info->container.number, 0u);
  tag_FSA_CONTAINER absent{2, 0, 0};
  EXPECT_EQ(a.get(0, &absent, *info), 17);
  EXPECT_EQ(a.get(0, nullptr, *info), 7);
  Adapter empty;
  EXPECT_EQ(empty.get(1, nullptr, *info), 17);
}

TEST(ContainerInfoLd, BufferRoomForTheMembers) {
  const uint32_t one = static_cast<uint32_t>(kFsaContainerInfoHeaderSize + sizeof(FSA_PARTITION));
  for (uint32_t children : {1u, 2u}) {
    Adapter a;
    Ld ld;
    ld.children = children;
    a.add(ld);
    tag_FSA_CONTAINER which{0, 0, 0};
    std::vector<uint8_t> buffer(sizeof(FSA_CONTAINER_INFO_EXTND), 0xEE);
    auto* info = reinterpret_cast<FSA_CONTAINER_INFO_EXTND*>(buffer.data());
    std::memset(buffer.data(), 0, one);
    EXPECT_EQ(FsaGetContainerInfo2(a.adapter.handle(), 0, &which, info, one), children == 1 ? 1 : 5);
    for (size_t k = one; k < buffer.size(); ++k) ASSERT_EQ(buffer[k], 0xEE) << "written past the size at " << k;
    EXPECT_EQ(FsaGetContainerInfo2(a.adapter.handle(), 0, &which, info, one - 1), 5);
  }
}

TEST(ContainerInfoLd, ADeviceBeingMorphedIntoReportsItsRole) {
  Adapter a;
  Ld src, dst, morph;
  src.containerNum = 0;
  src.hLogDev = 0x10;
  dst.containerNum = 1;
  dst.hLogDev = 0x11;
  morph.containerNum = 2;
  morph.hLogDev = 0x12;
  morph.taskType = 3;
  morph.morphSrc = 0x10;
  morph.morphDst = 0x11;
  a.add(src);
  a.add(dst);
  a.add(morph);
  auto info = record();
  for (const auto& [number, status] : std::vector<std::pair<uint32_t, int32_t>>{{0, 2}, {1, 3}, {2, 1}}) {
    tag_FSA_CONTAINER which{number, 0, 0};
    ASSERT_EQ(a.get(0, &which, *info), 1);
    EXPECT_EQ(info->morphStatus, status) << number;
    EXPECT_EQ(info->containerType, 16);
    EXPECT_EQ(info->extendedContainerType, 4);
    EXPECT_EQ(info->morphSource.uid, 0x10u);
    EXPECT_EQ(info->morphDestination.uid, 0x11u);
    EXPECT_EQ(info->morphContainer.uid, 0x12u) << "the morphing device, also after the source learnt its morph";
    EXPECT_EQ(info->morphContainer.number, status == 1 ? 2u : 0xFFFFFFFFu) << "own number, or none: no list names 0x12";
  }
  // The cache keeps the morph it learnt.
  EXPECT_EQ(le32(a.cache.top[0].record, 120), 3u);
}

TEST(ContainerInfoLd, OfflineDeviceAsksTheControllerForItsSegments) {
  Adapter a;
  Ld ld;
  ld.online = 1;
  ld.raidType = 3;  // converted form: 3 is a stripe
  ld.children = 2;
  ld.hLogDev = 0x44;
  a.add(ld);
  a.answer = [](uint8_t* b) {
    put32(b, 32, 0);
    put32(b, 40, 218);
    put32(b, 52, 0xFFFFFFFF);
    put32(b, 64 + 4, 2);
    // segment 0: member 1, drive 0x00000002; segment 1: member 0, a container
    uint8_t* s0 = b + 72;
    put32(s0, 0, 0x00000002);
    put32(s0, 4, 0x44);
    s0[10] = 1;
    uint64_t start = 8, count = 16;
    std::memcpy(s0 + 16, &start, 8);
    std::memcpy(s0 + 24, &count, 8);
    uint8_t* s1 = b + 104;
    put32(s1, 0, 0xFFFFFFFF);
    put32(s1, 4, 0x55);
    s1[10] = 0;
  };
  tag_FSA_CONTAINER which{0, 0, 0};
  auto info = record();
  ASSERT_EQ(a.get(0, &which, *info), 1);
  ASSERT_EQ(a.sent.size(), 1u);
  EXPECT_EQ(le32(a.sent[0], 36), 249u);
  EXPECT_EQ(le32(a.sent[0], 40), 0x44u);
  EXPECT_EQ(info->containerType, 2);
  EXPECT_EQ(info->hasDeviceMembers, 1);
  EXPECT_EQ(info->diskNumber, -1);
  EXPECT_EQ(info->members[1].device.storageDeviceType, 3u);
  EXPECT_EQ(info->members[1].device.target, 2u);
  EXPECT_EQ(info->members[1].offset, 8u * 512);
  EXPECT_EQ(info->members[1].length, 16u * 512);
  EXPECT_EQ(info->members[0].device.locationFlag, 0x55u) << "a container member: its handle in word 1";
  EXPECT_EQ(info->members[0].device.storageDeviceType, 0xFFFFFFFFu) << "number unknown to the lists";
}

// Without the logical-device option the container record is asked for
// (178, then the old form 5); a firmware refusing every command (VM status
// 1) ends the walk with 37 when the phantom search reads the configuration
// age (11) for the partition list.
TEST(ContainerInfoLd, PartitionBasedAdaptersAskTheContainerRecord) {
  Adapter a;
  a.adapter.context().supplementOptions2 = 0;
  auto info = record();
  EXPECT_EQ(a.get(1, nullptr, *info), 37);
  std::vector<uint32_t> codes;
  for (const auto& fib : a.sent) {
    uint32_t code = 0;
    std::memcpy(&code, fib.data() + 36, 4);
    codes.push_back(code);
  }
  EXPECT_EQ(codes, (std::vector<uint32_t>{178, 5, 11}));
}

}  // namespace ctinfo_test
