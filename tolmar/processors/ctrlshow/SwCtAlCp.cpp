#include "tolmar/processors/ctrlshow/SwCtAlCp.h"

#include "tolmar/cli/CmdObject.h"
#include "tolmar/cli/CpController.h"
#include "tolmar/cli/KeyValue.h"
#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/ControllerId.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Messages.h"
#include "tolmar/infra/Numbers.h"
#include "tolmar/infra/OutputFlags.h"
#include "tolmar/model/SnapShotVuruZivager.h"
#include "tolmar/processors/config/ForeignCp.h"
#include "tolmar/processors/ctrlshow/DriveTables.h"
#include "tolmar/processors/ctrlshow/Legends.h"
#include "tolmar/processors/ctrlshow/MissingDrives.h"
#include "tolmar/processors/ctrlshow/PlatformSecurity.h"
#include "tolmar/processors/ctrlshow/SwCtPrCp.h"

namespace tolmar {

namespace {

constexpr uint32_t kShowAllInfoOpcode = 0x01010000;
constexpr uint32_t kShowAllInfoSize = 2488;
constexpr uint16_t kShowAllKind = 7;
constexpr uint16_t kShowAllCmdId = 47;
constexpr int32_t kShowAllBanner = 225842;
constexpr int32_t kNoScheduledTask = 2;
constexpr uint8_t kAutoConfigEpd = 5;

bool infoBitOf(const std::vector<uint8_t>& info, size_t offset, int bit) {
  return offset < info.size() && ((info[offset] >> bit) & 1) != 0;
}

}  // namespace

std::unique_ptr<CommandProcessor> SwCtAlCp::create(uint16_t kindCode) {
  if (kindCode != kShowAllKind) return nullptr;
  return std::make_unique<SwCtAlCp>(kindCode);
}

std::vector<uint16_t> SwCtAlCp::getCmdIds() { return {kShowAllCmdId}; }

void SwCtAlCp::buildStatusEntry(uint8_t ctrlNum, int32_t status, const std::string& text,
                                json::Object& entry) {
  // The same controller status block as the summary's.
  SwCtPrCp::crtDtldStatusForCtrl(ctrlNum, status, text, entry);
}

std::string SwCtAlCp::stripSizeText(uint8_t code) {
  if (code == 0) return "512Bytes";
  if (code > 64) return "Unknown";
  return formatSizeUnits(uint64_t{1} << (code - 1));
}

void SwCtAlCp::reportFailure(int32_t status, const std::string& text) {
  errorText_ = getfwerrordescription(status);
  if (errorText_.empty()) errorText_ = text;
  json::Object entry;
  buildStatusEntry(getCurrentCtrlNum(), status, errorText_, entry);
  shared().detailedStatus.Clear();
  shared().detailedStatus.Insert(entry);
  failed_ = true;
  errorText_.clear();
}

int32_t SwCtAlCp::process(CpController* cpController, CmdObject* command) {
  logDebugMessage(3, "Entering SwCtAlCp::process");
  // Each controller's show starts clean: an earlier controller's failure is
  // not this one's.
  failed_ = false;
  errorText_.clear();
  Controller* controller = cpController->getController();

  std::vector<uint8_t> ctrlInfo(kShowAllInfoSize, 0);
  DcmdKfxDpParams probe(kShowAllInfoOpcode, 0, 0, 0, ctrlInfo.data(), kShowAllInfoSize);
  int32_t status = controller->processCommand(&probe);
  if (status != 0) {
    errorText_ = "CTRL_GET_INFO failed";
    handleOuput(status, errorText_);
    return status;
  }
  if (getOutputFormat() == kOutputText) printMessage(kShowAllBanner);

  auto* manager = dynamic_cast<SnapShotVuruZivager*>(VuruZivager::getInstance(controller));
  Adapter* adapter = nullptr;
  status = manager != nullptr ? manager->initialize() : -1;
  if (status == 0) status = manager->getAdapter(&adapter);
  if (status == 0 && adapter == nullptr) status = -1;
  if (status != 0) {
    errorText_ = "getAdapter failed";
    handleOuput(status, errorText_);
    return status;
  }

  const bool epdMode = isEpdMode(adapter);
  KeyValueListRef options(command->getKeyValueList());
  showSections(adapter, ctrlInfo);

  {
    std::unique_ptr<ForeignCp> foreign = ForeignCp::create(kindCode_);
    status = foreign != nullptr ? foreign->process_show(options, true) : 0;
    if (status != 0) reportFailure(status, "Failed to get Foreign configuration");
  }

  status = manager->initialize();
  if (status == 0) status = manager->getAdapter(&adapter);
  if (status == 0 && adapter == nullptr) status = -1;
  if (status != 0) {
    errorText_ = "getAdapter failed";
    handleOuput(status, errorText_);
    return status;
  }

  const bool alt = oem3Wording;
  status = getDGInfo(manager);
  if (status != 0) {
    reportFailure(status,
                  formatText("Failed to get %s Information", alt ? "Array" : "Drive Group"));
  }
  status = getVDInfoTable(manager);
  if (status != 0)
    reportFailure(status, std::string("Failed to get ") + (alt ? "LD" : "VD") + " information");
  status = getEPDInfoTable(manager, epdMode);
  if (status != 0) reportFailure(status, "Failed to get EPD information");
  status = getJBODInfoTable(manager);
  if (status != 0) reportFailure(status, "Failed to get Physical drive Information");
  status = getPDInfoTable(manager);
  if (status != 0) reportFailure(status, "Failed to get Physical Drive Information");
  SwCtPrCp tables(kindCode_);
  status = tables.getEncInfoTable(cpController);
  if (status != 0) reportFailure(status, "Failed to get Enclosure Information");
  if (!alt) {
    status = getBBUInfoTable(cpController);
    if (status != 0) reportFailure(status, "Failed to get BBU Information");
  }

  if (!failed_) {
    json::Object entry;
    buildStatusEntry(getCurrentCtrlNum(), 0, errorText_, entry);
    shared().detailedStatus.Insert(entry);
  }
  // A failed section is a failed command: its status never reads as success.
  handleOuput(failed_ ? 1 : 0, "");
  return failed_ ? 1 : 0;
}

int32_t SwCtAlCp::showSections(Adapter* adapter, const std::vector<uint8_t>& ctrlInfo) {
  json::Object& response = shared().responseData;
  const bool alt = oem3Wording;
  int32_t status = 0;
  // One section: filled by its builder, reported when the builder fails,
  // and added unless a failure keeps it out.
  auto section = [&](const char* key, const char* failure, bool keepAfterFailure,
                     const auto& fill) {
    json::Object object;
    status = fill(object);
    if (status != 0) reportFailure(status, failure);
    if (status == 0 || keepAfterFailure) response[key] = object;
  };

  {
    json::Object basics;
    basics["Controller"] = json::Number(getCurrentCtrlNum());
    status = adapter->getShowBasic(basics);
    if (status != 0) reportFailure(status, "Failed to get Basic Information");
    response["Basics"] = basics;
  }
  uint8_t dualFlag = 0;
  const bool dualImages = adapter->isDualImageSupported(&dualFlag) == 0 && dualFlag != 0;
  {
    json::Object version;
    status = adapter->getShowVersion(version);
    if (status != 0) reportFailure(status, "Failed to get Version Info");
    if (dualImages) {
      status = adapter->getDualImagesInfo(version);
      if (status != 0) reportFailure(status, "Failed to get Dual Images Information");
    }
    response["Version"] = version;
  }
  section("Bus", "Failed to get Bus Information", true,
          [&](json::Object& o) { return adapter->getShowBus(o); });
  if (!dualImages) {
    section("Pending Images in Flash", "Failed to get Pending Images Information", true,
            [&](json::Object& o) { return adapter->getShowPendingImages(o); });
  }
  section("Status", "Failed to get Status Information", true,
          [&](json::Object& o) { return adapter->getShowStatus(o); });
  section("Supported Adapter Operations", "Failed to get Controller operations Information", true,
          [&](json::Object& o) { return adapter->getShowSupportedAdpOperations(o); });
  if (infoBitOf(ctrlInfo, 1507, 2)) {
    section("Enterprise Key management", "Failed to get EKMS details", false,
            [&](json::Object& o) { return adapter->getSecureEKMSDetails(o); });
  }
  section(alt ? "Supported Drive Operations" : "Supported PD Operations",
          "Failed to get Physical drive operations Information", true,
          [&](json::Object& o) { return adapter->getShowSupportedPDOperations(o); });
  section("Supported VD Operations", "Failed to get VD operations Information", true,
          [&](json::Object& o) { return adapter->getShowSupportedVDOperations(o); });
  section("HwCfg", "Failed to get Hwconfig", true,
          [&](json::Object& o) { return adapter->getShowHwConfig(o); });
  section("Policies", "Failed to get Policies", true,
          [&](json::Object& o) { return adapter->getShowPolicies(o); });
  section("Boot", "Failed to get Boot Information", true,
          [&](json::Object& o) { return adapter->getShowBoot(o); });
  section("High Availability", "Failed to get Cluster Information", true,
          [&](json::Object& o) { return adapter->getShowClusterInfo(o); });
  section("Defaults", "Failed to get Defaults Information", true,
          [&](json::Object& o) { return adapter->getShowDefaults(o); });
  section("Capabilities", "Failed to get Capabilities", true, [&](json::Object& o) {
    int32_t st = adapter->getShowCapabilities(o);
    o["Min Strip Size"] = stripSizeText(ctrlInfo[1512]);
    o["Max Strip Size"] = stripSizeText(ctrlInfo[1513]);
    return st;
  });
  {
    json::Object tasks;
    status = adapter->getShowNextSchdTask(tasks);
    if (status == kNoScheduledTask) {
      response["Scheduled Tasks"] = "NA";
    } else if (status != 0) {
      reportFailure(status, "Failed to get Schedule Task Information");
    } else {
      response["Scheduled Tasks"] = tasks;
    }
  }
  if (infoBitOf(ctrlInfo, 2121, 4)) {
    section("Secure Boot", "Failed to get Secure Boot details", false,
            [&](json::Object& o) { return adapter->getSecureBootDetails(o); });
  }
  section("Security Protocol properties", "Failed to get Security Protocol details", false,
          [&](json::Object& o) -> int32_t {
            if (!infoBitOf(ctrlInfo, 2123, 6)) {
              o["Security Protocol"] = "None";
              return 0;
            }
            MfgPageReader read = [adapter](uint8_t page, uint8_t* buffer, uint32_t length) {
              return adapter->getMfgExtPage(buffer, page, length);
            };
            return buildPlatformSecurityDetails(read, o);
          });
  return status;
}

int32_t SwCtAlCp::getDGInfo(SnapShotVuruZivager* manager) {
  logDebugMessage(3, "Entering SwCtAlCp::getDGInfo");
  ArrayList<DiskGroup*>* groups = nullptr;
  int32_t status = manager->getDiskGroupList(&groups);
  if (status != 0) return status;
  if (groups == nullptr || groups->getCount() == 0) return 0;
  json::Array topology;
  uint8_t count = 0;
  for (uint16_t i = 0; i < groups->getCount(); ++i) {
    DiskGroup* group = groups->get(i);
    group->getTopology(topology, count, 0, 0, 0);
    ArrayList<Array*>* arrays = nullptr;
    status = group->getArrayList(&arrays);
    if (status != 0 || arrays == nullptr || arrays->getCount() == 0) continue;
    ArrayList<VirtualDisk*>* vds = nullptr;
    bool epd = arrays->get(0)->getVdList(&vds) == 0 && vds != nullptr && vds->getCount() > 0 &&
               vds->get(0)->isVolumeEPD();
    if (!epd) ++count;
  }
  if (count != 0) {
    json::Object& response = shared().responseData;
    response[oem3Wording ? "Arrays" : "Drive Groups"] = json::Number(count);
    response["TOPOLOGY"] = topology;
    response["Legacy Message"] = DiskGroup::getTopologyLegend();
  }
  return status;
}

int32_t SwCtAlCp::getVDInfoTable(SnapShotVuruZivager* manager) {
  logDebugMessage(3, "Entering SwCtAlCp::getVDInfoTable");
  Adapter* adapter = nullptr;
  int32_t status = manager->getAdapter(&adapter);
  if (status != 0) return status;
  ArrayList<VirtualDisk*>* vds = nullptr;
  status = manager->getVdList(&vds);
  if (status != 0) return status;
  int32_t oem = 0;
  if (adapter != nullptr) adapter->getOem(&oem);
  if (vds == nullptr) return 0;
  manager->sortVdList(vds);
  json::Array rows;
  int count = 0;
  status = 0;
  for (uint16_t i = 0; i < vds->getCount(); ++i) {
    VirtualDisk* vd = vds->get(i);
    if (vd->isVolumeEPD()) continue;
    json::Object row;
    status = vd->getVdInfo(row);
    if (!row.Empty()) rows.Insert(row);
    ++count;
  }
  if (!rows.Empty()) {
    json::Object& response = shared().responseData;
    response["Virtual Drives"] = json::Number(count);
    response["VD LIST"] = rows;
    response["Legacy Message"] = legends::vdInfo(oem3Wording, oem);
  }
  return status;
}

bool SwCtAlCp::isEpdMode(Adapter* adapter) {
  uint32_t jbod = 1;
  uint8_t behaviour = 0;
  return adapter->isJBODSupported(&jbod) == 0 && jbod == 0 &&
         adapter->getAutoPDCache(&behaviour) == 0 && behaviour == kAutoConfigEpd;
}

int SwCtAlCp::comparePdByEnclSlot(const void* left, const void* right) {
  return ::tolmar::comparePdByEnclSlot(left, right);
}

int32_t SwCtAlCp::getEPDInfoTable(SnapShotVuruZivager* manager, bool epdMode) {
  DriveRows drives;
  if (int32_t status = collectDriveRows(manager, DriveTable::kJbodVolumes, &drives); status != 0)
    return status;
  putDriveTable(shared().responseData, drives, epdMode ? "Emulated Physical Drives" : "JBOD Drives",
                drives.count, epdMode ? "EPD LIST" : "JBOD LIST", DriveLegend::kJbod);
  return drives.firstFailure;
}

int32_t SwCtAlCp::getJBODInfoTable(SnapShotVuruZivager* manager) {
  DriveRows drives;
  if (int32_t status = collectDriveRows(manager, DriveTable::kSystemDrives, &drives); status != 0)
    return status;
  putDriveTable(shared().responseData, drives, "JBOD Drives", drives.count, "JBOD LIST",
                DriveLegend::kJbod);
  return drives.firstFailure;
}

int32_t SwCtAlCp::getPDInfoTable(SnapShotVuruZivager* manager) {
  DriveRows drives;
  if (int32_t status = collectDriveRows(manager, DriveTable::kAllDrives, &drives); status != 0)
    return status;
  uint16_t pdCount = 0;
  manager->getPdCount(&pdCount);
  putDriveTable(shared().responseData, drives, "Physical Drives", pdCount, "PD LIST",
                DriveLegend::kDrives);
  return drives.firstFailure;
}

}  // namespace tolmar
