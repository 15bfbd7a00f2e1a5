#include "tolmar/processors/enclosure/ShowEncInfoCp.h"

#include "tolmar/cli/CpController.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/model/ExtEnclList.h"
#include "tolmar/model/SnapShotVuruZivager.h"

namespace tolmar {

std::unique_ptr<ShowEncInfoCp> ShowEncInfoCp::create(uint16_t kindCode) {
  static const std::vector<uint16_t> supportedKinds = {kCpKindTarskSasHwr};
  for (uint16_t kind : supportedKinds)
    if (kind == kindCode) return std::make_unique<ShowEncInfoCp>(kindCode);
  return nullptr;
}

int32_t ShowEncInfoCp::process(CpController*, CmdObject*) {
  logDebugMessage(1, "ShowEncInfoCp::process: the enclosure show commands are not built");
  shared().statusMessage = "Un-supported command";
  handleOuput(-1, shared().statusMessage);
  return -1;
}

int32_t ShowEncInfoCp::getListOfEncls(CpController* controller, json::Array& rows) {
  logDebugMessage(3, "Entering ShowEncInfoCp::getListOfEncls");
  Controller* hardware = controller != nullptr ? controller->getController() : nullptr;
  auto* manager = hardware != nullptr
                      ? dynamic_cast<SnapShotVuruZivager*>(VuruZivager::getInstance(hardware))
                      : nullptr;
  if (manager == nullptr) {
    handleOuput(-1, "Memory allocation failed.");
    return -1;
  }
  ExtEnclList* list = ExtEnclList::getInstance(hardware);
  if (list->getExtEnclCount() == 0 && plainShow_) {
    handleOuput(0, "No Enclosures found");
    return -1;
  }
  for (uint16_t i = 0; i < list->getExtEnclCount(); ++i) {
    const EnclRecord* record = nullptr;
    if (list->getExtEnclEntry(static_cast<uint8_t>(i), &record) != 0) break;
    int32_t st = getEnclArrData(record, rows, manager, controller);
    if (st == -2) continue;
    if (st != 0) return st;
  }
  return 0;
}

void ShowEncInfoCp::crtDtldStatusForEncl(uint8_t ctrlNum, uint8_t enclId, int32_t errorCode,
                                         const std::string& errorText, json::Object& row) {
  row["Ctrl"] = json::Number(ctrlNum);
  row["EID"] = json::Number(enclId);
  row["Status"] = json::String(errorCode != 0 ? "Failed" : "Success");
  row["ErrCd"] = json::Number(errorCode);
  row["ErrMsg"] = json::String(errorCode != 0 ? errorText : "-");
}

std::string ShowEncInfoCp::getLegend() {
  if (oem3Wording)
    return "Slot=Bay Count | SlotBP=Bays On Port | EID=Enclosure Device ID\n"
           "PD=Drive Count | PS=Power Supply Count| SIM=SIM Count\n"
           "TSs=Temperature Sensor Count |  Alms=Alarm Count | ProdID=Product ID\n";
  return "EID=Enclosure Device ID | PD=Physical drive count | PS=Power Supply count\n"
         "TSs=Temperature sensor count | Alms=Alarm count | SIM=SIM Count | ProdID=Product ID\n";
}

int32_t ShowEncInfoCp::getEnclosurePortName(uint8_t ctrlNum, uint16_t deviceId, std::string*,
                                            CpController*) {
  logDebugMessage(3, "Entering ShowEncInfoCp::getEnclosurePortName");
  logDebugMessage(3, "ctrlId: %d, enclDeviceId: %d", ctrlNum, deviceId);
  // The backplane's SES pages are not read by this build.
  logDebugMessage(1, "ShowEncInfoCp::getEnclosurePortName: SES port names are not available");
  logDebugMessage(3, "Exiting ShowEncInfoCp::getEnclosurePortName retValue 0x%X\n", 0xFFFFFFFFu);
  return -1;
}

}  // namespace tolmar
