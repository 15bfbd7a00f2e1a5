// A controller's support flags from the IDENTIFY CONTROLLER and SENSE
// FEATURE answers of the machine's emulated controller, the controller
// built from the handle discovery makes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/schema/emulated/EmulatedController.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"

using testsupport::BmicMachine;

namespace support_flags_test {

// What the controller answers to 11h and 61h (its kept records).
struct FeatureController {
  std::vector<uint8_t> identify = std::vector<uint8_t>(1024, 0);
  std::vector<uint8_t> features = std::vector<uint8_t>(512, 0);
  std::string description() const {
    return testsupport::emulatedController(
        {{"records", {{"0x11", testsupport::hexText(identify)}, {"0x61", testsupport::hexText(features)}}}});
  }
};

struct Flags {
  bool raid56, nway, raid5, extended, over2TB, split, raidMode;
  bool operator==(const Flags&) const = default;
};

Flags flagsOf(const Schema::ArrayController& c) {
  return {c.allowRAID56(), c.allowNWayMirror(), c.RAID5Supported(), c.extendedDrivemapSupport(),
          c.over2TBSupport(), c.splitMirrorSupport(), c.isVantleArrayMode()};
}

void page21(std::vector<uint8_t>& f, std::size_t at, uint16_t dataLength, uint8_t b4, uint8_t b5, uint32_t features) {
  f[at] = 2;
  f[at + 1] = 1;
  f[at + 2] = static_cast<uint8_t>(dataLength);
  f[at + 3] = static_cast<uint8_t>(dataLength >> 8);
  f[at + 4] = b4;
  f[at + 5] = b5;
  std::memcpy(&f[at + 8], &features, 4);
}

void length(std::vector<uint8_t>& f, uint16_t n) {
  f[2] = static_cast<uint8_t>(n);
  f[3] = static_cast<uint8_t>(n >> 8);
}

TEST(SupportFlags, FromTheControllersAnswers) {
  const Flags defaults{true, false, false, false, false, false, true};
  const struct {
    const char* what;
    bool useSenseFeature;
    std::function<void(FeatureController&)> set;
    Flags expected;
  } cases[] = {
      {"identify: every feature", false,
       [](FeatureController& c) {
         c.identify[123] = 0x02;
         c.identify[145] = 0xD0;
       },
       {true, true, true, true, true, true, true}},
      {"identify: no RAID 5, controller mode 2", false,
       [](FeatureController& c) {
         c.identify[184] = 0x01;
         c.identify[186] = 0x10;
         c.identify[240] = 0x2C;  // 300 valid bytes
         c.identify[241] = 0x01;
         c.identify[292] = 2;
       },
       {false, false, false, false, false, false, true}},
      {"identify: controller mode 1 is not RAID mode", false,
       [](FeatureController& c) {
         c.identify[186] = 0x10;
         c.identify[240] = 0x2C;
         c.identify[241] = 0x01;
         c.identify[292] = 1;
       },
       {true, false, true, false, false, false, false}},
      {"identify: mode field not valid (292 valid bytes)", false,
       [](FeatureController& c) {
         c.identify[186] = 0x10;
         c.identify[240] = 0x24;
         c.identify[241] = 0x01;
         c.identify[292] = 1;
       },
       {true, false, true, false, false, false, true}},
      {"sense feature: page 2/1 with every feature", true,
       [](FeatureController& c) {
         length(c.features, 4 + 4 + 8);
         page21(c.features, 4, 8, 0x60, 0x08, (1u << 3) | (1u << 10));
       },
       {true, true, true, true, true, true, true}},
      {"sense feature: page 2/1 after another page; RAID 5/6 allowed without RAID 5", true,
       [](FeatureController& c) {
         length(c.features, 4 + 6 + 12);
         c.features[4] = 1;
         c.features[6] = 2;  // two data bytes
         page21(c.features, 10, 8, 0x20, 0x00, 0);
       },
       {true, false, false, false, true, false, true}},
      {"sense feature: no page 2/1 keeps the flags", true,
       [](FeatureController& c) {
         length(c.features, 16);
         c.features[4] = 3;
         c.features[6] = 8;
       },
       defaults},
      {"sense feature: a stated length past the buffer", true,
       [](FeatureController& c) {
         length(c.features, 0xFFFF);
         for (std::size_t at = 4; at + 4 <= 512; at += 4) c.features[at] = 9;
       },
       defaults},
      {"sense feature: page 2/1 too short for its bits", true,
       [](FeatureController& c) {
         length(c.features, 12);
         page21(c.features, 4, 4, 0x60, 0x08, ~0u);
       },
       defaults},
      {"sense feature: page 2/1 cut off by the buffer's end", true,
       [](FeatureController& c) {
         length(c.features, 512);
         c.features[4] = 1;
         c.features[6] = static_cast<uint8_t>(502 - 4);  // next page at 506
         c.features[7] = static_cast<uint8_t>((502 - 4) >> 8);
         c.features[506] = 2;
         c.features[507] = 1;
         c.features[508] = 8;
         c.features[510] = 0xFF;
         c.features[511] = 0xFF;
       },
       defaults},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FeatureController firmware;
    c.set(firmware);
    BmicMachine machine(firmware.description());
    const std::string handle = testsupport::discoveredController();
    ASSERT_FALSE(handle.empty());
    machine.firmware().clearLog();
    Schema::ArrayController controller(handle, false, 32, 128, "1");
    SenseControllerCommand<IdentifyControllerTrait> identify;
    SenseControllerCommand<SenseFeaturePagesTrait> features;
    ASSERT_TRUE(identify(controller));
    ASSERT_TRUE(features(controller));
    controller.InitializeSupport(std::vector<uint8_t>(identify.data(), identify.data() + identify.capacity()),
                                 std::vector<uint8_t>(features.data(), features.data() + features.capacity()),
                                 c.useSenseFeature);
    EXPECT_EQ(flagsOf(controller), c.expected);
    std::vector<uint8_t> opcodes;
    for (const auto& frame : machine.firmware().log()) opcodes.push_back(frame.cdb.at(6));
    EXPECT_EQ(opcodes, (std::vector<uint8_t>{0x11, 0x61}));
  }
}

}  // namespace support_flags_test
