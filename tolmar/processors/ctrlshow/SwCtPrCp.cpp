#include "tolmar/processors/ctrlshow/SwCtPrCp.h"

#include <algorithm>
#include <cstring>

#include "tolmar/cli/CmdObject.h"
#include "tolmar/cli/CpController.h"
#include "tolmar/cli/ExitStatus.h"
#include "tolmar/cli/KeyValue.h"
#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/ControllerId.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/grammar/TokenIds.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Messages.h"
#include "tolmar/infra/Numbers.h"
#include "tolmar/infra/OutputFlags.h"
#include "tolmar/model/KfxData.h"
#include "tolmar/model/SnapShotVuruZivager.h"
#include "tolmar/processors/config/ForeignCp.h"
#include "tolmar/processors/ctrlshow/DriveTables.h"
#include "tolmar/processors/ctrlshow/Legends.h"
#include "tolmar/processors/ctrlshow/MissingDrives.h"
#include "tolmar/processors/ctrlshow/PlatformSecurity.h"
#include "tolmar/processors/ctrlshow/SimpleProperties.h"

namespace tolmar {

namespace {

constexpr uint32_t kCtrlInfoOpcode = 0x01010000;
constexpr uint32_t kCtrlInfoSize = 2488;
constexpr uint16_t kRaidKind = 7;
constexpr uint16_t kShowCmdId = 12;
constexpr int32_t kSummaryMessage = 225842;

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
  int32_t oem = 0;
  status = adapter->getOem(&oem);
  if (status != 0) {
    handleOuput(status, "getOem failed");
    return status;
  }
  runOem_ = oem;
  // The words to show: every option but the controller and the three that
  // name no property (however often and wherever they are given).
  std::vector<uint16_t> words;
  for (int i = 0; i < count; ++i) {
    KeyValue* option = options.getAt(i);
    if (option == nullptr || option->getKey() == tok::TOKEN_OBJ_CONTROLLER) continue;
    bool discounted = false;
    for (uint16_t key : kDiscountedKeys) discounted = discounted || option->getKey() == key;
    if (!discounted) words.push_back(option->getKey());
  }
  if (words.empty()) return showSummary(manager, ctrlInfo.data(), cpController, options);
  return showProperties(adapter, ctrlInfo.data(), words);
}

int32_t SwCtPrCp::showProperties(Adapter* adapter, const uint8_t* ctrlInfo,
                                 const std::vector<uint16_t>& words) {
  const uint8_t ctrlNum = getCurrentCtrlNum();
  const bool altWording = oem3Wording;
  PropertyRows rows;
  int32_t status = 0;
  // The run's result: a word the controller does not support (a capability
  // it lacks, a word no block shows) ends it as unsupported, whatever the
  // words after it did; otherwise the last firmware status that failed.
  bool unsupported = false;
  int32_t lastFailure = 0;
  for (uint16_t key : words) {
    logDebugMessage(4, "SwCtPrCp::process subtokenid=%d", key);
    status = 0;
    if (!showPropertyBlockFirstGroups(key, adapter, ctrlInfo, rows, &status) &&
        !showPropertyBlockLinksAndChecks(key, adapter, ctrlInfo, rows, &status) &&
        !showOwnStepProperty(key, adapter, ctrlInfo, rows, &status)) {
      const SimpleProperty* property = findSimpleProperty(key);
      if (property == nullptr) {
        // No block of this build shows the word: refused, never shown with a
        // made-up value.
        status = -1;
        rows.anyFailed = true;
        handleOuput(status, "Un-supported command");
      } else {
        const std::string label = simplePropertyLabel(*property, altWording);
        uint32_t value = 0;
        status = property->read(adapter, &value);
        rows.add(ctrlNum, status, label,
                 status == 0 ? simplePropertyText(*property, value)
                             : simplePropertyFailure(*property, altWording));
      }
    }
    if (status < 0) unsupported = true;
    if (status > 0) lastFailure = status;
  }
  if (!rows.failed.Empty()) {
    shared().detailedStatus.Clear();
    for (auto it = rows.failed.Begin(); it != rows.failed.End(); ++it) {
      shared().detailedStatus.Insert(*it);
    }
  }
  if (!rows.shown.Empty()) shared().responseData["Controller Properties"] = rows.shown;
  if (showLegacyLegend_ && oem3Wording) shared().responseData["Legacy Message"] = getLegend();
  // A block that refused its word leaves the run's description (for example
  // the write-back check); it is printed only when the run failed.
  handleOuput(rows.anyFailed ? 1 : 0,
              rows.anyFailed ? std::string(shared().statusMessage) : std::string());
  // A failed property fails the command, even when a later one succeeded.
  if (unsupported || rows.unsupported) return kUnsupportedStatus;
  if (!rows.anyFailed) return 0;
  return lastFailure != 0 ? lastFailure : 1;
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

int32_t SwCtPrCp::showSummary(SnapShotVuruZivager* manager, const uint8_t* ctrlInfo,
                              CpController* controller, const KeyValueListRef& options) {
  if (getOutputFormat() == kOutputText) printMessage(kSummaryMessage);

  const bool altWording = oem3Wording;
  bool failed = false;
  int32_t status = 0;
  auto fail = [&](int32_t stepStatus, const std::string& fallback) {
    recordStepFailure(getCurrentCtrlNum(), stepStatus, fallback, shared().detailedStatus);
    failed = true;
  };

  Adapter* adapter = nullptr;
  manager->getAdapter(&adapter);

  status = adapter->getBasicCtrlInfo(shared().responseData);
  if (status != 0) fail(status, "Failed to get Controller information");

  // The security protocol; failed page reads only leave the text short.
  std::string protocol = securityProtocolText(ctrlInfo);
  if (protocol.empty()) {
    std::vector<uint8_t> page49(16, 0), page52(20, 0);
    if (adapter->getMfgExtPage(page49.data(), 49, 16) != 0)
      std::fill(page49.begin(), page49.end(), 0);
    const bool page52Read = adapter->getMfgExtPage(page52.data(), 52, 20) == 0;
    protocol = ::tolmar::securityProtocolText(page49.data(), page52.data(), page52Read);
  }
  shared().responseData["Security Protocol"] = protocol;

  uint8_t dualImages = 0;
  if (adapter->isDualImageSupported(&dualImages) == 0 && dualImages != 0) {
    status = adapter->getDualImagesInfo(shared().responseData);
    if (status != 0) {
      // This step's text is its own, whatever the firmware says.
      json::Object block;
      crtDtldStatusForCtrl(getCurrentCtrlNum(), status, "Failed to get Dual Images Information",
                           block);
      shared().detailedStatus.Clear();
      shared().detailedStatus.Insert(block);
      failed = true;
    }
  }

  // The foreign view refreshes the model: the adapter taken above is gone
  // after it, and is asked for again.
  {
    std::unique_ptr<ForeignCp> foreign = ForeignCp::create(kindCode_);
    status = foreign != nullptr ? foreign->process_show(options, true) : 0;
    logDebugMessage(4, "SwCtPrCp::process calling ForeignCp::process_show retCode=%d", status);
    if (status != 0) fail(status, "Failed to get Foreign configuaration");
  }
  manager->getAdapter(&adapter);

  status = getDGInfo(manager);
  if (status != 0) {
    fail(status,
         std::string("Failed to get ") + (altWording ? "Array" : "Drive Group") + " Information");
  }
  status = getMissingDrvTable(manager);
  if (status != 0) fail(status, "Failed to get missing Physical Drive Information");
  status = getVDInfoTable(manager);
  if (status != 0) {
    fail(status, std::string("Failed to get ") + (altWording ? "LD" : "VD") + " information");
  }
  status = getEPDInfoTable(manager);
  if (status != 0) fail(status, "Failed to get EPD information");
  status = getJbodInfoTable(manager);
  if (status != 0) fail(status, "Failed to get Physical drive Information");
  status = getPDInfoTable(manager);
  if (status != 0) fail(status, "Failed to get Physical drive Information");
  status = getEncInfoTable(controller);
  if (status != 0) fail(status, "Failed to get Enclosure Information");
  if (!altWording) {
    status = getBBUInfoTable(controller);
    if (status != 0) fail(status, "Failed to get BBU Information");
  }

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

int32_t SwCtPrCp::getMissingDrvTable(SnapShotVuruZivager* manager) {
  logDebugMessage(3, "Entering SwCtPrCp::getMissingDrvTable");
  auto* data = dynamic_cast<RmDataKfx*>(manager->getRmData());
  if (data == nullptr) return -1;
  std::vector<uint8_t> configuration;
  int32_t status = data->getQvCfgData(&configuration);
  if (status != 0) return status;
  Adapter* adapter = nullptr;
  if (manager->getAdapter(&adapter) != 0 || adapter == nullptr) return -1;
  const bool extended = adapter->isSupportQvArrayExt() == 1;
  json::Array rows;
  for (const MissingDrive& drive : findMissingDrives(configuration, extended)) {
    json::Object row;
    row["Array"] = json::Number(drive.arrayPosition);
    row["Row"] = json::Number(drive.row);
    row["Size"] = formatSizeUnits(drive.arrayBlocks / 2);
    rows.Insert(row);
  }
  logDebugMessage(4, "SwCtPrCp::getMissingDrvTable total missing PDs=%d",
                  static_cast<int>(rows.Size()));
  if (!rows.Empty()) {
    shared().responseData["Missing Drives Count"] = json::Number(static_cast<long>(rows.Size()));
    shared().responseData["Missing Drives"] = rows;
  }
  return 0;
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
    shared().responseData["Legacy Message"] = legends::vdInfo(oem3Wording, 0);
  }
  return 0;
}

int SwCtPrCp::comparePdByEnclSlot(const void* left, const void* right) {
  return ::tolmar::comparePdByEnclSlot(left, right);
}

int32_t SwCtPrCp::getEPDInfoTable(SnapShotVuruZivager* manager) {
  logDebugMessage(3, "Entering SwCtPrCp::getEPDInfoTable ");
  DriveRows drives;
  if (int32_t status = collectDriveRows(manager, DriveTable::kJbodVolumes, &drives); status != 0)
    return status;
  logDebugMessage(4, "SwCtPrCp::getEPDInfoTable processed total EPDs=%d", drives.count);
  putDriveTable(shared().responseData, drives, "JBOD Drives", drives.count, "JBOD LIST",
                DriveLegend::kJbod);
  return drives.firstFailure;
}

int32_t SwCtPrCp::getJbodInfoTable(SnapShotVuruZivager* manager) {
  DriveRows drives;
  if (int32_t status = collectDriveRows(manager, DriveTable::kSystemDrives, &drives); status != 0)
    return status;
  putDriveTable(shared().responseData, drives, "JBOD Drives", drives.count, "JBOD LIST",
                DriveLegend::kJbod);
  return drives.firstFailure;
}

int32_t SwCtPrCp::getPDInfoTable(SnapShotVuruZivager* manager) {
  logDebugMessage(3, "Entering SwCtPrCp::getPDInfoTable");
  DriveRows drives;
  if (int32_t status = collectDriveRows(manager, DriveTable::kAllDrives, &drives); status != 0)
    return status;
  logDebugMessage(4, "SwCtPrCp::getPDInfoTable procesing total PDs=%d", drives.count);
  uint16_t pdCount = 0;
  manager->getPdCount(&pdCount);
  putDriveTable(shared().responseData, drives, "Physical Drives", pdCount,
                oem3Wording ? "Drive LIST" : "PD LIST", DriveLegend::kDrives);
  return drives.firstFailure;
}

}  // namespace tolmar
