// Property setters and time synchronisation against the emulated firmware:
// the change reaches the adapter's record, the next read of the general
// information shows it, and a setter's refresh sees the adapter's state.
#include <memory>

#include "tests/velkor/fsa/adapter/EmulatedAdapter.h"
#include "velkor/fsa/adapter/GeneralInfo.h"
#include "velkor/fsa/devices/AdapterProperties.h"
#include "velkor/fsa/devices/TimeSync.h"
#include "velkor/fsa/transport/HandleTable.h"
#include "velkor/fsa/transport/OsServices.h"

namespace fsa_emulated {

class PropertySettings : public EmulatedAdapter {
 protected:
  json properties() { return json::parse(machine_->description())["controllers"][0]["dynamicProperties"]; }
};

TEST_F(PropertySettings, PerformanceModeReachesTheAdapterAndIsReadBack) {
  open({}, 1);
  EXPECT_EQ(FsaSetPerformanceMode(h_, 3), 1);
  EXPECT_EQ(properties()["performanceMode"], 3);
  EXPECT_EQ(properties()["validity"][1], 0x04) << "property 10 reported from now on";
  auto info = std::make_unique<FSA_GENERAL_INFO2>();
  ASSERT_EQ(FsaGetGeneralInformation2Ex(h_, 0, info.get(), 0), 1);
  EXPECT_EQ(info->performanceMode, 3u);
}

TEST_F(PropertySettings, TheBackgroundCheckSetterSeesTheStateItChanged) {
  open(
      [](json& a, json&) {
        a["dynamicProperties"]["validity"][4] = 0x01;  // property 32 reported, off
      },
      1);
  EXPECT_EQ(FsaSetQuickstowBgCheck(h_, 1), 1);
  EXPECT_EQ(properties()["raw"]["0x30"], "80");
  EXPECT_EQ(FsaSetQuickstowBgCheck(h_, 1), 646) << "the refresh read the state now on";
  EXPECT_EQ(FsaSetQuickstowBgCheck(h_, 0), 1);
  EXPECT_EQ(properties()["raw"]["0x30"], "00");
}

TEST_F(PropertySettings, ClockModeSetsTheAdapterClockFromTheSeamsTime) {
  open(
      [](json& a, json&) {
        a["dynamicProperties"]["validity"][1] = 0x20;  // property 13
        a["dynamicProperties"]["validity"][2] = 0x02;  // property 17
        a["dynamicProperties"]["powerManagement"] = 0x10;
        a["dynamicProperties"]["raw"] = {{"0x74", "01 00 00 00"}};  // adapter time 1
      },
      1);
  // The configuration read has the general information and properties read first.
  auto info = std::make_unique<FSA_GENERAL_INFO2>();
  ASSERT_EQ(FsaGetGeneralInformation2Ex(h_, 0, info.get(), 0), 1);
  FSAAPI_CONTEXT* c = UtilGetContextFromHandle(h_);
  ASSERT_NE(c, nullptr);
  unsigned host = 0;
  int bias = 0;
  ASSERT_EQ(faos_GetEpochTimeAndBias(0, &host, &bias), 0);
  EXPECT_EQ(FsaSyncTimeStructs(c), 1);
  const json raw = properties()["raw"];
  uint32_t clock = 0;
  for (int i = 3; i >= 0; --i) {
    char key[8];
    std::snprintf(key, sizeof key, "0x%X", 0x74 + i);
    ASSERT_TRUE(raw.contains(key)) << key;
    clock = clock << 8 | static_cast<uint32_t>(std::stoul(raw[key].get<std::string>(), nullptr, 16));
  }
  EXPECT_GE(clock, host) << "the host's local seconds, as the seam gives them";
  EXPECT_LE(clock, host + 2);
  EXPECT_EQ(properties()["powerManagement"], 0x10) << "clock mode alone: no qualifier request";
}

}  // namespace fsa_emulated
