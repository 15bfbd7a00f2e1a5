// Single-field settings of the controller properties, their extension and
// the BIOS data: each changes its own bits of the cached record, and the end
// of the update writes the record back with every other byte as it was read.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "emulator/dcmd/FrameLog.h"
#include "tests/tolmar/model/ControllerDataFixture.h"
#include "tolmar/model/Adapter.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace adapter_settings_test {

using emulator::zorvath::frameLog;
using emulator::zorvath::ReceivedFrame;
using tolmar::Adapter;

std::string hexText(const std::vector<uint8_t>& v) { return ctlrdata_test::spacedHex(v); }

// A properties record whose every byte differs: byte i holds 7i + 3.
std::vector<uint8_t> baseProperties(size_t n = 64) {
  std::vector<uint8_t> r(n);
  for (size_t i = 0; i < n; ++i) r[i] = static_cast<uint8_t>(7 * i + 3);
  return r;
}

class AdapterSettings : public ctlrdata_test::EmulatedAdapter {
 protected:
  void load(bool extended = false, const nlohmann::json& extra = nlohmann::json::object()) {
    nlohmann::json ctrl;
    ctrl["records"]["0x01020100"] = hexText(baseProperties());
    if (extended) {
      ctrl["info"]["raw"]["0x84C"] = "08";
      ctrl["records"]["0x01020100/1"] = hexText(baseProperties(128));
    }
    for (auto it = extra.begin(); it != extra.end(); ++it) ctrl[it.key()] = it.value();
    openAdapter(ctlrdata_test::machineWith(ctrl));
  }
  std::vector<const ReceivedFrame*> writes(uint32_t opcode) const {
    return ctlrdata_test::framesWith(opcode);
  }
};

struct SettingCase {
  const char* what;
  std::function<int32_t(Adapter&)> set;
  std::function<uint32_t(Adapter&)> get;  // the getter's answer afterwards
  uint32_t answer;
  size_t byte;       // the byte that changes
  uint8_t mask;      // its bits the setting owns
  uint8_t expected;  // those bits afterwards
};

template <typename T, typename F>
std::function<uint32_t(Adapter&)> getter(F f) {
  return [f](Adapter& a) {
    T v{};
    EXPECT_EQ(f(a, &v), 0);
    return static_cast<uint32_t>(v);
  };
}

TEST_F(AdapterSettings, EachSettingChangesOnlyItsOwnBits) {
  static uint16_t interval = 0x0402;
  static uint8_t cache = 0x5A;
  static uint32_t on = 1, off = 0;
#define GET8(op) getter<uint8_t>([](Adapter& a, uint8_t* v) { return a.op(v); })
#define GET16(op) getter<uint16_t>([](Adapter& a, uint16_t* v) { return a.op(v); })
#define GET32(op) getter<uint32_t>([](Adapter& a, uint32_t* v) { return a.op(v); })
  const SettingCase cases[] = {
      {"snapshot space", [](Adapter& a) { return a.setDefaultSnapshotSpace(20); },
       GET8(getDefaultSnapshotSpace), 20, 31, 0xFF, 20},
      {"view space is the auto-snapshot space",
       [](Adapter& a) { return a.setDefaultViewSpace(20); }, GET8(getAutoSnapshotSpace), 20, 36,
       0xFF, 20},
      {"auto-snapshot space", [](Adapter& a) { return a.setAutoSnapshotSpace(33); },
       GET8(getDefaultViewSpace), 33, 36, 0xFF, 33},
      {"locate by drive activity takes bit 0 of the value",
       [](Adapter& a) { return a.setUseDiskActivityForLocate(3); },
       GET8(isDiskActivityUsedForLocate), 1, 33, 0x80, 0x80},
      {"locate by drive activity off", [](Adapter& a) { return a.setUseDiskActivityForLocate(2); },
       GET8(isDiskActivityUsedForLocate), 0, 33, 0x80, 0x00},
      {"restriction on clears the bit", [](Adapter& a) { return a.setLDRestriction(1); },
       GET8(getLDRestriction), 1, 35, 0x08, 0x00},
      {"restriction off sets the bit", [](Adapter& a) { return a.setLDRestriction(0); },
       GET8(getLDRestriction), 0, 35, 0x08, 0x08},
      {"power-save policy", [](Adapter& a) { return a.setDefaultLDPSPolicy(3); },
       GET8(getDefaultLDPSPolicy), 3, 40, 0xFF, 3},
      {"power-save disabled hours", [](Adapter& a) { return a.setDisableLDPSInterval(12); },
       GET8(getDisableLDPSInterval), 12, 41, 0xFF, 12},
      {"power-save disabled minutes, low byte",
       [](Adapter& a) { return a.setDisableLdPsTime(0x0302); }, GET16(getDisableLdPsTime), 0x0302,
       42, 0xFF, 0x02},
      {"power-save disabled minutes, high byte",
       [](Adapter& a) { return a.setDisableLdPsTime(0x0302); }, GET16(getDisableLdPsTime), 0x0302,
       43, 0xFF, 0x03},
      {"spin-up drive count", [](Adapter& a) { return a.setSpinUpEncDrvCnt(4); },
       GET8(getSpinUpEncDrvCnt), 4, 44, 0xFF, 4},
      {"spin-up delay", [](Adapter& a) { return a.setSpinUpEncDelay(6); }, GET8(getSpinUpEncDelay),
       6, 45, 0xFF, 6},
      {"performance mode takes two bits", [](Adapter& a) { return a.setPerfMode(6); },
       [](Adapter&) { return 2u; }, 2, 47, 0x03, 0x02},
      {"SATA rate limit", [](Adapter& a) { return a.setLimitMaxRateSATA3G(1); },
       GET8(getLimitMaxRateSATA3G), 1, 35, 0x20, 0x20},
      {"SES monitoring off", [](Adapter& a) { return a.setDisableSESMonitoring(1); },
       GET8(getDisableSESMonitoring), 1, 35, 0x80, 0x80},
      {"large queue depth", [](Adapter& a) { return a.setLargeQDepth(1); }, GET8(getLargeQDepth), 1,
       36, 0x02, 0x02},
      {"option 3", [](Adapter& a) { return a.setCtlrPropOption3(1); }, GET8(getCtlrPropOption3), 1,
       36, 0x08, 0x08},
      {"snapshot dump", [](Adapter& a) { return a.setEnableStatDump(0); }, GET8(getEnableStatDump),
       0, 36, 0x10, 0x00},
      {"unmap on clears the disable bit", [](Adapter& a) { return a.setScsiUnmap(1); },
       GET8(getScsiUnmap), 1, 36, 0x20, 0x00},
      {"unmap off", [](Adapter& a) { return a.setScsiUnmap(0); }, GET8(getScsiUnmap), 0, 36, 0x20,
       0x20},
      {"device ordering", [](Adapter& a) { return a.setFirmwareBasedDeviceOrdering(1); },
       GET8(getFirmwareBasedDeviceOrdering), 1, 36, 0x40, 0x40},
      {"parity read cache bypass", [](Adapter& a) { return a.setParityReadCacheByPass(0); },
       GET8(getParityReadCacheByPass), 0, 36, 0x80, 0x00},
      {"slow-array override", [](Adapter& a) { return a.setOverRideSlowArrayThreshold(1); },
       GET8(getOverRideSlowArrayThreshold), 1, 37, 0x01, 0x01},
      {"reference clock", [](Adapter& a) { return a.setReferenceClockSetting(5); },
       GET8(getReferenceClockSetting), 5, 37, 0x0E, 0x0A},
      {"PERST keeps three bits of 9", [](Adapter& a) { return a.setPerstSetting(9); },
       GET8(getPerstSetting), 1, 37, 0x70, 0x10},
      {"hard-disk thermal interval",
       [](Adapter& a) { return a.setHDDThermalPollInterval(&interval); },
       GET16(getHDDThermalPollInterval), 0x0402, 56, 0xFF, 0x02},
      {"solid-state thermal interval",
       [](Adapter& a) { return a.setSSDThermalPollInterval(&interval); },
       GET16(getSSDThermalPollInterval), 0x0402, 59, 0xFF, 0x04},
      {"JBOD write cache", [](Adapter& a) { return a.setJbodWriteCache(&cache); },
       GET8(getJbodWriteCache), 0x5A, 60, 0xFF, 0x5A},
      {"degraded-media detection keeps two bits",
       [](Adapter& a) { return a.setPDDgdDetectionType(7); }, GET8(getPDDgdDetectionType), 3, 61,
       0x03, 0x03},
      {"degraded-media action", [](Adapter& a) { return a.setPDDgdCorrectiveAction(0); },
       GET8(getPDDgdCorrectiveAction), 0, 61, 0x04, 0x00},
      {"degraded-media threshold", [](Adapter& a) { return a.setPDDgdErrorThreshold(2); },
       GET8(getPDDgdErrorThreshold), 2, 61, 0x30, 0x20},
      {"copyback on", [](Adapter& a) { return a.setAllCopyback(&on); }, [](Adapter&) { return 0u; },
       0, 32, 0x23, 0x22},
      {"copyback off", [](Adapter& a) { return a.setAllCopyback(&off); },
       [](Adapter&) { return 0u; }, 0, 32, 0x23, 0x01},
      {"tuner pair 2, first", [](Adapter& a) { return a.setPerfTunerValue(2, 0x11, 0x22); },
       [](Adapter&) { return 0u; }, 0, 52, 0xFF, 0x11},
      {"tuner pair 2, second", [](Adapter& a) { return a.setPerfTunerValue(2, 0x11, 0x22); },
       [](Adapter&) { return 0u; }, 0, 53, 0xFF, 0x22},
  };
#undef GET8
#undef GET16
#undef GET32
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(c.what);
    load();
    ASSERT_EQ(a().beginCtlrPropUpdate(), 0);
    ASSERT_EQ(c.set(a()), 0);
    EXPECT_EQ(c.get(a()), c.answer);
    emulator::zorvath::clearFrameLog();
    ASSERT_EQ(a().endCtlrPropUpdate(), 0);
    auto w = writes(0x01020200);
    ASSERT_EQ(w.size(), 1u);
    std::vector<uint8_t> expected = baseProperties();
    expected[c.byte] = static_cast<uint8_t>((expected[c.byte] & ~c.mask) | c.expected);
    const std::vector<uint8_t>& sent = w[0]->dataOut;
    ASSERT_EQ(sent.size(), 64u);
    // Other settings of a multi-byte field may change too; every byte outside
    // the field is exactly as read.
    // The two-byte fields: their other byte belongs to the same setting.
    auto partner = [](size_t b) -> size_t {
      switch (b) {
        case 42:
          return 43;
        case 43:
          return 42;
        case 52:
          return 53;
        case 53:
          return 52;
        case 56:
          return 57;
        case 59:
          return 58;
        default:
          return b;
      }
    };
    for (size_t i = 0; i < 64; ++i) {
      if (i == c.byte || i == partner(c.byte)) continue;
      EXPECT_EQ(sent[i], expected[i]) << "byte " << i;
    }
    EXPECT_EQ(sent[c.byte], expected[c.byte]);
  }
}

TEST_F(AdapterSettings, SeveralSettingsMakeOneWriteAndSupportSwitchesStillWrite) {
  load();
  ASSERT_EQ(a().beginCtlrPropUpdate(), 0);
  EXPECT_EQ(a().setAutoSnapshotSupport(1), 0);
  emulator::zorvath::clearFrameLog();
  EXPECT_EQ(a().endCtlrPropUpdate(), 0);
  auto w = writes(0x01020200);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0]->dataOut, baseProperties());

  load();
  ASSERT_EQ(a().beginCtlrPropUpdate(), 0);
  EXPECT_EQ(a().setSpinUpEncDelay(1), 0);
  EXPECT_EQ(a().setDefaultLDPSPolicy(2), 0);
  EXPECT_EQ(a().setAutoDeleteLastSnapshotSupport(0), 0);
  uint8_t dummy = 0;
  EXPECT_EQ(a().isAutoSnapshotSupported(&dummy), 0);
  EXPECT_EQ(a().isAutoDeleteLastSnapshotSupported(&dummy), 0);
  EXPECT_EQ(a().endCtlrPropUpdate(), 0);
  EXPECT_EQ(a().endCtlrPropUpdate(), 0);
  EXPECT_EQ(writes(0x01020200).size(), 1u);
  EXPECT_EQ(writes(0x01020100).size(), 1u);  // one read serves them all
}

TEST_F(AdapterSettings, FailedLoadChangesNothing) {
  load(false, {{"statuses", {{"0x01020100", 3}}}});
  uint8_t v = 0x77;
  uint16_t w = 0x7777;
  uint32_t on = 1;
  EXPECT_EQ(a().setDefaultSnapshotSpace(1), 3);
  EXPECT_EQ(a().setPerstSetting(1), 3);
  EXPECT_EQ(a().setAllCopyback(&on), 3);
  EXPECT_EQ(a().setPerfTunerValue(0, 1, 2), 3);
  EXPECT_EQ(a().setAutoSnapshotSupport(1), 3);
  EXPECT_EQ(a().getDefaultViewSpace(&v), 3);
  EXPECT_EQ(a().getHDDThermalPollInterval(&w), 3);
  EXPECT_EQ(v, 0x77);
  EXPECT_EQ(w, 0x7777);
  EXPECT_EQ(a().endCtlrPropUpdate(), 0);
  EXPECT_TRUE(writes(0x01020200).empty());
  // A tuner pair past the four is refused before anything is read.
  load();
  EXPECT_EQ(a().setPerfTunerValue(4, 1, 2), -1);
  EXPECT_TRUE(frameLog().empty());
}

TEST_F(AdapterSettings, PredictiveFailureIntervalLivesInTheExtension) {
  load(false);
  uint16_t v = 0x1234;
  EXPECT_EQ(a().setPredFailDAInterval(30), -1);
  EXPECT_EQ(a().getPredFailDAInterval(&v), -1);
  EXPECT_EQ(v, 0x1234);

  load(true);
  EXPECT_EQ(a().getPredFailDAInterval(&v), 0);
  EXPECT_EQ(v, 0xCAC3);  // bytes 64 and 65 of the base record
  EXPECT_EQ(a().setPredFailDAInterval(0x0150), 0);
  emulator::zorvath::clearFrameLog();
  // Only the extension is marked: ending the properties update sends nothing.
  EXPECT_EQ(a().endCtlrPropUpdate(), 0);
  EXPECT_TRUE(writes(0x01020200).empty());
  EXPECT_EQ(a().endCtlrPropExtUpdate(), 0);
  auto w = writes(0x01020200);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0]->mailbox[0], 1);
  std::vector<uint8_t> expected = baseProperties(128);
  expected[64] = 0x50;
  expected[65] = 0x01;
  EXPECT_EQ(w[0]->dataOut, expected);
}

TEST_F(AdapterSettings, BootModeGoesWithTheBiosData) {
  std::vector<uint8_t> bios(64, 0);
  bios[0] = 0xFF;
  bios[1] = 0xFF;
  bios[3] = 0;
  bios[63] = 2;  // bytes sum to 0 modulo 256
  load(false,
       {{"records", {{"0x01020100", hexText(baseProperties())}, {"0x010C0100", hexText(bios)}}}});
  ASSERT_EQ(a().beginBIOSDataUpdate(), 0);
  EXPECT_EQ(a().setBIOSBootMode(1), 0);
  uint8_t mode = 9;
  EXPECT_EQ(a().getBIOSBootMode(&mode), 0);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(a().endCtlrPropUpdate(), 0);
  EXPECT_TRUE(writes(0x01020200).empty());
  emulator::zorvath::clearFrameLog();
  EXPECT_EQ(a().endBIOSDataUpdate(), 0);
  auto w = writes(0x010C0200);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0]->dataOut[3], 1);
}

}  // namespace adapter_settings_test
