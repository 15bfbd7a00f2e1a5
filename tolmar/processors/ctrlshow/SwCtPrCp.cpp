#include "tolmar/processors/ctrlshow/SwCtPrCp.h"

#include <cstring>

#include "tolmar/cli/CmdObject.h"
#include "tolmar/cli/CpController.h"
#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/ControllerId.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/grammar/TokenIds.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Messages.h"
#include "tolmar/infra/OutputFlags.h"
#include "tolmar/model/SnapShotVuruZivager.h"

namespace tolmar {

namespace {

constexpr uint32_t kCtrlInfoOpcode = 0x01010000;
constexpr uint32_t kCtrlInfoSize = 2488;
constexpr uint16_t kRaidKind = 7;
constexpr uint16_t kShowCmdId = 12;
constexpr int32_t kSummaryMessage = 225842;
constexpr uint16_t kFwStateJbod = 0x40;

// Options that do not name a property: the output file, qvonly and nolog.
constexpr uint16_t kDiscountedKeys[] = {tok::TOKEN_LOG_FILE, tok::TOKEN_QVONLY, tok::TOKEN_NOLOG};

}  // namespace

std::unique_ptr<CommandProcessor> SwCtPrCp::create(uint16_t kindCode) {
  if (kindCode != kRaidKind) return nullptr;
  return std::make_unique<SwCtPrCp>(kindCode);
}

std::vector<uint16_t> SwCtPrCp::getCmdIds() { return {kShowCmdId}; }

void SwCtPrCp::crtDtldStatusForCtrl(uint8_t ctrlNum, int32_t status, const std::string& message,
                                    json::Object& row) {
  row["Ctrl"] = json::Number(ctrlNum);
  row["Status"] = status != 0 ? "Failed" : "Success";
  row["ErrCd"] = json::Number(status);
  row["ErrMsg"] = status != 0 ? message : std::string("-");
}

void SwCtPrCp::crtCtrlPropEntry(uint8_t ctrlNum, int32_t status, const std::string& name,
                                const std::string& text, json::Object& row) {
  if (status == 0) {
    row["Ctrl_Prop"] = name;
    row["Value"] = text;
    return;
  }
  row["Ctrl"] = json::Number(ctrlNum);
  row["Status"] = "Failed";
  row["Ctrl_Prop"] = name;
  row["Value"] = "-";
  row["ErrMsg"] = text;
  row["ErrCd"] = json::Number(status);
}

int32_t SwCtPrCp::process(CpController* cpController, CmdObject* command) {
  logDebugMessage(3, "Entering SwCtPrCp::process");
  showLegacyLegend_ = false;
  Controller* controller = cpController->getController();
  shared().statusMessage.clear();

  // Probe: a fresh controller information record.
  std::vector<uint8_t> ctrlInfo(kCtrlInfoSize, 0);
  DcmdKfxDpParams probe(kCtrlInfoOpcode, 0, 0, 0, ctrlInfo.data(), kCtrlInfoSize);
  int32_t status = controller->processCommand(&probe);
  if (status != 0) {
    handleOuput(status, "Failed to get information from controller");
    return status;
  }

  auto* manager = dynamic_cast<SnapShotVuruZivager*>(VuruZivager::getInstance(controller));
  Adapter* adapter = nullptr;
  status = manager != nullptr ? manager->getAdapter(&adapter) : -1;
  if (status == 0 && adapter == nullptr) status = -1;
  if (status != 0) {
    handleOuput(status, "Failed to Communicate with the Controller");
    return status;
  }

  KeyValueListRef options(command->getKeyValueList());
  int count = options.getCount();
  const int controllerOptions = options.countOfKey(tok::TOKEN_OBJ_CONTROLLER);
  int32_t oem = 0;
  status = adapter->getOem(&oem);
  if (status != 0) {
    handleOuput(status, "getOem failed");
    return status;
  }
  for (uint16_t key : kDiscountedKeys) {
    if (options.countOfKey(key) > 0) --count;
  }

  if (count == controllerOptions) return showSummary(manager, ctrlInfo.data());

  // Property keywords: no property block is served by this build yet, so
  // each one is refused as unsupported rather than shown with a made-up value.
  for (int i = controllerOptions; i < count; ++i) {
    KeyValue* option = options.getAt(i);
    if (option == nullptr) continue;
    logDebugMessage(4, "SwCtPrCp::process subtokenid=%d", option->getKey());
    status = -1;
    handleOuput(status, "Un-supported command");
  }
  handleOuput(1, "");
  return status;
}

void SwCtPrCp::recordStepFailure(uint8_t ctrlNum, int32_t status, const std::string& fallback,
                                 json::Array& detailedStatus) {
  std::string message = getfwerrordescription(status);
  if (message.empty()) message = fallback;
  json::Object block;
  crtDtldStatusForCtrl(ctrlNum, status, message, block);
  detailedStatus.Clear();
  detailedStatus.Insert(block);
}

std::string SwCtPrCp::securityProtocolText(const uint8_t* ctrlInfo) {
  if ((ctrlInfo[2123] & 0x40) == 0) return "None";
  return std::string();
}

int32_t SwCtPrCp::showSummary(SnapShotVuruZivager* manager, const uint8_t* ctrlInfo) {
  if (getOutputFormat() == kOutputText) printMessage(kSummaryMessage);

  const bool altWording = oem3Wording;
  bool failed = false;
  int32_t status = 0;
  auto fail = [&](int32_t stepStatus, const std::string& fallback) {
    recordStepFailure(getCurrentCtrlNum(), stepStatus, fallback, shared().detailedStatus);
    failed = true;
  };

  // The security protocol needs the manufacturing pages when bit 6 of byte
  // 2123 is set; that read is not available here, so the member is left out.
  std::string protocol = securityProtocolText(ctrlInfo);
  if (!protocol.empty()) shared().responseData["Security Protocol"] = protocol;

  Adapter* unused = nullptr;
  manager->getAdapter(&unused);

  status = getDGInfo(manager);
  if (status != 0) {
    fail(status,
         std::string("Failed to get ") + (altWording ? "Array" : "Drive Group") + " Information");
  }
  status = getVDInfoTable(manager);
  if (status != 0) {
    fail(status, std::string("Failed to get ") + (altWording ? "LD" : "VD") + " information");
  }
  status = getJbodInfoTable(manager);
  if (status != 0) fail(status, "Failed to get Physical drive Information");
  status = getPDInfoTable(manager);
  if (status != 0) fail(status, "Failed to get Physical drive Information");

  if (!failed) {
    json::Object block;
    crtDtldStatusForCtrl(getCurrentCtrlNum(), status, "", block);
    shared().detailedStatus.Insert(block);
  }
  handleOuput(failed ? 1 : 0, "");
  return failed ? 1 : 0;
}

int32_t SwCtPrCp::getDGInfo(SnapShotVuruZivager* manager) {
  logDebugMessage(3, "Entering SwCtPrCp::getDGInfo");
  ArrayList<DiskGroup*>* groups = nullptr;
  int32_t status = manager->getDiskGroupList(&groups);
  if (status != 0) return status;
  if (groups == nullptr || groups->getCount() == 0) return 0;
  json::Array topology;
  uint8_t groupNumber = 0;
  for (uint16_t i = 0; i < groups->getCount(); ++i) {
    DiskGroup* group = groups->get(i);
    group->getTopology(topology, groupNumber, 0, 0, 0);
    ArrayList<Array*>* arrays = nullptr;
    status = group->getArrayList(&arrays);
    if (status != 0 || arrays == nullptr || arrays->getCount() == 0) continue;
    ArrayList<VirtualDisk*>* vds = nullptr;
    bool jbodVolume = arrays->get(0)->getVdList(&vds) == 0 && vds != nullptr &&
                      vds->getCount() > 0 && vds->get(0)->isVolumeEPD();
    if (!jbodVolume) ++groupNumber;
  }
  if (!topology.Empty()) {
    shared().responseData[oem3Wording ? "Arrays" : "Drive Groups"] = json::Number(groupNumber);
    shared().responseData["TOPOLOGY"] = topology;
    shared().responseData["Legacy Message"] = DiskGroup::getTopologyLegend();
  }
  return status;
}

int32_t SwCtPrCp::getVDInfoTable(SnapShotVuruZivager* manager) {
  logDebugMessage(3, "Entering SwCtPrCp::getVDInfoTable");
  ArrayList<VirtualDisk*>* vds = nullptr;
  int32_t status = manager->getVdList(&vds);
  if (status != 0) return status;
  if (vds == nullptr) return 0;
  manager->sortVdList(vds);
  json::Array rows;
  int count = 0;
  for (uint16_t i = 0; i < vds->getCount(); ++i) {
    VirtualDisk* vd = vds->get(i);
    if (vd->isVolumeEPD()) continue;
    json::Object row;
    vd->getVdInfo(row);
    if (!row.Empty()) rows.Insert(row);
    ++count;
  }
  logDebugMessage(4, "SwCtPrCp::getVDInfoTable processed total VDs=%d", count);
  if (!rows.Empty()) {
    shared().responseData["Virtual Drives"] = json::Number(count);
    shared().responseData["VD LIST"] = rows;
  }
  return 0;
}

namespace {

int comparePdByEnclSlot(const void* left, const void* right) {
  PhysicalDevice* a = *static_cast<PhysicalDevice* const*>(left);
  PhysicalDevice* b = *static_cast<PhysicalDevice* const*>(right);
  uint16_t enclA = 0, enclB = 0;
  uint8_t slotA = 0, slotB = 0;
  if (a->getEnclDeviceId(&enclA) != 0 || a->getSlotNumber(&slotA) != 0) return -1;
  if (b->getEnclDeviceId(&enclB) != 0 || b->getSlotNumber(&slotB) != 0) return 1;
  if (enclA != enclB) return enclA < enclB ? -1 : 1;
  return static_cast<int>(slotA) - static_cast<int>(slotB);
}

}  // namespace

int32_t SwCtPrCp::getJbodInfoTable(SnapShotVuruZivager* manager) {
  ArrayList<PhysicalDevice*>* pds = nullptr;
  int32_t status = manager->getPdList(&pds);
  if (status != 0) return status;
  if (pds == nullptr) return 0;
  pds->sort(&comparePdByEnclSlot);
  json::Array rows;
  int count = 0;
  for (uint16_t i = 0; i < pds->getCount(); ++i) {
    PhysicalDevice* pd = pds->get(i);
    uint16_t state = 0;
    if (pd->getFwState(&state) != 0 || state != kFwStateJbod) continue;
    json::Object row;
    pd->PdInfo(row);
    if (!row.Empty()) rows.Insert(row);
    ++count;
  }
  if (!rows.Empty()) {
    shared().responseData["JBOD Drives"] = json::Number(count);
    shared().responseData["JBOD LIST"] = rows;
  }
  return 0;
}

int32_t SwCtPrCp::getPDInfoTable(SnapShotVuruZivager* manager) {
  logDebugMessage(3, "Entering SwCtPrCp::getPDInfoTable");
  ArrayList<PhysicalDevice*>* pds = nullptr;
  int32_t status = manager->getPdList(&pds);
  if (status != 0) return status;
  if (pds == nullptr) return 0;
  pds->sort(&comparePdByEnclSlot);
  logDebugMessage(4, "SwCtPrCp::getPDInfoTable procesing total PDs=%d", pds->getCount());
  json::Array rows;
  for (uint16_t i = 0; i < pds->getCount(); ++i) {
    json::Object row;
    pds->get(i)->PdInfo(row);
    if (!row.Empty()) rows.Insert(row);
  }
  uint16_t pdCount = 0;
  manager->getPdCount(&pdCount);
  if (!rows.Empty()) {
    shared().responseData["Physical Drives"] = json::Number(pdCount);
    shared().responseData[oem3Wording ? "Drive LIST" : "PD LIST"] = rows;
  }
  return 0;
}

}  // namespace tolmar
