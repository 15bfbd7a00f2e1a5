// Entries that act on one item of a controller's lists find it by its id,
// not by its place: after another item goes in the same run, the right one
// is touched.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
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

}  // namespace stableids_test
