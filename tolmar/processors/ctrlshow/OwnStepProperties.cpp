// Property words of "/cx show <word>" that take steps of their own: the
// direct drive mapping, the controller time, JBOD, emergency spares,
// copyback, performance mode, the SATA rate limit, drive power management
// and SCSI unmap.
#include <cstdio>

#include "common/ByteView.h"
#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/grammar/TokenIds.h"
#include "tolmar/model/Adapter.h"
#include "tolmar/processors/ctrlshow/SwCtPrCp.h"

namespace tolmar {

namespace {

// A capability the controller lacks is a failure of its own, never a row in
// the shape of a shown value.
constexpr int32_t kCapabilityMissing = -1;

const char* onOff(bool on) { return on ? "ON" : "OFF"; }

}  // namespace

void SwCtPrCp::PropertyRows::add(uint8_t ctrlNum, int32_t status, const std::string& label,
                                 const std::string& text) {
  json::Object row;
  crtCtrlPropEntry(ctrlNum, status, label, text, row);
  if (status == 0) {
    shown.Insert(row);
  } else {
    failed.Insert(row);
    anyFailed = true;
    if (status < 0) unsupported = true;
  }
}

bool SwCtPrCp::showOwnStepProperty(uint16_t key, Adapter* adapter, const uint8_t* ctrlInfo,
                                   PropertyRows& rows, int32_t* status) {
  const uint8_t ctrl = getCurrentCtrlNum();
  Controller* controller = adapter->getController();
  switch (key) {
    case tok::TOKEN_DIRECTPDMAPPING: {
      uint8_t mfc[80] = {};
      DcmdKfxDpParams read(0x010E0201, 0, 0, 0, mfc, sizeof mfc);
      *status = controller != nullptr ? controller->processCommand(&read) : -1;
      rows.add(ctrl, *status, "Directpdmapping",
               *status == 0 ? onOff(mfc[31] != 0) : "Failed to get data on Controller");
      return true;
    }
    case tok::TOKEN_TIME: {
      uint8_t time[8] = {};
      DcmdKfxDpParams read(0x01080101, 0, 0, 0, time, sizeof time);
      *status = controller != nullptr ? controller->processCommand(&read) : -1;
      char text[64] = "CTRL_TIME_GET failed";
      if (*status == 0) {
        std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d:%02d",
                      static_cast<int>(common::ByteView(time, sizeof time).u16le(0).value_or(0)),
                      time[2], time[3], time[4], time[5], time[6]);
      }
      rows.add(ctrl, *status, "Time", text);
      return true;
    }
    case tok::TOKEN_JBOD: {
      if ((ctrlInfo[1957] & 0x08) == 0) {
        *status = kCapabilityMissing;
        rows.add(
            ctrl, *status, "JBOD",
            oem3Wording ? "Adapter does not support JBOD" : "Controller does not support JBOD");
        return true;
      }
      uint32_t state = 0;
      *status = adapter->getJBODState(&state);
      rows.add(ctrl, *status, "JBOD", *status == 0 ? onOff(state == 1) : "getJBODState failed");
      return true;
    }
    case tok::TOKEN_ENBL_GHSP: {
      if ((ctrlInfo[1957] & 0x01) == 0) {
        *status = kCapabilityMissing;
        rows.add(ctrl, *status, "EmergencySmarter", "Controller does not support Emergency Spare");
        return true;
      }
      struct Getter {
        const char* label;
        int32_t (Adapter::*get)(uint8_t*);
        const char* failure;
      };
      const Getter getters[] = {
          {"EmergencySmarter", &Adapter::getUseEmergencySparesForSMARTer,
           "getUseEmergencySparesForSMARTer failed"},
          {"EmergencyGHS", &Adapter::getUseGlobalSparesForEmergency,
           "getUseGlobalSparesForEmergency failed"},
          {"EmergencyUG", &Adapter::getUseUnconfGoodForEmergency,
           "getUseUnconfGoodForEmergency failed"},
      };
      for (const Getter& getter : getters) {
        uint8_t value = 0;
        *status = (adapter->*getter.get)(&value);
        rows.add(ctrl, *status, getter.label, *status == 0 ? onOff(value != 0) : getter.failure);
      }
      return true;
    }
    case tok::TOKEN_COPYBACK: {
      uint32_t disabled = 0;
      *status = adapter->getCopyBackState(&disabled);
      if (*status != 0) {
        rows.add(ctrl, *status, "Copy Back", "getCopyBackState failed");
        return true;
      }
      rows.add(ctrl, 0, "Copy Back", onOff(disabled == 0));
      uint32_t ssd = 0;
      *status = adapter->getSSDSMARTCopyBackState(&ssd);
      rows.add(ctrl, *status, *status == 0 ? "SSDSMARTerEnabled" : "Copy Back",
               *status == 0 ? onOff(ssd == 1) : "getSSDSMARTCopyBackState failed");
      uint32_t smart = 0;
      int32_t smartStatus = adapter->getSMARTCopyBackState(&smart);
      rows.add(ctrl, smartStatus, smartStatus == 0 ? "SMARTerEnabled" : "Copy Back",
               smartStatus == 0 ? onOff(smart == 1) : "getSMARTCopyBackState failed");
      if (*status == 0 && smartStatus != 0) *status = smartStatus;
      return true;
    }
    case tok::TOKEN_PERFMODE: {
      if ((ctrlInfo[1957] & 0x20) == 0) {
        *status = kCapabilityMissing;
        rows.add(ctrl, *status, "Perf Mode", "FW doesn't support Perf Tuning");
        return true;
      }
      static const char* const kModes[] = {"0 - tuned to provide Best IOPS",
                                           "1 - tuned to provide Least Latency", "", ""};
      rows.add(ctrl, 0, "Perf Mode", kModes[ctrlInfo[1583] & 0x03]);
      return true;
    }
    case tok::TOKEN_LIMIT_SATA_3G: {
      const char* label = "LimitMaxRateSATAto3G";
      if (adapter->isSupportLimitMaxRateSATA() == 0) {
        *status = kCapabilityMissing;
        rows.add(ctrl, *status, label, "Controller does not support LimitMaxRateSATAto3G");
        return true;
      }
      uint8_t value = 0;
      *status = adapter->getLimitMaxRateSATA3G(&value);
      rows.add(ctrl, *status, label,
               *status == 0 ? onOff(value != 0) : "get LimitMaxRateSATAto3G failed");
      return true;
    }
    case tok::TOKEN_DPM: {
      if ((ctrlInfo[2123] & 0x10) == 0) {
        *status = kCapabilityMissing;
        rows.add(ctrl, *status, "DPM", "DPM Feature is not supported");
        return true;
      }
      uint8_t state = 0;
      *status = adapter->getDPMCfg(&state, nullptr);
      rows.add(ctrl, *status, "DPM",
               *status == 0 ? onOff(state != 0) : getfwerrordescription(*status));
      return true;
    }
    case tok::TOKEN_UNMAP: {
      const char* label = "Scsi Unmap Support";
      if ((ctrlInfo[1510] & 0x10) == 0) {
        *status = kCapabilityMissing;
        rows.add(ctrl, *status, label, "Controller does not support enable/disable Scsi Unmap");
        return true;
      }
      uint8_t value = 0;
      *status = adapter->getScsiUnmap(&value);
      std::string failure = getfwerrordescription(*status);
      if (failure.empty()) failure = "getScsiUnmap failed";
      rows.add(ctrl, *status, label, *status == 0 ? onOff(value == 1) : failure);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace tolmar
