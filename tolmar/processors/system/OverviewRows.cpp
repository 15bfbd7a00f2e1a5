// The rows of the system overview (one per RAID and per HBA controller) and
// the drives that need attention.
#include <algorithm>
#include <cstring>
#include <vector>

#include "common/ByteView.h"
#include "tolmar/cli/CpController.h"
#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/ControllerId.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/controllers/DravlibItDp.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Messages.h"
#include "tolmar/model/Array.h"
#include "tolmar/model/Elements.h"
#include "tolmar/model/SnapShotVuruZivager.h"
#include "tolmar/processors/ctrlshow/Legends.h"
#include "tolmar/processors/itutils/ITUtils.h"
#include "tolmar/processors/system/OverviewTexts.h"
#include "tolmar/processors/system/RaidOverviewQueries.h"
#include "tolmar/processors/system/ShowSystemCp.h"

namespace tolmar {

namespace {

constexpr uint32_t kItType = 15;
constexpr uint32_t kIr3Type = 16;
constexpr size_t kCtrlInfoBytes = 2488;
constexpr size_t kPciInfoBytes = 112;
constexpr uint8_t kVdOptimal = 3;


uint8_t ctrlNumOf(CpController* controller) {
  Controller* hardware = controller->getController();
  if (hardware == nullptr || hardware->getControllerId() == nullptr) return 255;
  return hardware->getControllerId()->getCtrlNum();
}

// Whether the group's first virtual drive (of its first array) is an
// emulated-drive volume; a failing array list gives its code.
int32_t isEpdGroup(DiskGroup* group, bool* epd) {
  *epd = false;
  ArrayList<Array*>* arrays = nullptr;
  int32_t status = group->getArrayList(&arrays);
  if (status != 0) {
    logDebugMessage(4, "getArrayList returns %d", status);
    return status;
  }
  if (arrays == nullptr || arrays->getCount() == 0) return 0;
  ArrayList<VirtualDisk*>* vds = nullptr;
  if (arrays->get(0)->getVdList(&vds) != 0 || vds == nullptr || vds->getCount() == 0) return 0;
  *epd = vds->get(0)->isVolumeEPD();
  return 0;
}

// Virtual drives whose state is not optimal.
int32_t nonOptimalVdCount(SnapShotVuruZivager* manager, uint16_t* out) {
  ArrayList<VirtualDisk*>* vds = nullptr;
  int32_t status = manager->getVdList(&vds);
  if (status != 0) return status;
  uint16_t count = 0;
  for (uint16_t i = 0; vds != nullptr && i < vds->getCount(); ++i) {
    uint8_t state = 0;
    status = vds->get(i)->getState(&state);
    if (status != 0) return status;
    if (state != kVdOptimal) ++count;
  }
  *out = count;
  return 0;
}

// A drive needs attention when it holds a foreign configuration or is in
// one of the failing or changing states.
int32_t needsAttention(PhysicalDevice* pd, bool* out) {
  uint8_t foreign = 0;
  int32_t status = pd->doesPdContainFrnCfg(&foreign);
  if (status != 0) return status;
  uint16_t state = 0;
  status = pd->getFwState(&state);
  if (status != 0) return status;
  *out = foreign != 0 || state == 1 || state == 4 || state == 16 || state == 17 || state == 20 ||
         state == 32;
  return 0;
}

}  // namespace

int32_t ShowSystemCp::GetBasicCtrlInfo(uint32_t ctrlType, CpController* controller,
                                       json::Array& rows) {
  logDebugMessage(3, "Entering ShowSystemCp::GetBasicCtrlInfo IStarsk=%d ctrlType=%d",
                  IStarsk ? 1 : 0, static_cast<int>(ctrlType));
  if (IStarsk) {
    IStarsk = false;
    json::Object row;
    int32_t status = GetCtrlInfo(controller, row);
    if (status != 0) return status;
    if (!row.Empty()) rows.Insert(row);
  } else if (ctrlType == kItType || ctrlType == kIr3Type) {
    json::Object row;
    int32_t status = GetITCtrlInfo(ctrlType, controller, row);
    if (status != 0) return status;
    if (!row.Empty()) rows.Insert(row);
  }
  logDebugMessage(3, "Entering ShowSystemCp::GetBasicCtrlInfo - Exiting - retVal:%d", 0);
  return 0;
}

int32_t ShowSystemCp::GetCtrlInfo(CpController* controller, json::Object& row) {
  logDebugMessage(3, "Entering ShowSystemCp::GetCtrlInfo");
  const uint8_t ctrlNum = ctrlNumOf(controller);
  auto* manager =
      dynamic_cast<SnapShotVuruZivager*>(VuruZivager::getInstance(controller->getController()));
  if (manager == nullptr) return -1;
  ArrayList<DiskGroup*>* groups = nullptr;
  Adapter* adapter = nullptr;
  if (manager->getDiskGroupList(&groups) != 0) return -1;
  if (manager->getAdapter(&adapter) != 0 || adapter == nullptr) return -1;
  std::unique_ptr<RaidOverviewQueries> queries = makeAdapterOverviewQueries(adapter);

  std::string product;
  int32_t status = queries->getProductName(&product);
  if (status != 0) return status;
  uint8_t ports = 0;
  if ((status = queries->getPortCount(&ports)) != 0) return status;
  uint16_t pdCount = 0;
  if ((status = manager->getPdCount(&pdCount)) != 0) return status;

  uint16_t groupCount = groups != nullptr ? groups->getCount() : 0;
  uint16_t epdGroups = 0;
  uint16_t notOptimal = 0;
  for (uint16_t i = 0; i < groupCount; ++i) {
    DiskGroup* group = groups->get(i);
    bool epd = false;
    if ((status = isEpdGroup(group, &epd)) != 0) return status;
    if (epd) ++epdGroups;
    uint8_t optimal = 0;
    if ((status = group->isOptimal(&optimal)) != 0) return status;
    if (optimal == 0) ++notOptimal;
  }
  uint16_t vdCount = 0;
  if ((status = queries->getVdCount(&vdCount)) != 0) return status;
  uint16_t vdNotOptimal = 0;
  if ((status = nonOptimalVdCount(manager, &vdNotOptimal)) != 0) return status;

  row["Ctl"] = json::Number(ctrlNum);
  row["Model"] = overview::modelText(product);
  row["Ports"] = json::Number(ports);
  row["PDs"] = json::Number(pdCount);
  row["DGs"] = json::Number(groupCount - epdGroups);
  row["DNOpt"] = json::Number(notOptimal);
  row["VDs"] = json::Number(static_cast<long>(vdCount) - epdGroups);
  row["VNOpt"] = json::Number(vdNotOptimal);

  // Battery.
  uint32_t batteryState = 1;
  if ((status = queries->getBatteryState(&batteryState)) != 0) return status;
  uint8_t present = 0;
  if (queries->isBBUPresent(&present) != 0) present = 0;
  if (present == 0) {
    row["BBU"] = "N/A";
  } else if (!oem3Wording) {
    if ((status = queries->getBatteryState(&batteryState)) != 0) return status;
    if (auto text = overview::batteryStateText(batteryState)) row["BBU"] = *text;
  } else {
    uint8_t record[64] = {};
    if (queries->getBbuStatus(record) != 0) {
      row["BBU"] = "Msng";
    } else {
      row["BBU"] = overview::batteryStatusWordText(
          common::ByteView(record, sizeof record).u32le(8).value_or(0));
    }
  }

  uint8_t prMode = 0;
  if ((status = queries->getPrMode(&prMode)) != 0) return status;
  row["sPR"] = prMode == 2 ? "Off" : "On";

  uint32_t unconfigured = 0, hotSpare = 0;
  bool vdPowerSaving = false;
  if ((status = queries->getEnableSpinDnUnconfState(&unconfigured)) != 0) return status;
  if ((status = queries->getDisableSpinDnHSState(&hotSpare)) != 0) return status;
  if ((status = queries->isPsSupportedOnVDs(&vdPowerSaving)) != 0) return status;
  row["LS"] = overview::lullShiftText(unconfigured != 0, hotSpare != 0, vdPowerSaving);

  bool emergency = false;
  if ((status = queries->isSupportEmergencySpares(&emergency)) != 0) return status;
  row["EHS"] = emergency ? "Y" : "N";
  row["Hlth"] = overview::healthText(manager->getControllerStatus());
  return 0;
}

int32_t ShowSystemCp::GetITCtrlInfo(uint32_t libType, CpController* controller, json::Object& row) {
  logDebugMessage(3, "Entering ShowSystemCp::GetITCtrlInfo");
  Controller* hardware = controller->getController();
  auto* id = hardware != nullptr ? dynamic_cast<DvItCtrlId*>(hardware->getControllerId()) : nullptr;
  const uint8_t ctrlNum = ctrlNumOf(controller);
  const uint32_t libCtrlId = id != nullptr ? id->getLibCtrlId() : 0;
  const uint32_t ownType = id != nullptr ? id->getType() : libType;

  // A failed read leaves its record zeroed; the row is shown from it as it is.
  std::vector<uint8_t> info(kCtrlInfoBytes, 0);
  if (ITUtils::getDvCtrlInfo(ownType, libCtrlId, info.data()) != 0) {
    std::fill(info.begin(), info.end(), 0);
  }
  std::vector<uint8_t> page5(ITUtils::kManufacturingPage5Bytes, 0);
  if (ITUtils::GetManufacturingPage5(ownType, libCtrlId, page5.data()) != 0) {
    std::fill(page5.begin(), page5.end(), 0);
  }
  const uint8_t phyCount = page5[4];

  std::vector<uint8_t> pci(kPciInfoBytes, 0);
  if (getITPciInfo(ownType, libCtrlId, pci.data()) != 0) std::fill(pci.begin(), pci.end(), 0);

  const common::ByteView infoBytes(info);
  const common::ByteView pciBytes(pci);
  const uint16_t deviceId = infoBytes.u16le(2).value_or(0);
  const std::string chip = " " + chipName(deviceId, phyCount);
  const std::string revision = bytes::text(info, 10, 2);

  row["Ctl"] = json::Number(ctrlNum);
  row["Model"] = bytes::text(info, 1344, 80);
  row["AdapterType"] = " " + chip + "(" + revision + ")";
  row["VendId"] = json::Number(infoBytes.u16le(0).value_or(0), json::kSignedHex);
  row["DevId"] = json::Number(deviceId, json::kSignedHex);
  row["SubVendId"] = json::Number(infoBytes.u16le(4).value_or(0), json::kSignedHex);
  row["SubDevId"] = json::Number(infoBytes.u16le(6).value_or(0), json::kSignedHex);
  row["PCI Address"] = formatText("%02x:%02x:%02x:%02x", pciBytes.u32le(80).value_or(0),
                                  pciBytes.u32le(0).value_or(0), pci[4], pci[5]);
  return 0;
}

int32_t ShowSystemCp::getITPciInfo(uint32_t libType, uint32_t libCtrlId, uint8_t* buffer) {
  DravlibItDp* provider = DravlibItDp::getInstance(libType);
  int32_t code = -1;
  if (provider != nullptr) {
    DravlibRequest request;
    request.setCmdType(DV_CTRL_CMD_TYPE);
    request.setCmd(DV_GET_PCI_INFO);
    request.setCtrlId(libCtrlId);
    request.setData(buffer, kPciInfoBytes);
    code = static_cast<int32_t>(provider->processLibCommand(&request));
  }
  if (code != 0) {
    // The row is still shown (with a zero address); the failure goes to the
    // debug log rather than into a second document of this command.
    logDebugMessage(4,
                    "Entering ShowSystemCp::getITPciInfo Error executing command _GET_PCI_INFO.");
  }
  return code;
}

int32_t ShowSystemCp::GetNAPdInfo(json::Object& out) {
  logDebugMessage(3, "ShowSystemCp::GetNAPdInfo Entering");
  int32_t code = 0;
  for (auto& controller : controllers_) {
    if (!controller || controller->kindCode() != 7) continue;
    logDebugMessage(3, "ShowSystemCp::GetNAPdInfo - Getting PD Info");
    json::Array rows;
    code = getNAPdList(controller.get(), rows);
    logDebugMessage(3, "ShowSystemCp::GetNAPdInfo - Getting PD Info retCode:%d", code);
    if (code != 0) {
      logDebugMessage(3, "ShowSystemCp::GetNAPdInfo - Failed - Exiting with retCode:%d", code);
      return code;
    }
    if (!rows.Empty()) out[formatText("Controller %d", ctrlNumOf(controller.get()))] = rows;
  }
  logDebugMessage(3, "ShowSystemCp::GetNAPdInfo - Exiting with retCode:%d", code);
  return code;
}

int32_t ShowSystemCp::getNAPdList(CpController* controller, json::Array& rows) {
  auto* manager = VuruZivager::getInstance(controller->getController());
  if (manager == nullptr) return -1;
  ArrayList<PhysicalDevice*>* pds = nullptr;
  int32_t status = manager->getPdList(&pds);
  if (status != 0) return status;
  if (pds == nullptr) return 0;
  pds->sort(&comparePdByEnclSlot);
  for (uint16_t i = 0; i < pds->getCount(); ++i) {
    PhysicalDevice* pd = pds->get(i);
    bool attention = false;
    if ((status = needsAttention(pd, &attention)) != 0) return status;
    if (!attention) continue;
    lastNeedAttention_ = pd;
    json::Object row;
    pd->PdInfo(row);
    rows.Insert(row);
  }
  return 0;
}

int ShowSystemCp::comparePdByEnclSlot(const void* left, const void* right) {
  PhysicalDevice* a = *static_cast<PhysicalDevice* const*>(left);
  PhysicalDevice* b = *static_cast<PhysicalDevice* const*>(right);
  uint16_t enclA = 0, enclB = 0;
  if (a->getEnclDeviceId(&enclA) != 0 || b->getEnclDeviceId(&enclB) != 0) return 0;
  if (enclA != enclB) return enclA < enclB ? -1 : 1;
  uint8_t slotA = 0, slotB = 0;
  if (a->getSlotNumber(&slotA) != 0 || b->getSlotNumber(&slotB) != 0) return 0;
  return static_cast<int>(slotA) - static_cast<int>(slotB);
}

std::string ShowSystemCp::getOverviewLegend() {
  if (oem3Wording) {
    return "Ctl=Adapter Index|DGs=Arrays|VDs=Virtual drives/Logical drives|Fld=Failed\n"
           "PDs=Physical drives|DNOpt=Array NotOptimal|VNOpt=LD NotOptimal|Opt=Optimal\n"
           "Msng=Missing|Dgd=Degraded|NdAtn=Need Attention|Chrg=Charging|MsngCbl=Missing Cable\n"
           "Unkwn=Unknown|sPR=Scheduled Patrol Read|LS=Lull Shift|EHS=Emergency Spare Drive\n"
           "Y=Yes|N=No|BBU=Energy Pack\n"
           "Hlth=Health|Safe=Safe-mode boot|CertProv-Certificate Provision mode\n"
           "Chrg=Charging | MsngCbl=Cable Failure";
  }
  return "Ctl=Controller Index|DGs=Drive groups|VDs=Virtual drives|Fld=Failed\n"
         "PDs=Physical drives|DNOpt=Array NotOptimal|VNOpt=VD NotOptimal|Opt=Optimal\n"
         "Msng=Missing|Dgd=Degraded|NdAtn=Need Attention|Unkwn=Unknown\n"
         "sPR=Scheduled Patrol Read|LS=Lull Shift|EHS=Emergency Spare Drive\n"
         "Y=Yes|N=No|BBU=Battery backup unit/CM\n"
         "Hlth=Health|Safe=Safe-mode boot|CertProv-Certificate Provision mode\n"
         "Chrg=Charging | MsngCbl=Cable Failure";
}

std::string ShowSystemCp::driveLegend() { return legends::pdInfo(oem3Wording); }

}  // namespace tolmar
