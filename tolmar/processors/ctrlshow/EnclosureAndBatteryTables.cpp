// The enclosure and battery tables of the controller summary and show-all:
// both come from the processors that own those devices.
#include "tolmar/cli/CpController.h"
#include "tolmar/controllers/Controller.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/model/ExtEnclList.h"
#include "tolmar/processors/battery/SwBbuCp.h"
#include "tolmar/processors/ctrlshow/SwCtAlCp.h"
#include "tolmar/processors/ctrlshow/SwCtPrCp.h"
#include "tolmar/processors/enclosure/ShowEncInfoCp.h"

namespace tolmar {

namespace {

// The battery processor's answers for "no battery" and "not supported".
constexpr int32_t kHardwareNotPresent = 34;
constexpr int32_t kNotSupported = 1;

}  // namespace

int32_t SwCtPrCp::getEncInfoTable(CpController* controller) {
  logDebugMessage(3, "Entering SwCtPrCp::getEncInfoTable");
  Controller* hardware = controller != nullptr ? controller->getController() : nullptr;
  if (hardware == nullptr) return -1;
  ExtEnclList* list = ExtEnclList::getInstance(hardware);
  if (list == nullptr) return -1;
  // A list that cannot be read is a failure, not a controller without
  // enclosures.
  int32_t status = list->extractEnclosureList(hardware, 0);
  if (status != 0) return status;
  const uint16_t count = list->getExtEnclCount();

  std::unique_ptr<ShowEncInfoCp> enclosures = ShowEncInfoCp::create(kindCode_);
  if (enclosures == nullptr) return 0;
  json::Array rows;
  status = enclosures->getListOfEncls(controller, rows);
  if (!rows.Empty()) {
    shared().responseData["Enclosures"] = json::Number(count);
    shared().responseData["Enclosure LIST"] = rows;
    shared().responseData["Legacy Message"] = ShowEncInfoCp::getLegend();
  }
  return status;
}

int32_t SwCtPrCp::getBBUInfoTable(CpController* controller) {
  logDebugMessage(3, "Entering SwCtPrCp::getBBUInfoTable");
  std::unique_ptr<SwBbuCp> battery = SwBbuCp::create(kindCode_);
  if (battery == nullptr) return 0;
  int32_t status = battery->handleBbuShowInfo(controller, shared().responseData);
  if (status == kHardwareNotPresent || status == kNotSupported) status = 0;
  return status;
}

int32_t SwCtAlCp::getBBUInfoTable(CpController* controller) {
  SwCtPrCp tables(kindCode_);
  return tables.getBBUInfoTable(controller);
}

}  // namespace tolmar
