#include "velkor/cli/base/DriveAddress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velkor/model/Adapter.h"
#include "velkor/model/HardDrive.h"

namespace velkor::cli {
namespace {

class SlotDrive : public HardDrive {
 public:
  SlotDrive(uint32_t connector, uint64_t enclosure, uint64_t slot, uint64_t channel,
            uint64_t device) {
    enclosureID_ = enclosure;
    slotID_ = slot;
    connectorIds_ = {connector};
    getAddr2().setChannelID(channel);
    getAddr2().setDeviceID(device);
  }
};

struct Words {
  explicit Words(std::vector<std::string> w) : store(std::move(w)) {
    for (auto& s : store) ptrs.push_back(s.data());
    ptrs.push_back(nullptr);
  }
  std::vector<std::string> store;
  std::vector<char*> ptrs;
};

class DriveAddress : public ::testing::Test {
 protected:
  void SetUp() override {
    for (uint64_t slot = 1; slot <= 6; ++slot)
      adapter_.addChild(new SlotDrive(1, 2, slot, 0, 10 + slot));
    adapter_.addChild(new SlotDrive(3, 2, 1, 1, 99));  // same enclosure and slot, other connector
  }
  void TearDown() override { adapter_.deleteAllChildren(); }

  struct Result {
    int used;
    std::vector<unsigned long> devices;
  };
  Result parse(std::vector<std::string> words) {
    Words w(std::move(words));
    std::vector<unsigned long> channels, devices;
    int used = getDeviceAddress(static_cast<int>(w.store.size()), &adapter_, w.ptrs.data(),
                                channels, devices);
    return {used, devices};
  }
  Adapter adapter_;
};

TEST_F(DriveAddress, LookupByConnectorEnclosureAndSlot) {
  unsigned long channel = 0, device = 0;
  EXPECT_EQ(getChannelAndDeviceID(&adapter_, 1, 2, 3, &channel, &device), 0);
  EXPECT_EQ(device, 13u);
  EXPECT_EQ(getChannelAndDeviceID(&adapter_, 3, 2, 1, &channel, &device), 0);
  EXPECT_EQ(device, 99u);
  EXPECT_EQ(getChannelAndDeviceID(&adapter_, 1, 2, 9, &channel, &device), -1);
  EXPECT_EQ(channel, 0x7FFFFFFFu);
  EXPECT_EQ(getChannelAndDeviceID(nullptr, 1, 2, 3, &channel, &device), 0);
}

TEST_F(DriveAddress, ListsRangesAndTheEndOfTheAddresses) {
  struct Case {
    std::vector<std::string> words;
    int used;
    std::vector<unsigned long> devices;
  } cases[] = {
      {{"1:2:7"}, -1, {}},
      {{"1:2:1,2,3"}, 1, {13, 12, 11}},
      {{"1:2:3-5", "LOGICALDRIVE"}, 1, {13, 14, 15}},
      {{"1:2:4", "1", "2", "6", "noprompt"}, 4, {14, 16}},
      {{"1:2:5-3"}, -1, {}},
      {{"1:2:5-9"}, -1, {}},
      {{"ALL"}, 0, {}},
  };
  for (Case& c : cases) {
    Result r = parse(c.words);
    EXPECT_EQ(r.used, c.used) << c.words[0];
    if (c.used >= 0) {
      EXPECT_EQ(r.devices, c.devices) << c.words[0];
    }
  }
}

}  // namespace
}  // namespace velkor::cli
