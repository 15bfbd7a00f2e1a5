// The order of the drive tables: by enclosure, then by slot, and where a
// drive whose place cannot be read goes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tolmar/infra/ArrayList.h"
#include "tolmar/model/Elements.h"
#include "tolmar/processors/ctrlshow/DriveTables.h"
#include "tolmar/processors/ctrlshow/SwCtAlCp.h"
#include "tolmar/processors/ctrlshow/SwCtPrCp.h"

namespace tolmar {
namespace {

constexpr int32_t kUnreadable = 12;

// A drive at a place the test chooses; either read may fail.
class PlacedDrive : public PdData {
 public:
  PlacedDrive(uint16_t enclosure, uint8_t slot, bool enclosureFails, bool slotFails)
      : PdData(nullptr, nullptr),
        enclosure_(enclosure),
        slot_(slot),
        enclosureFails_(enclosureFails),
        slotFails_(slotFails) {}
  int32_t getEnclDeviceId(uint16_t* out) override {
    if (enclosureFails_) return kUnreadable;
    *out = enclosure_;
    return 0;
  }
  int32_t getSlotNumber(uint8_t* out) override {
    if (slotFails_) return kUnreadable;
    *out = slot_;
    return 0;
  }
  int32_t getDeviceId(uint16_t*) override { return -1; }
  int32_t getFwState(uint16_t*) override { return -1; }
  int32_t getDeviceType(uint8_t*) override { return -1; }
  int32_t getDeviceInterface(uint8_t*) override { return -1; }
  int32_t getPhyDeviceType(uint8_t*) override { return -1; }
  int32_t getBlockSize(uint16_t*) override { return -1; }
  int32_t getCoercedSize(uint64_t*) override { return -1; }
  int32_t isPdMissing(uint8_t*) override { return -1; }
  int32_t isConfigurable(uint8_t*) override { return -1; }
  int32_t isPDPIEligibile(uint16_t*) override { return -1; }
  int32_t isPdEpd(uint8_t*) override { return -1; }
  int32_t isCopyBackAllowedToStart(uint8_t*) override { return -1; }
  int32_t PdInfo(json::Object&) override { return -1; }
  int32_t getProgress(uint8_t*) override { return -1; }
  int32_t doesPdContainFrnCfg(uint8_t*) override { return -1; }
  int32_t isPDdisabledForRemoval() override { return -1; }
  int32_t getPDPowerState(uint16_t*) override { return -1; }

 private:
  uint16_t enclosure_;
  uint8_t slot_;
  bool enclosureFails_, slotFails_;
};

struct Place {
  uint16_t enclosure;
  uint8_t slot;
  bool enclosureFails = false;
  bool slotFails = false;
};

std::unique_ptr<PhysicalDevice> placed(const Place& p) {
  return std::make_unique<PhysicalDevice>(
      new PlacedDrive(p.enclosure, p.slot, p.enclosureFails, p.slotFails), nullptr);
}

int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

TEST(DriveOrder, ComparisonOfTwoDrives) {
  struct Case {
    Place a, b;
    int expected;  // sign
  };
  const Case cases[] = {
      {{252, 3}, {8, 1}, 1},  // smaller enclosure first, whatever the slots
      {{8, 1}, {252, 3}, -1},
      {{252, 1}, {252, 3}, -1},   // then by slot
      {{252, 200}, {252, 3}, 1},  // slots compare as unsigned
      {{252, 3}, {252, 3}, 0},
      {{0xFFFF, 0}, {252, 9}, 1},    // no enclosure (0xFFFF) sorts last
      {{252, 3, true}, {8, 1}, -1},  // the first drive's place unreadable
      {{252, 3}, {8, 1, true}, 1},   // the second drive's place unreadable
      {{252, 3, true}, {8, 1, true}, -1},
      {{8, 3, false, true}, {8, 1}, -1},
      {{8, 3}, {8, 1, false, true}, 1},
      {{8, 3}, {9, 1, false, true}, -1},  // enclosures decide before slots are read
  };
  for (const Case& c : cases) {
    auto a = placed(c.a), b = placed(c.b);
    PhysicalDevice* pa = a.get();
    PhysicalDevice* pb = b.get();
    SCOPED_TRACE(std::to_string(c.a.enclosure) + ":" + std::to_string(c.a.slot) + " vs " +
                 std::to_string(c.b.enclosure) + ":" + std::to_string(c.b.slot));
    EXPECT_EQ(sign(comparePdByEnclSlot(&pa, &pb)), c.expected);
    EXPECT_EQ(sign(SwCtPrCp::comparePdByEnclSlot(&pa, &pb)), c.expected);
    EXPECT_EQ(sign(SwCtAlCp::comparePdByEnclSlot(&pa, &pb)), c.expected);
  }
}

TEST(DriveOrder, SortedList) {
  const std::vector<Place> places = {{252, 5}, {8, 3}, {252, 0}, {8, 1}, {252, 2}};
  std::vector<std::unique_ptr<PhysicalDevice>> drives;
  ArrayList<PhysicalDevice*> list(4);
  for (const Place& p : places) {
    drives.push_back(placed(p));
    list.add(drives.back().get());
  }
  list.sort(&comparePdByEnclSlot);
  std::vector<std::pair<uint16_t, uint8_t>> order;
  for (uint16_t i = 0; i < list.getCount(); ++i) {
    uint16_t enclosure = 0;
    uint8_t slot = 0;
    list.get(i)->getEnclDeviceId(&enclosure);
    list.get(i)->getSlotNumber(&slot);
    order.emplace_back(enclosure, slot);
  }
  const std::vector<std::pair<uint16_t, uint8_t>> expected = {
      {8, 1}, {8, 3}, {252, 0}, {252, 2}, {252, 5}};
  EXPECT_EQ(order, expected);
}

}  // namespace
}  // namespace tolmar
