// Channels from the bus information: fields, default speeds, channel modes.
#include <gtest/gtest.h>

#include <vector>

#include "tests/velkor/fsa/support/FibDriver.h"
#include "velkor/fsa/devices/Channels.h"

namespace channels_test {

using namespace fsatest;

EnhancedGetBusInfo_CSS busInfo(uint32_t version) {
  EnhancedGetBusInfo_CSS b;
  put32(b.bytes.data(), 8, 16);       // targets
  b.bytes[12] = 7;                    // adapter id, bus 0
  b.bytes[13] = 6;                    // bus 1
  b.bytes[22] = 1;                    // state bus 0 -> 0
  b.bytes[23] = 0;                    // state bus 1 -> 1
  put32(b.bytes.data(), 32, version);
  put32(b.bytes.data(), 36, 12);      // bus 0: SAS
  put32(b.bytes.data(), 40, 11);      // bus 1: SATA
  b.bytes[76] = 4;
  b.bytes[77] = 2;
  const uint16_t speed = 600;
  std::memcpy(b.bytes.data() + 86, &speed, 2);
  return b;
}

TEST(Channels, FieldsByVersion) {
  struct Row {
    uint32_t version, bus;
    int32_t type, ports, speed;
  };
  const Row rows[] = {
      {4, 0, 12, 4, 600},  // speed from the record
      {3, 0, 12, 4, 300},  // no speed field: SAS default
      {3, 1, 11, 2, 150},
      {2, 0, 12, 0, 300},  // no port array; two buses: 0
      {1, 0, 0, 0, 1},     // no bus types; unknown adapter type
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.version * 10 + r.bus);
    const auto ch = FsaBuildChannelInfo(busInfo(r.version), r.bus, 2, 0, 0, 8);
    EXPECT_EQ(ch.channelNumber, static_cast<int32_t>(r.bus));
    EXPECT_EQ(ch.adapterScsiId, r.bus == 0 ? 7 : 6);
    EXPECT_EQ(ch.targetsAvailable, 16);
    EXPECT_EQ(ch.physicalType, r.type);
    EXPECT_EQ(ch.channelStatus, r.bus == 0 ? 0 : 1);
    EXPECT_EQ(ch.portsMapped, r.ports);
    EXPECT_EQ(ch.maxSpeedInMbps, r.speed);
    EXPECT_EQ(ch.partnerChannelNumber, -1);
    EXPECT_EQ(ch.partnerScsiId, -1);
  }
  EXPECT_EQ(FsaBuildChannelInfo(busInfo(1), 0, 1, 18, 0x80, 8).physicalType, 10);
  EXPECT_EQ(FsaBuildChannelInfo(busInfo(1), 0, 1, 18, 0, 8).physicalType, 9);
  EXPECT_EQ(FsaBuildChannelInfo(busInfo(1), 0, 1, 18, 0, 8).portsMapped, 8) << "one bus: the port count";
}

TEST(Channels, DefaultSpeeds) {
  const int32_t speeds[] = {1, 5, 10, 10, 20, 20, 40, 80, 100, 160, 320, 150, 300, 1};
  for (int32_t t = 0; t < 14; ++t) EXPECT_EQ(FsaChannelDefaultSpeed(t), speeds[t]) << t;
}

TEST(Channels, EnumerationByMode) {
  ScopedFibDriver driver;
  OpenAdapter adapter(FSA_ACC_READ_ONLY);
  adapter.context().busCount = 2;
  adapter.context().adapterInfoOptions = 0x6000;  // bus 1 is a SCSI channel
  std::vector<uint32_t> controls;
  driver.os().script = [&](unsigned long, uint8_t* b, size_t) {
    uint32_t control;
    std::memcpy(&control, b + 48, 4);
    controls.push_back(control);
    put32(b, 32, 0);
    return 0;
  };
  std::vector<std::pair<uint32_t, int32_t>> seen;
  auto cb = [](uint32_t buses, const _tagFSA_CHANNEL_ENUM_INFO* ch, void* user) {
    static_cast<std::vector<std::pair<uint32_t, int32_t>>*>(user)->push_back({buses, ch->channelNumber});
  };
  ASSERT_EQ(FsaApiInternalEnumChannels(adapter.handle(), &seen, cb, 1), 1);
  EXPECT_EQ(seen, (std::vector<std::pair<uint32_t, int32_t>>{{2, 0}}));
  seen.clear();
  ASSERT_EQ(FsaApiInternalEnumChannels(adapter.handle(), &seen, cb, 2), 1);
  EXPECT_EQ(seen, (std::vector<std::pair<uint32_t, int32_t>>{{2, 1}}));
  EXPECT_EQ(controls, (std::vector<uint32_t>{12, 12}));
}

TEST(Channels, BusInfoFallsBackToCommand9) {
  ScopedFibDriver driver;
  OpenAdapter adapter(FSA_ACC_READ_ONLY);
  std::vector<uint32_t> controls;
  driver.os().script = [&](unsigned long, uint8_t* b, size_t) {
    uint32_t control;
    std::memcpy(&control, b + 48, 4);
    controls.push_back(control);
    put32(b, 32, control == 12 ? 5 : 0);  // 12 not supported
    put32(b, 52 + 32, 7);                 // a version word that 9 does not carry
    return 0;
  };
  EnhancedGetBusInfo_CSS info;
  EXPECT_EQ(SCSI_GetBusInfo(&adapter.context(), &info), 1);
  EXPECT_EQ(controls, (std::vector<uint32_t>{12, 9}));
  EXPECT_EQ(info.version(), 0u);
  EXPECT_FALSE(SCSI_GetBusInfoIsSupported(&info, 36));
  EXPECT_TRUE(SCSI_GetBusInfoIsSupported(&info, 31));
}

}  // namespace channels_test
