#include "tolmar/processors/ctrlshow/StandbyRows.h"

#include <cstdio>

#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/model/Adapter.h"

namespace tolmar {

namespace {

constexpr uint32_t kMfcOpcode = 0x010E0201;
constexpr uint8_t kAllPowerSavingOff = 255;
constexpr uint8_t kNoPowerSaving = 254;

std::string formatted(const char* format, unsigned value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::string powerSavePolicyText(uint8_t policy, bool maxWithoutCachingAvailable) {
  switch (policy) {
    case 0:
      return "Controller Defined";
    case 1:
    case 5:
      return "Automatic";
    case 2:
      return "Maximum";
    case 6:
      return maxWithoutCachingAvailable ? "Maximum without caching" : "Maximum";
    case kNoPowerSaving:
      return "None";
    default:
      return "Unknown";
  }
}

std::string powerSaveExceptionText(uint8_t flags, bool spareWordShort) {
  if (flags == kAllPowerSavingOff) return "All power saving options are disabled!!";
  if (flags & 0x04) return "Don't auto spin down configured drives is set";
  if (flags & 0x02) {
    return std::string("Don't auto spin down ") + (spareWordShort ? "Spare" : "Hot Spare") +
           " drives is set";
  }
  if (flags & 0x01) return "Don't auto spin down unconfigured drives is set";
  return "-";
}

int32_t readStandbyRows(Adapter& adapter, const uint8_t* ctrlInfo, bool altWording,
                        std::vector<StandbyRow>* rows) {
  logDebugMessage(3, "Entering SwCtPrCp::processShowLSCmd");
  int32_t firstFailure = 0;
  auto add = [&](int32_t status, const std::string& label, const std::string& text) {
    rows->push_back({status, label, text});
    if (status != 0 && firstFailure == 0) firstFailure = status;
  };

  uint8_t powerStates = 0;
  if (adapter.isPowerStateSupported(&powerStates) != 0 || powerStates != 1) {
    rows->push_back({-1, "LS", "Controller does not support Power savings."});
    return -1;
  }

  uint32_t unconfigured = 0;
  int32_t st = adapter.getEnableSpinDnUnconfState(&unconfigured);
  add(st, "SpnDwnUncDrv",
      st != 0 ? "getEnableSpinDnUnconfState failed" : (unconfigured == 1 ? "Enabled" : "Disabled"));
  uint32_t spareOff = 0;
  st = adapter.getDisableSpinDnHSState(&spareOff);
  add(st, "SpnDwnHS",
      st != 0 ? "getDisableSpinDnHSState failed" : (spareOff == 1 ? "Disabled" : "Enabled"));
  uint16_t minutes = 0;
  st = adapter.getSpinDownTime(&minutes);
  add(st, "SpnDwnTm", st != 0 ? "getSpinDownTime failed" : formatted("%u minute(s)", minutes));

  if ((ctrlInfo[1509] & 0x10) == 0) return firstFailure;

  uint8_t policy = 0;
  st = adapter.getDefaultLDPSPolicy(&policy);
  if (st != 0) {
    add(st, "DefaultLdPSPolicy", "getDefaultLDPSPolicy failed");
  } else {
    add(0, "SpnDwnCfgDrv", policy == kNoPowerSaving ? "Disabled" : "Enabled");
    add(0, "DefaultLdPSPolicy", powerSavePolicyText(policy, (ctrlInfo[1509] & 0x20) != 0));
  }

  uint8_t mfc[80] = {};
  Controller* controller = adapter.getController();
  DcmdKfxDpParams read(kMfcOpcode, 0, 0, 0, mfc, sizeof mfc);
  st = controller != nullptr ? controller->processCommand(&read) : -1;
  if (st != 0) {
    add(st, "DsblLDPS", "Failed to read MFC default data");
  } else {
    const uint8_t flags = mfc[55];
    if (flags != kAllPowerSavingOff && (flags & 0x40) != 0) {
      uint8_t hours = 0;
      st = adapter.getDisableLDPSInterval(&hours);
      if (st != 0) {
        add(st, "DsblLdPsIntvl", "getDisableLDPSInterval failed");
      } else {
        uint16_t time = 0;
        st = adapter.getDisableLdPsTime(&time);
        if (st != 0) {
          add(st, "DsblLdPsTime", "getDisableLdPsTime failed");
        } else {
          add(0, "DsblLdPsInterval", formatted("%u hours", hours));
          add(0, "DsblLdPsTime", formatted("%u minutes", time));
        }
      }
    } else {
      add(0, "DsblPwStt", powerSaveExceptionText(flags, altWording));
    }
  }

  uint8_t delay = 0;
  st = adapter.getSpinUpEncDelay(&delay);
  add(st, "SpnUpEncDly", st != 0 ? "getSpinUpEncDelay failed" : formatted("%u second(s)", delay));
  uint8_t drives = 0;
  st = adapter.getSpinUpEncDrvCnt(&drives);
  add(st, "spinUpEncDrvCnt", st != 0 ? "getSpinUpEncDrvCnt failed" : formatted("%u ", drives));
  return firstFailure;
}

}  // namespace tolmar
