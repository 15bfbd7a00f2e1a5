// Property words of "/cx show <word>" shown as blocks: the PCIe link
// configuration, the drive standby settings, the write-back readiness check,
// the security key identifier, the performance tuning values and the SBR dump.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/grammar/TokenIds.h"
#include "tolmar/infra/CtPrint.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/OutputFlags.h"
#include "tolmar/model/Adapter.h"
#include "tolmar/processors/ctrlshow/LinkConfigText.h"
#include "tolmar/processors/ctrlshow/StandbyRows.h"
#include "tolmar/processors/ctrlshow/SwCtPrCp.h"
#include "tolmar/processors/ctrlshow/WriteBackReadiness.h"

namespace tolmar {

namespace {

constexpr uint32_t kLinkConfigOpcode = 0x0C020000;
constexpr uint32_t kSbrOpcode = 0x010EE100;
constexpr uint32_t kSbrLength = 263;
constexpr uint32_t kSbrSkip = 7;

int32_t sendTo(Controller* controller, DpParams* params) {
  return controller != nullptr ? controller->processCommand(params) : -1;
}

}  // namespace

bool SwCtPrCp::showPropertyBlockLinksAndChecks(uint16_t key, Adapter* adapter,
                                               const uint8_t* ctrlInfo, PropertyRows& rows,
                                               int32_t* status) {
  const uint8_t ctrl = getCurrentCtrlNum();
  Controller* controller = adapter->getController();
  switch (key) {
    case tok::TOKEN_LINK_INFO: {
      uint8_t pcie = 0;
      if (adapter->isPCIESupported(&pcie) != 0 || pcie != 1) {
        // The refusal is the command's outcome; nothing later is printed.
        *status = handleOuput(-1, std::string(oem3Wording ? "Adapter" : "Controller") +
                                      " does not support Lane Configuration");
        rows.anyFailed = true;
        return true;
      }
      logDebugMessage(3, "Entering SwCtPrCp::processShowLinkInfo");
      std::vector<uint8_t> head(80, 0);
      DcmdKfxDpParams first(kLinkConfigOpcode, 0, 0, 0, head.data(), 80);
      int32_t st = sendTo(controller, &first);
      if (st != 0) {
        handleOuput(-1, "Failed to retrieve link config information");
        *status = -1;
        rows.anyFailed = true;
        return true;
      }
      const uint32_t count = head[47];
      std::vector<uint8_t> record(48 + 32 * count, 0);
      DcmdKfxDpParams second(kLinkConfigOpcode, 0, 0, 0, record.data(),
                             static_cast<uint32_t>(record.size()));
      st = sendTo(controller, &second);
      std::vector<uint8_t> lanes(kLaneListSize, 0);
      if (st == 0) st = adapter->getAllLaneConnectionInfo(lanes.data());
      if (st != 0) {
        handleOuput(-1, "Failed to connect with Adatpter");
        *status = st;
        rows.anyFailed = true;
        return true;
      }
      // The group fields and the count come from the first read.
      std::copy(head.begin(), head.begin() + 48, record.begin());
      LinkConfigView view = buildLinkConfigView(record, record.size(), lanes,
                                                [adapter](uint8_t index, std::string* name) {
                                                  return adapter->getConnectorName(index, name);
                                                });
      writeLinkConfigMembers(view, shared().responseData);
      *status = 0;
      return true;
    }
    case tok::TOKEN_LS: {
      std::vector<uint8_t> info(2488, 0);
      DcmdKfxDpParams read(0x01010000, 0, 0, 0, info.data(), 2488);
      if (sendTo(controller, &read) != 0) std::fill(info.begin(), info.end(), 0);
      std::vector<StandbyRow> standby;
      *status = readStandbyRows(*adapter, info.data(), oem3Wording, &standby);
      for (const StandbyRow& row : standby) rows.add(ctrl, row.status, row.label, row.text);
      if (*status != 0) rows.anyFailed = true;
      return true;
    }
    case tok::TOKEN_WBSUPPORT: {
      WriteBackCheck check = checkImmediateWriteBack(controller, oem3Wording);
      if (check.earlyMessage != nullptr) {
        handleOuput(-1, check.earlyMessage);
      } else {
        if (check.result != 0 && check.reason.empty()) {
          std::string described = getfwerrordescription(check.status);
          check.reason = described.empty() ? "failed to get battery status" : described;
        }
        json::Object row;
        crtCtrlPropEntry(ctrl, check.status, "WBSUPPORT", check.reason, row);
        // A refusal joins the run's failure rows, so that the reason stays in
        // the detailed status beside the failures of other words.
        if (check.result != 0) {
          rows.failed.Insert(row);
        } else {
          shared().detailedStatus.Insert(row);
        }
      }
      *status = check.result;
      if (check.result == 0) {
        rows.add(ctrl, 0, "WBSUPPORT", "Write Back is possible now");
      } else {
        shared().statusMessage = "Write Back is not possible now";
        rows.anyFailed = true;
      }
      return true;
    }
    case tok::TOKEN_KEYID: {
      uint8_t secured = 0;
      adapter->isSecurityEnabled(&secured);
      if (secured != 1) {
        *status = -1;
        rows.add(ctrl, *status, "KeyID", "Security is disabled.");
        return true;
      }
      std::string keyId;
      *status = adapter->getKeyID(&keyId, 0);
      rows.add(ctrl, *status, "KeyID", *status == 0 ? keyId : getfwerrordescription(*status));
      return true;
    }
    case tok::TOKEN_PERFMODEVALUES: {
      if ((ctrlInfo[1957] & 0x20) == 0) {
        *status = -1;
        rows.add(ctrl, *status, "Perf Mode Values", "FW doesn't support Perf Tuning");
        return true;
      }
      const int32_t oem = runOem_;
      const uint8_t pairs = (ctrlInfo[2121] & 0x80) != 0 ? 1 : 2;
      for (uint8_t m = 0; m < pairs; ++m) {
        uint8_t flushLines = 0;
        uint8_t second = 0;
        *status = adapter->getPerfTunerValue(m, &flushLines, &second);
        if (*status != 0) {
          rows.add(ctrl, *status, "Perf Mode Values", getfwerrordescription(*status));
          break;
        }
        char label[50];
        std::snprintf(label, sizeof label, "%s: %d, %s", "Perf Tuned Mode", m, "Max Flush lines");
        rows.add(ctrl, 0, label, std::to_string(flushLines));
        const bool latency = oem == 2;
        std::snprintf(label, sizeof label, "%s: %d, %s", "Perf Tuned Mode", m,
                      latency ? "Max PD I/O Latency(ms)" : "Number Order IOs");
        rows.add(ctrl, 0, label, std::to_string(second * (latency ? 25 : 10)));
      }
      return true;
    }
    case tok::TOKEN_SBR: {
      std::vector<uint8_t> sbr(kSbrLength, 0);
      DcmdKfxDpPrvParams read(kSbrOpcode, 4, 0, 256, sbr.data(), kSbrLength);
      *status = sendTo(controller, &read);
      if (*status != 0) {
        rows.add(ctrl, *status, "SBR", "Failed to get data on Controller");
        return true;
      }
      std::string dump;
      char cell[4];
      for (uint32_t i = 0; i < kSbrLength - kSbrSkip; ++i) {
        if (i % 16 == 0) dump += '\n';
        std::snprintf(cell, sizeof cell, "%02x ", sbr[kSbrSkip + i]);
        dump += cell;
      }
      dump += '\n';
      if (getOutputFormat() == kOutputText) {
        handleOuput(0, "SBR");
        CtPrint::getInstance().print(dump, true);
      } else {
        // One JSON document: the dump travels inside it.
        shared().responseData["SBR"] = dump;
        handleOuput(0, "SBR");
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace tolmar
