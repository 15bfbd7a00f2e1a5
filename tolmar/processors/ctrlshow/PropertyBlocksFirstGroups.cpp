// Property words that "/cx show <word>" shows as blocks of several rows:
// protection information, the boot drive, patrol read, the BIOS, the
// consistency check, drive failure event options, the personality,
// auto-configuration, host LED management, the backplane, temperatures, the
// PCI address and the power draw.
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/grammar/TokenIds.h"
#include "tolmar/infra/OutputFlags.h"
#include "tolmar/model/Adapter.h"
#include "tolmar/processors/ctrlshow/GatedProperties.h"
#include "tolmar/processors/ctrlshow/PropertyBlocks.h"
#include "tolmar/processors/ctrlshow/SwCtPrCp.h"

namespace tolmar {

bool SwCtPrCp::showPropertyBlockFirstGroups(uint16_t key, Adapter* adapter, const uint8_t* ctrlInfo,
                                            PropertyRows& rows, int32_t* status) {
  BlockContext context;
  context.adapter = adapter;
  context.ctrlInfo = ctrlInfo;
  context.oemCode = runOem_;
  context.oem3Wording = oem3Wording;
  context.textOutput = getOutputFormat() == kOutputText;
  std::vector<BlockRow> blockRows;
  switch (key) {
    case tok::TOKEN_PI:
      blockRows = protectionInfoRows(context);
      break;
    case tok::TOKEN_BOOTDRIVE:
      blockRows = bootDriveRows(context);
      break;
    case tok::TOKEN_PATROLREAD:
      showLegacyLegend_ = true;
      blockRows = patrolReadRows(context);
      break;
    case tok::TOKEN_BIOS:
      blockRows = biosRows(context);
      break;
    case tok::TOKEN_CC:
      showLegacyLegend_ = true;
      blockRows = consistencyCheckRows(context);
      break;
    case tok::TOKEN_PDFAILEVENT_OPT:
      blockRows = driveFailureEventRows(context);
      break;
    case tok::TOKEN_PERSONALITY:
      blockRows = personalityRows(context);
      break;
    case tok::TOKEN_AUTOCONFIG:
    case tok::TOKEN_AUTOPDCACHE:
      blockRows = autoConfigRows(context, key == tok::TOKEN_AUTOPDCACHE);
      break;
    case tok::TOKEN_JBODHOSTLEDMGMT:
      blockRows = hostLedManagementRows(context);
      break;
    case tok::TOKEN_AUTOBACKPLANE:
      blockRows = backplaneRows(context);
      break;
    case tok::TOKEN_TEMPERATURE:
      blockRows = temperatureRows(context);
      break;
    case tok::TOKEN_PCI:
      blockRows = pciAddressRows(context, adapter->getController());
      break;
    case tok::TOKEN_POWER_MONITORING: {
      // Not a property row: the controller's number and its power draw.
      uint16_t milliwatts = 0;
      *status = readPowerDraw(adapter->getController(), &milliwatts);
      if (*status != 0) {
        rows.add(getCurrentCtrlNum(), *status, "PowerMonitoring",
                 "Failed to get power information on Controller");
        return true;
      }
      json::Object power;
      power["Controller"] = json::Number(getCurrentCtrlNum());
      power["Power(milli watts)"] = json::Number(milliwatts);
      rows.shown.Insert(power);
      return true;
    }
    default:
      if (!gatedPropertyRows(key, context, &blockRows)) return false;
      break;
  }
  for (const BlockRow& row : blockRows) {
    *status = row.status;
    rows.add(getCurrentCtrlNum(), row.status, row.label, row.text);
  }
  return true;
}

}  // namespace tolmar
