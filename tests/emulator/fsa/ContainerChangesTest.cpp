// Creation commands on the emulated adapter: an accepted record or header
// becomes a logical drive that the next run reads through the logical-device
// records; a refused one answers a status no creation takes as success and
// changes nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <string>
#include <vector>

#include "tests/emulator/fsa/FsaDriver.h"

namespace fsa_changes_test {

using fsa_test::le32;
using Bytes = std::vector<uint8_t>;

class ContainerChanges : public fsa_test::FsaAdapter {
 protected:
  void SetUp() override { openWith([](nlohmann::json&) {}); }
  template <class Change>
  void openWith(Change change) {
    nlohmann::json d = nlohmann::json::parse(fsa_test::readAll(
        fsa_test::fixturePath("tests/e2e/machines/velkor-fsa-healthy/machine.json")));
    // Two drives of 4096-byte blocks beside the fixture's 512-byte ones.
    for (int k = 0; k < 2; ++k)
      d["controllers"][0]["drives"].push_back(
          {{"id", 8 + k}, {"bus", 0}, {"target", 6 + k}, {"blocks", 244140625}, {"blockSize", 4096}});
    change(d);
    for (int fd : fds_) platform::os().close(fd);
    fds_.clear();
    guard_.reset();
    machine_.reset();
    openMachine(d.dump());
    fd_ = openNode(0);
  }
  // Sends creation command `code` with `payload`; returns the command status.
  uint32_t create(uint32_t code, const Bytes& payload) {
    Bytes f = payload.size() > 448 ? fsa_test::largeContainerCommand(code, payload) : fsa_test::containerCommand(code);
    std::copy(payload.begin(), payload.end(), f.begin() + 64);
    EXPECT_EQ(send(fd_, f), 0);
    return le32(&f[40]);
  }
  // The logical-device record (command 234) of container `n` in a new run.
  Bytes recordInNextRun(uint32_t n) {
    const std::string saved = machine_->description();
    openWith([&](nlohmann::json& d) { d = nlohmann::json::parse(saved); });
    Bytes f = fsa_test::containerCommand(234, n);
    fsa_test::putLe(&f[48], 218, 4);
    EXPECT_EQ(send(fd_, f), 0);
    return Bytes(f.begin() + 64, f.begin() + 64 + 432);
  }
  nlohmann::json adapter() { return nlohmann::json::parse(machine_->description())["controllers"][0]; }
  int fd_ = -1;
};

Bytes record(std::initializer_list<std::pair<size_t, uint32_t>> words, size_t size = 432) {
  Bytes r(size, 0);
  for (auto [at, v] : words) fsa_test::putLe(&r[at], v, 4);
  return r;
}

TEST_F(ContainerChanges, ARaid5RecordBecomesALogicalDriveTheNextRunReads) {
  const Bytes raid5 = record({{0, 4}, {4, 7}, {8, 2000}, {12, 128}, {36, 3}, {40, 1}, {48, 2}, {56, 3}}, 1068);
  ASSERT_EQ(create(221, raid5), 297u);
  const nlohmann::json a = adapter();
  EXPECT_EQ(a["configAge"], 2);
  const nlohmann::json& ld = a["logicalDrives"].back();
  EXPECT_EQ(ld["id"], 7);
  EXPECT_EQ(ld["level"], 5);
  EXPECT_EQ(ld["blocks"], 2000);
  EXPECT_EQ(ld["stripeBlocks"], 128);
  EXPECT_EQ(ld["members"], nlohmann::json::array({1, 2, 3}));
  const Bytes r = recordInNextRun(7);
  EXPECT_EQ(le32(&r[20]), 7u);
  EXPECT_EQ(le32(&r[48]), 7u) << "RAID 5";
  EXPECT_EQ(le32(&r[64]), 2000u);
}

TEST_F(ContainerChanges, RaidTenRecordsByForm) {
  // The fixture has feature bit 4: second members at 552. The old command
  // keeps them at 296.
  ASSERT_EQ(create(179, record({{0, 10}, {4, 9}, {8, 500}, {32, 2}, {40, 1}, {48, 3}, {552, 2}, {560, 4}}, 1068)), 297u);
  ASSERT_EQ(create(124, record({{0, 10}, {4, 10}, {8, 500}, {32, 1}, {40, 1}, {296, 2}})), 297u);
  const nlohmann::json lds = adapter()["logicalDrives"];
  EXPECT_EQ(lds[lds.size() - 2]["members"], nlohmann::json::array({1, 2, 3, 4}));
  EXPECT_EQ(lds[lds.size() - 1]["members"], nlohmann::json::array({1, 2}));
}

TEST_F(ContainerChanges, RefusedRecordsChangeNothing) {
  struct Case {
    const char* name;
    Bytes payload;
  };
  const Case cases[] = {
      {"number in use", record({{0, 2}, {4, 0}, {8, 100}, {32, 1}, {40, 2}})},
      {"number past the container count", record({{0, 2}, {4, 64}, {8, 100}, {32, 1}, {40, 2}})},
      {"a slice no drive has", record({{0, 2}, {4, 5}, {8, 100}, {32, 1}, {40, 99}})},
      {"a drive named twice", record({{0, 2}, {4, 5}, {8, 100}, {32, 1}, {40, 1}})},
      {"a drive without blocks", record({{0, 2}, {4, 5}, {8, 100}, {32, 1}, {40, 7}})},
      {"an unknown type", record({{0, 13}, {4, 5}, {8, 100}, {32, 1}, {40, 2}})},
      {"no size", record({{0, 2}, {4, 5}, {32, 1}, {40, 2}})},
  };
  const nlohmann::json before = adapter();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(create(179, k.payload), 298u);
  }
  EXPECT_EQ(adapter(), before);
}

TEST_F(ContainerChanges, LogicalDriveHeaderOnFourKilobyteBlocks) {
  // RAID 1 of the 4096-byte drives (targets 6 and 7).
  Bytes h(128 + 24, 0);
  h[0] = 1;
  h[2] = 1;
  h[8] = 3;
  fsa_test::putLe(&h[12], 12, 4);
  fsa_test::putLe(&h[26], 64, 2);
  fsa_test::putLe(&h[30], 2, 2);
  fsa_test::putLe(&h[32], 262144, 8);
  std::memcpy(&h[40], "four-k", 6);
  fsa_test::putLe(&h[64], 6, 4);
  fsa_test::putLe(&h[76], 4, 4);  // drive 5: 512-byte blocks
  EXPECT_EQ(create(237, h), 298u) << "members of two block sizes";
  fsa_test::putLe(&h[76], 7, 4);
  ASSERT_EQ(create(237, h), 297u);
  const nlohmann::json ld = adapter()["logicalDrives"].back();
  EXPECT_EQ(ld["name"], "four-k");
  EXPECT_EQ(ld["members"], nlohmann::json::array({8, 9}));
  EXPECT_EQ(ld["blockSize"], 4096);
  EXPECT_EQ(ld["readCache"], 1);
  const Bytes r = recordInNextRun(12);
  EXPECT_EQ(le32(&r[48]), 3u) << "RAID 1";
  EXPECT_EQ(le32(&r[64]), 262144u);
  EXPECT_EQ(le32(&r[80]), 4096u) << "the block size of the first member";
  EXPECT_EQ(le32(&r[84]), 64u);
}

TEST_F(ContainerChanges, LogicalDriveHeaderNamingAMissingDriveIsRefused) {
  Bytes h(128 + 12, 0);
  h[0] = 1;
  h[8] = 2;
  fsa_test::putLe(&h[12], 12, 4);
  fsa_test::putLe(&h[30], 1, 2);
  fsa_test::putLe(&h[32], 4096, 8);
  fsa_test::putLe(&h[64], 0x00000050, 4);  // target 80: no drive
  const nlohmann::json before = adapter();
  EXPECT_EQ(create(237, h), 298u);
  EXPECT_EQ(adapter(), before);
}

TEST_F(ContainerChanges, DestroyByNumberOrUniqueId) {
  auto destroy = [&](uint32_t key, uint32_t p3) {
    Bytes f = fsa_test::containerCommand(17, key);
    fsa_test::putLe(&f[48], p3, 4);
    EXPECT_EQ(send(fd_, f), 0);
    return le32(&f[40]);
  };
  EXPECT_EQ(destroy(0, 0), 59u);
  EXPECT_EQ(destroy(0xA00001, 2), 59u);
  EXPECT_EQ(destroy(0, 0), 12u) << "gone already";
  EXPECT_TRUE(adapter()["logicalDrives"].empty());
  EXPECT_EQ(adapter()["configAge"], 3);
}

TEST_F(ContainerChanges, MultipleDeleteHandsBackTheOnesThatStay) {
  Bytes request(1284, 0);
  fsa_test::putLe(&request[0], 3, 4);
  fsa_test::putLe(&request[4], 0xA00000, 4);
  fsa_test::putLe(&request[8], 0xA00005, 4);  // no such container
  fsa_test::putLe(&request[12], 0xA00001, 4);
  request[1028] = request[1029] = request[1030] = 2;
  Bytes f = fsa_test::largeContainerCommand(264, request);
  ASSERT_EQ(send(fd_, f), 0);
  EXPECT_EQ(le32(&f[40]), 60u);
  // The answer keeps the request's layout: the count and the unique ids left.
  EXPECT_EQ(le32(&f[64]), 1u);
  EXPECT_EQ(le32(&f[68]), 0xA00005u);
  EXPECT_TRUE(adapter()["logicalDrives"].empty());
}

TEST_F(ContainerChanges, HotSparesAssignedAndCleared) {
  auto failover = [&](uint32_t code, uint32_t which, uint32_t slice) {
    Bytes f = fsa_test::containerCommand(code, which);
    fsa_test::putLe(&f[44], slice, 4);
    EXPECT_EQ(send(fd_, f), 0);
    return le32(&f[40]);
  };
  EXPECT_EQ(failover(41, 0x80000000, 5), 82u);
  EXPECT_EQ(failover(41, 0x80000000, 5), 0u) << "a global spare already";
  EXPECT_EQ(failover(42, 0x80000000, 6), 82u);
  EXPECT_EQ(failover(41, 0xA00001, 6), 82u) << "dedicated to container 1";
  EXPECT_EQ(failover(42, 0xA00000, 6), 0u) << "not a spare of container 0";
  EXPECT_EQ(failover(41, 0xA00001, 7), 0u) << "a device without blocks";
  EXPECT_EQ(failover(41, 0xA00009, 6), 0u) << "no such container";
  const nlohmann::json a = adapter();
  EXPECT_EQ(a["drives"][4]["globalSpare"], true);
  EXPECT_FALSE(a["drives"][5].value("globalSpare", false));
  EXPECT_EQ(a["logicalDrives"][1]["spares"], nlohmann::json::array({6}));
  // The spare lists of a new run (command 43).
  const std::string saved = machine_->description();
  openWith([&](nlohmann::json& d) { d = nlohmann::json::parse(saved); });
  Bytes f = fsa_test::containerCommand(43, 0xA00001);
  ASSERT_EQ(send(fd_, f), 0);
  EXPECT_EQ(le32(&f[64]), 1u);
  EXPECT_EQ(le32(&f[68]), 6u);
  EXPECT_EQ(failover(42, 0xA00001, 6), 82u);
  EXPECT_FALSE(adapter()["logicalDrives"][1].contains("spares"));
}

}  // namespace fsa_changes_test
