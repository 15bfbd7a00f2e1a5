// The emulated firmware's configuration changes at the driver packet: adding
// a configuration record, importing and clearing foreign configurations and
// spinning drives up. A refused change leaves the description as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/Os.h"
#include "tests/emulator/dcmd/DriverPacket.h"

namespace cfganswers_test {

using nlohmann::json;
using testsupport::EmulatedOsGuard;
using testsupport::TempMachine;

// Drives 1-2 online in array 0 (target 0); 3-6 unconfigured good; 7 online
// elsewhere; 8-9 hold a foreign configuration (array 0, target 0).
const char* kMachine = R"({
  "controllers": [{
    "family": "zorvath", "host": 4, "pci": "0000:04:00.0", "info": {"productName": "Z4"},
    "drives": [
      {"deviceId": 1, "state": 24}, {"deviceId": 2, "state": 24},
      {"deviceId": 3, "state": 0}, {"deviceId": 4, "state": 0},
      {"deviceId": 5, "state": 0}, {"deviceId": 6, "state": 0, "powerState": 1},
      {"deviceId": 7, "state": 24},
      {"deviceId": 8, "state": 0, "flags": 16}, {"deviceId": 9, "state": 0, "flags": 16}],
    "arrays": [{"ref": 0, "size": 1000, "drives": [1, 2]}],
    "virtualDrives": [{"target": 0, "level": 1, "drivesPerSpan": 2,
                       "spans": [{"array": 0, "start": 0, "blocks": 1000}]}],
    "foreignConfigs": [
      {"arrays": [{"ref": 0, "size": 500, "drives": [8, 9]}],
       "virtualDrives": [{"target": 0, "level": 1, "drivesPerSpan": 2, "name": "moved",
                          "spans": [{"array": 0, "start": 0, "blocks": 500}]}],
       "spares": []}]
  }]
})";

void le(std::vector<uint8_t>& b, size_t off, uint64_t v, int width) {
  dcmd_test::putLe(&b[off], v, width);
}
uint64_t get(const std::vector<uint8_t>& b, size_t off, int width) {
  uint64_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = (v << 8) | b[off + i];
  return v;
}

// A direct command's driver packet with `flags` for the data direction.
std::vector<uint8_t> packet(uint32_t opcode, uint8_t mbox0, uint8_t* buf, uint32_t len,
                            uint16_t flags) {
  return dcmd_test::directCommandPacket(4, opcode, {mbox0, 1}, buf, len, flags, len ? 1 : 0);
}

// A configuration record with the given arrays ({ref, members}), virtual
// drives ({target, level, span array refs}) and spares ({device, dedicated refs}).
struct ArrayEntry {
  uint16_t ref;
  std::vector<uint16_t> drives;
};
struct VdEntry {
  uint8_t target, level;
  std::vector<uint16_t> spans;
};
struct SpareEntry {
  uint16_t device;
  std::vector<uint16_t> dedicated;
};
std::vector<uint8_t> record(const std::vector<ArrayEntry>& arrays, const std::vector<VdEntry>& vds,
                            const std::vector<SpareEntry>& spares) {
  size_t total = 32 + 288 * arrays.size() + 256 * vds.size() + 40 * spares.size();
  std::vector<uint8_t> r(total, 0);
  le(r, 0, total, 4);
  le(r, 4, arrays.size(), 2);
  le(r, 6, 288, 2);
  le(r, 8, vds.size(), 2);
  le(r, 10, 256, 2);
  le(r, 12, spares.size(), 2);
  le(r, 14, 40, 2);
  size_t off = 32;
  for (const ArrayEntry& a : arrays) {
    le(r, off, 900, 8);
    r[off + 8] = static_cast<uint8_t>(a.drives.size());
    le(r, off + 10, a.ref, 2);
    for (size_t i = 0; i < a.drives.size(); ++i) le(r, off + 32 + 8 * i, a.drives[i], 2);
    off += 288;
  }
  for (const VdEntry& v : vds) {
    r[off] = v.target;
    std::memcpy(&r[off + 4], "new", 3);
    r[off + 32] = v.level;
    r[off + 36] = 2;
    r[off + 37] = static_cast<uint8_t>(v.spans.size());
    for (size_t s = 0; s < v.spans.size(); ++s) {
      le(r, off + 64 + 24 * s, 0, 8);
      le(r, off + 64 + 24 * s + 8, 800, 8);
      le(r, off + 64 + 24 * s + 16, v.spans[s], 2);
    }
    off += 256;
  }
  for (const SpareEntry& sp : spares) {
    le(r, off, sp.device, 2);
    r[off + 4] = sp.dedicated.empty() ? 0 : 1;
    r[off + 7] = static_cast<uint8_t>(sp.dedicated.size());
    for (size_t i = 0; i < sp.dedicated.size(); ++i) le(r, off + 8 + 2 * i, sp.dedicated[i], 2);
    off += 40;
  }
  return r;
}

class ConfigAnswers : public dcmd_test::EmulatedDriver {
 protected:
  void SetUp() override {
    openMachine(kMachine);
    ASSERT_NO_FATAL_FAILURE(dcmd_test::openNode("/dev/zsas", 245, &fd_));
  }
  void TearDown() override { platform::os().close(fd_); }
  // The firmware status of one direct command.
  int send(uint32_t opcode, uint8_t mbox0, std::vector<uint8_t>& data, uint16_t flags) {
    auto p = packet(opcode, mbox0, data.data(), static_cast<uint32_t>(data.size()), flags);
    if (platform::os().ioctl(fd_, 0xC1944D01, p.data()) != 0) return -1;
    return p[22];
  }
  json controller() const { return json::parse(machine_->description())["controllers"][0]; }
  int fd_ = -1;
};

TEST_F(ConfigAnswers, AddedConfigurationJoinsTheControllers) {
  auto rec = record({{1, {3, 4}}}, {{2, 1, {1}}}, {{5, {1}}, {6, {}}});
  ASSERT_EQ(send(0x04020000, 1, rec, 0x0C), 0);
  json c = controller();
  ASSERT_EQ(c["arrays"].size(), 2u);
  EXPECT_EQ(c["arrays"][1], json::parse(R"({"ref": 1, "size": 900, "drives": [3, 4]})"));
  ASSERT_EQ(c["virtualDrives"].size(), 2u);
  EXPECT_EQ(c["virtualDrives"][1], json::parse(R"({"target": 2, "level": 1, "secondaryLevel": 0,
      "drivesPerSpan": 2, "state": 3, "name": "new",
      "spans": [{"array": 1, "start": 0, "blocks": 800}]})"));
  EXPECT_EQ(c["spares"], json::parse(R"([{"deviceId": 5, "dedicated": [1]}, {"deviceId": 6}])"));
  for (int i : {2, 3}) EXPECT_EQ(c["drives"][i]["state"], 24);
  for (int i : {4, 5}) EXPECT_EQ(c["drives"][i]["state"], 2);

  // The new virtual drive is then read back in the controller's configuration.
  std::vector<uint8_t> cfg(2048, 0);
  ASSERT_EQ(send(0x04010000, 1, cfg, 0x14), 0);
  EXPECT_EQ(get(cfg, 8, 2), 2u);
  size_t vd = 32 + 2 * 288 + 256;
  EXPECT_EQ(cfg[vd], 2);
  EXPECT_EQ(get(cfg, vd + 64 + 16, 2), 1u);
}

TEST_F(ConfigAnswers, RefusedRecordsChangeNothing) {
  struct Case {
    const char* what;
    std::vector<uint8_t> rec;
    int status;
  };
  auto cut = record({{1, {3, 4}}}, {{2, 1, {1}}}, {});
  cut.resize(cut.size() - 1);
  auto wrongSize = record({{1, {3, 4}}}, {}, {});
  le(wrongSize, 6, 544, 2);
  auto lyingTotal = record({{1, {3, 4}}}, {}, {});
  le(lyingTotal, 0, 40, 4);
  const Case cases[] = {
      {"unknown drive", record({{1, {3, 40}}}, {}, {}), 12},
      {"drive already online", record({{1, {3, 7}}}, {}, {}), 3},
      {"drive with a foreign configuration", record({{1, {8}}}, {}, {}), 3},
      {"drive twice", record({{1, {3, 3}}}, {}, {}), 3},
      {"drive in an array and as a spare", record({{1, {3, 4}}}, {}, {{4, {}}}), 3},
      {"array reference in use", record({{0, {3, 4}}}, {}, {}), 3},
      {"array without drives", record({{1, {}}}, {}, {}), 3},
      {"target in use", record({{1, {3, 4}}}, {{0, 1, {1}}}, {}), 3},
      {"span on an unknown array", record({{1, {3, 4}}}, {{2, 1, {9}}}, {}), 3},
      {"virtual drive without spans", record({{1, {3, 4}}}, {{2, 1, {}}}, {}), 3},
      {"spare for an unknown array", record({}, {}, {{5, {9}}}), 3},
      {"cut short", cut, 3},
      {"unknown entry size", wrongSize, 3},
      {"total smaller than the tables", lyingTotal, 3},
      {"no header", std::vector<uint8_t>(16, 0), 3},
  };
  const std::string before = machine_->description();
  for (Case c : cases) {
    EXPECT_EQ(send(0x04020000, 1, c.rec, 0x0C), c.status) << c.what;
    EXPECT_EQ(machine_->description(), before) << c.what;
  }
}

TEST_F(ConfigAnswers, ForeignRecordAndImportWithRenumbering) {
  std::vector<uint8_t> rec(872, 0);
  ASSERT_EQ(send(0x04060200, 0, rec, 0x14), 0);
  EXPECT_EQ(get(rec, 0, 4), 32u + 288 + 256);
  EXPECT_EQ(get(rec, 32 + 32, 2), 8u);
  EXPECT_EQ(get(rec, 32 + 40, 2), 9u);
  std::vector<uint8_t> none;
  EXPECT_EQ(send(0x04060200, 1, rec, 0x14), 3);  // only one there
  EXPECT_EQ(send(0x04060400, 1, none, 0x04), 3);

  ASSERT_EQ(send(0x04060400, 0, none, 0x04), 0);
  json c = controller();
  EXPECT_EQ(c["foreignConfigs"], json::array());
  // Array 0 and target 0 are the controller's own: the import takes 1 and 1.
  EXPECT_EQ(c["arrays"][1]["ref"], 1);
  EXPECT_EQ(c["arrays"][1]["drives"], json::array({8, 9}));
  EXPECT_EQ(c["virtualDrives"][1]["target"], 1);
  EXPECT_EQ(c["virtualDrives"][1]["name"], "moved");
  EXPECT_EQ(c["virtualDrives"][1]["spans"][0]["array"], 1);
  for (int i : {7, 8}) {
    EXPECT_EQ(c["drives"][i]["state"], 24);
    EXPECT_EQ(c["drives"][i]["flags"], 0);
  }
  // Nothing left to read.
  EXPECT_EQ(send(0x04060300, 0, rec, 0x14), 3);
  std::vector<uint8_t> scan(196, 0);
  ASSERT_EQ(send(0x04060100, 0, scan, 0x14), 0);
  EXPECT_EQ(scan[0], 0);
}

TEST_F(ConfigAnswers, SpinUpCountsTheDrivesThatWereDown) {
  struct Case {
    const char* what;
    std::vector<uint8_t> req;
    int status;
    uint32_t spun;
  };
  auto req = [](std::vector<uint16_t> ids) {
    std::vector<uint8_t> r(10 + 2 * ids.size(), 0);
    le(r, 0, r.size(), 4);
    le(r, 4, ids.size(), 4);
    for (size_t i = 0; i < ids.size(); ++i) le(r, 10 + 2 * i, ids[i], 2);
    return r;
  };
  auto overCount = req({3});
  le(overCount, 4, 2, 4);
  auto bigSize = req({3});
  le(bigSize, 0, 100, 4);
  const Case cases[] = {
      {"one down, one up", req({6, 3}), 0, 1},   {"again: nothing down any more", req({6}), 0, 0},
      {"unknown drive", req({3, 44}), 12, 0},    {"count beyond the request", overCount, 3, 0},
      {"size beyond the buffer", bigSize, 3, 0}, {"too short", std::vector<uint8_t>(6, 0), 3, 0},
  };
  for (Case c : cases) {
    const std::vector<uint8_t> sent = c.req;
    EXPECT_EQ(send(0x020D0200, 0, c.req, 0x1C), c.status) << c.what;
    if (c.status == 0) {
      ASSERT_GE(c.req.size(), 8u);
      EXPECT_EQ(get(c.req, 4, 4), c.spun) << c.what;
    } else {
      EXPECT_EQ(c.req, sent) << c.what;  // a refusal writes nothing back
    }
  }
  EXPECT_EQ(controller()["drives"][5]["powerState"], 0);
}

TEST(ConfigAnswersMerged, ArraysOfEveryConfigurationKeepTheirOwnReference) {
  // Two foreign configurations, each from a controller that numbered from 0.
  TempMachine machine(R"({"controllers": [{
    "family": "zorvath", "host": 4, "pci": "0000:04:00.0", "info": {"productName": "Z4"},
    "drives": [{"deviceId": 1, "state": 24}, {"deviceId": 2, "state": 0, "flags": 16},
               {"deviceId": 3, "state": 0, "flags": 16}, {"deviceId": 4, "state": 0, "flags": 16}],
    "arrays": [{"ref": 0, "size": 10, "drives": [1]}],
    "virtualDrives": [{"target": 0, "level": 0, "drivesPerSpan": 1,
                       "spans": [{"array": 0, "start": 0, "blocks": 10}]}],
    "foreignConfigs": [
      {"arrays": [{"ref": 0, "size": 10, "drives": [2]}],
       "virtualDrives": [{"target": 0, "level": 0, "drivesPerSpan": 1,
                          "spans": [{"array": 0, "start": 0, "blocks": 10}]}]},
      {"arrays": [{"ref": 0, "size": 10, "drives": [3]}],
       "virtualDrives": [{"target": 0, "level": 0, "drivesPerSpan": 1,
                          "spans": [{"array": 0, "start": 0, "blocks": 10}]}],
       "spares": [{"deviceId": 4, "dedicated": [0]}]}]}]})");
  EmulatedOsGuard guard(machine.directory());
  int fd = -1;
  ASSERT_NO_FATAL_FAILURE(dcmd_test::openNode("/dev/zsas", 245, &fd));
  auto send = [fd](uint32_t opcode, uint8_t mbox0, std::vector<uint8_t>& data, uint16_t flags) {
    auto p = packet(opcode, mbox0, data.data(), static_cast<uint32_t>(data.size()), flags);
    return platform::os().ioctl(fd, 0xC1944D01, p.data()) != 0 ? -1 : p[22];
  };
  std::vector<uint8_t> rec(2048, 0);
  ASSERT_EQ(send(0x04060300, 255, rec, 0x14), 0);
  const size_t arrays = 32, vds = 32 + 2 * 288, spare = vds + 2 * 256;
  EXPECT_EQ(get(rec, arrays + 10, 2), 0u);
  EXPECT_EQ(get(rec, arrays + 288 + 10, 2), 1u);
  EXPECT_EQ(get(rec, vds + 64 + 16, 2), 0u);
  EXPECT_EQ(get(rec, vds + 256 + 64 + 16, 2), 1u);  // the second one's span follows
  EXPECT_EQ(get(rec, spare + 8, 2), 1u);            // and so does its spare

  std::vector<uint8_t> none;
  ASSERT_EQ(send(0x04060400, 255, none, 0x04), 0);
  json c = json::parse(machine.description())["controllers"][0];
  EXPECT_EQ(c["arrays"][1]["ref"], 1);
  EXPECT_EQ(c["arrays"][2]["ref"], 2);
  EXPECT_EQ(c["virtualDrives"][1]["target"], 1);
  EXPECT_EQ(c["virtualDrives"][2]["target"], 2);
  EXPECT_EQ(c["virtualDrives"][2]["spans"][0]["array"], 2);
  EXPECT_EQ(c["spares"][0]["dedicated"], json::array({2}));
  EXPECT_EQ(c["drives"][3]["state"], 2);
  platform::os().close(fd);
}

}  // namespace cfganswers_test
