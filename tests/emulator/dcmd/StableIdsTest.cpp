// Entries that act on one item of a controller's lists find it by its id,
// not by its place: after another item goes in the same run, the right one
// is touched.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "platform/Os.h"
#include "tests/emulator/dcmd/DriverPacket.h"

namespace stableids_test {

using nlohmann::json;

class StableIds : public dcmd_test::EmulatedDriver {
 protected:
  void SetUp() override {
    openMachine(R"({"controllers": [{"family": "zorvath", "host": 4, "pci": "0000:04:00.0",
      "virtualDrives": [{"target": 0, "name": "first"}, {"target": 1, "name": "second"},
                        {"target": 2, "name": "third"}]}]})");
    ASSERT_NO_FATAL_FAILURE(dcmd_test::openNode("/dev/zsas", 245, &fd_));
  }
  void TearDown() override { platform::os().close(fd_); }
  // Deletes the virtual drive with target id `target` through the firmware.
  int deleteVd(uint8_t target) {
    auto p = dcmd_test::directCommandPacket(4, 0x03090000, {target}, nullptr, 0, 0, 0);
    EXPECT_EQ(platform::os().ioctl(fd_, 0xC1944D01, p.data()), 0);
    return p[22];
  }
  json vds() { return json::parse(machine_->description())["controllers"][0]["virtualDrives"]; }
  int fd_ = -1;
};

TEST_F(StableIds, DeleteThenActTouchesTheNamedItem) {
  ASSERT_EQ(deleteVd(0), 0);
  // Target 2 was third in the list when the entries were made; now it is second.
  ASSERT_TRUE(platform::os().writeFile("/sys/bus/scsi/devices/4:2:2:0/delete", "1"));
  json list = vds();
  ASSERT_EQ(list.size(), 2u) << list.dump();
  EXPECT_EQ(list[0]["name"], "second");
  EXPECT_FALSE(list[0].contains("exposed")) << list.dump();
  EXPECT_EQ(list[1]["name"], "third");
  EXPECT_EQ(list[1]["exposed"], false) << list.dump();
}

TEST_F(StableIds, ActingOnARemovedItemChangesNothing) {
  ASSERT_EQ(deleteVd(1), 0);
  EXPECT_FALSE(platform::os().writeFile("/sys/bus/scsi/devices/4:2:1:0/delete", "1"));
  json list = vds();
  ASSERT_EQ(list.size(), 2u) << list.dump();
  for (const json& vd : list) EXPECT_FALSE(vd.contains("exposed")) << list.dump();
}

// The firmware reads the typed state of the description as it is now: a
// change made by this run, or by another process meanwhile, is seen by the
// next command.
TEST_F(StableIds, TheNextCommandSeesEveryChange) {
  auto vdInfoStatus = [&](uint8_t target) {
    std::vector<uint8_t> info(384, 0);
    auto p = dcmd_test::directCommandPacket(4, 0x03020000, {target}, info.data(), 384, 0x10, 1);
    EXPECT_EQ(platform::os().ioctl(fd_, 0xC1944D01, p.data()), 0);
    return std::make_pair(p[22], std::string(reinterpret_cast<const char*>(&info[4])));
  };
  EXPECT_EQ(vdInfoStatus(0), std::make_pair(uint8_t{0}, std::string("first")));
  ASSERT_EQ(deleteVd(0), 0);
  EXPECT_EQ(vdInfoStatus(0).first, 12) << "gone in this run";
  EXPECT_EQ(deleteVd(0), 12);
  json d = json::parse(machine_->description());
  d["controllers"][0]["virtualDrives"][0]["name"] = "renamed";
  machine_->setDescription(d.dump());
  EXPECT_EQ(vdInfoStatus(1), std::make_pair(uint8_t{0}, std::string("renamed")))
      << "changed by another process";
}

}  // namespace stableids_test
