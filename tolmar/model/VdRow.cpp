// The virtual-drive list row ("DG/VD", "TYPE", "State", "Access", "Consist",
// "Cache", "Tvn", "sCC", "Size", "Name"), its legend, the column texts it
// shares with the foreign row, and the reads the row needs: the virtual-drive
// information record, the drive-group number and the schedule flag.
#include <cstring>
#include <string>
#include <vector>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Json.h"
#include "tolmar/infra/Numbers.h"
#include "tolmar/model/Array.h"
#include "tolmar/model/KfxData.h"

namespace tolmar {

namespace vdrow {

constexpr uint32_t kOpLdInfo = 0x03020000;
constexpr uint32_t kOpCtrlInfo = 0x01010000;
constexpr size_t kLdInfoRecord = 384;
constexpr size_t kLdInfoCacheBlocks = 256;
constexpr size_t kCtrlInfoRecord = 2488;
constexpr size_t kCtrlInfoSscSize = 1938;

// Offsets within the properties block (configuration entry offset 0).
constexpr size_t kPropName = 4;
constexpr size_t kPropNameRoom = 16;
constexpr size_t kPropCurrentCache = 23;
// Offsets within the configuration entry of the parameters block's fields.
constexpr size_t kParConsistent = 40;
constexpr size_t kParCacheFlag = 47;
constexpr size_t kParAccess = 51;
constexpr size_t kParFlags = 52;

constexpr uint8_t kPhyTypeFlash = 2;

Adapter* adapterOf(Controller* c) {
  VuruZivager* rm = VuruZivager::getInstance(c);
  Adapter* adapter = nullptr;
  if (rm == nullptr || rm->getAdapter(&adapter) != 0) return nullptr;
  return adapter;
}

uint8_t targetOf(VirtualDisk* vd) {
  auto* data = vd != nullptr ? dynamic_cast<VdDataKfx*>(vd->getData()) : nullptr;
  return data != nullptr ? data->entry()[0] : 0xFF;
}

const char* const kLegendOem3Line1 = "DG=Arrays|VD=Virtual Drive/Logical Drive|Rec=Recovery\n";
const char* const kLegendLine1 = "VD=Virtual Drive| DG=Drive Group|Rec=Recovery\n";
const char* const kLegendLine2 =
    "Tvn=Tiervane|OfLn=OffLine|Pdgd=Partially Degraded|Dgrd=Degraded\n";
const char* const kLegendLine2Force =
    "Tvn=Tiervane|Rec=Recovery|OfLn=OffLine|Pdgd=Partially Degraded|Dgrd=Degraded\n";
const char* const kLegendLine3 =
    "Optl=Optimal|dflt=Default|RO=Read Only|RW=Read Write|HD=Hidden|TRANS=TransportReady\n";
const char* const kLegendLine4 =
    "B=Blocked|Consist=Consistent|R=Read Ahead Always|NR=No Read Ahead|WB=WriteBack\n";
const char* const kLegendLine5 =
    "AWB=Always WriteBack|WT=WriteThrough|C=Cached IO|D=Direct IO|sCC=Scheduled\n";
const char* const kLegendLine5Force =
    "FWB=Force WriteBack|WT=WriteThrough|C=Cached IO|D=Direct IO|sCC=Scheduled\n";
const char* const kLegendLine6 = "Check Consistency\n";

}  // namespace vdrow

// ---- column texts ----

const char* VdDataKfx::stateText(uint8_t state) {
  switch (state) {
    case 0:
      return "OfLn";
    case 1:
      return "Pdgd";
    case 2:
      return "Dgrd";
    default:
      return "Optl";
  }
}

const char* VdDataKfx::accessText(uint8_t access) {
  switch (access) {
    case 2:
      return "RO";
    case 3:
      return "B";
    case 14:
      return "TRANS";
    case 15:
      return "HD";
    default:
      return "RW";
  }
}

std::string VdDataKfx::cacheText(uint8_t policy, int32_t oem) {
  std::string text = ((policy & 0x0C) == 0x0C || (policy & 0x0C) == 0x04) ? "R" : "NR";
  if ((policy & 0x01) == 0)
    text += "WT";
  else if (policy & 0x10)
    text += oem == 2 ? "FWB" : "AWB";
  else
    text += "WB";
  text += (policy & 0x60) == 0x60 ? "C" : "D";
  return text;
}

std::string VdDataKfx::typeText(const std::string& level, uint8_t cacheFlag, bool quessaCtrl,
                                bool flashVolume) {
  if (cacheFlag == 1 || cacheFlag == 2)
    return cacheFlag == 2 ? "R1-EC" : (quessaCtrl ? "QuessaCache" : "Tvn") + level;
  return (flashVolume ? "Quessa" : "RAID") + level;
}

// ---- reads behind the row ----

int32_t VdDataKfx::getQvLdInfo() {
  logDebugMessage(3, "VdDataKfx::getQvLdInfo targetId=%d", entry_[0]);
  std::vector<uint8_t> fresh(vdrow::kLdInfoRecord, 0);
  DcmdKfxDpParams p(vdrow::kOpLdInfo, entry_[0], 0u, 0u, fresh.data(), 0, 0, 0);
  int32_t st = getController() != nullptr ? getController()->processCommand(&p) : kRmNotThere;
  if (st != 0) {
    // The properties keep answering from what they were read from last.
    infoHeld_ = false;
    return st;
  }
  info_ = std::move(fresh);
  infoHeld_ = true;
  propsFromInfo_ = true;
  return 0;
}

int32_t VdDataKfx::getQvLdProperties() {
  int32_t st = getQvLdInfo();
  if (st != 0) return st;
  logDebugMessage(3, "VdDataKfx::getQvLdProperties targetId=%d", entry_[0]);
  return 0;
}

common::ByteView VdDataKfx::properties() const {
  return propsFromInfo_ ? common::ByteView(info_) : common::ByteView(entry_);
}

int32_t VdDataKfx::getCurrentCachePolicy(uint8_t* out) {
  *out = bytes::get8(properties(), vdrow::kPropCurrentCache);
  logDebugMessage(4, "VdDataKfx::getDefaultCachePolicy targetId=%d, currentCachePolicy=%d",
                  entry_[0], *out);
  return 0;
}

int32_t VdDataKfx::getConsistentState(uint8_t* out) {
  *out = entry_[vdrow::kParConsistent];
  logDebugMessage(4, "VdDataKfx::getConsistentState targetId=%d, state=%d", entry_[0], *out);
  return 0;
}

int32_t VdDataKfx::getSSCDType(uint8_t* out) {
  *out = entry_[vdrow::kParCacheFlag];
  return 0;
}

int32_t VdDataKfx::getName(std::string* out) {
  *out = bytes::text(properties(), vdrow::kPropName, vdrow::kPropNameRoom);
  logDebugMessage(4, "VdDataKfx::getName targetId=%d, name =%s", entry_[0], out->c_str());
  return 0;
}

bool VdDataKfx::isAllPdPhyDeviceType2() {
  VuruZivager* rm = VuruZivager::getInstance(getController());
  if (rm == nullptr) return false;
  ArrayList<PhysicalDevice*> list(32);
  if (rm->getPdListInLd(&list, entry_[0]) != 0) return false;
  for (uint16_t i = 0; i < list.getCount(); ++i) {
    uint8_t kind = 0;
    if (list.get(i)->getPhyDeviceType(&kind) != 0 || kind != vdrow::kPhyTypeFlash) return false;
  }
  return true;
}

int32_t VdDataKfx::isCCScheduled(bool* out) {
  Adapter* adapter = vdrow::adapterOf(getController());
  if (adapter == nullptr) return kRmNotThere;
  uint8_t mode = 0;
  int32_t st = adapter->getCcSchedMode(&mode);
  if (st != 0) return st & 0xFF;
  *out = mode != 0;
  return 0;
}

int32_t VdDataKfx::getDgIndex(uint16_t targetId, uint8_t* out) {
  VuruZivager* rm = VuruZivager::getInstance(getController());
  if (rm == nullptr) return kRmNotThere;
  // Without a snapshot of the controller's configuration (a foreign view
  // shown on its own) the number stays as it is: taking a snapshot here would
  // free the drives and the adapter that the caller's elements still use.
  ArrayList<VirtualDisk*>* held = nullptr;
  if (rm->getVdList(&held) != 0) return 0;
  ArrayList<DiskGroup*>* groups = nullptr;
  int32_t st = rm->getDiskGroupList(&groups);
  if (st != 0) return st & 0xFF;
  uint8_t counter = 0;
  for (uint16_t g = 0; groups != nullptr && g < groups->getCount(); ++g, ++counter) {
    ArrayList<Array*>* arrays = nullptr;
    st = groups->get(g)->getArrayList(&arrays);
    if (st != 0) return st & 0xFF;
    for (uint16_t a = 0; arrays != nullptr && a < arrays->getCount(); ++a) {
      if (arrays->get(a) == nullptr) return kRmNotThere;
      ArrayList<VirtualDisk*>* vds = nullptr;
      st = arrays->get(a)->getVdList(&vds);
      if (st != 0) return st & 0xFF;
      for (uint16_t v = 0; vds != nullptr && v < vds->getCount(); ++v) {
        VirtualDisk* vd = vds->get(v);
        if (vd->isVolumeEPD()) {
          --counter;  // a group led by an EPD volume is not counted
          break;
        }
        if (vdrow::targetOf(vd) == targetId) {
          *out = counter;
          break;
        }
      }
    }
  }
  return 0;
}

// ---- the row ----

int32_t VdDataKfx::getVdInfo(json::Object& row) {
  const uint8_t target = entry_[0];
  Adapter* adapter = vdrow::adapterOf(getController());
  if (adapter == nullptr) return kRmNotThere & 0xFF;
  int32_t oem = 0;
  int32_t st = adapter->getOem(&oem);
  if (st != 0) return st & 0xFF;

  uint8_t dg = 0;
  st = getDgIndex(target, &dg);
  if (st != 0) return st & 0xFF;
  std::string where = std::to_string(dg) + "/" + std::to_string(target);
  logDebugMessage(3, "VdDataKfx::getVdInfo displaying VD ID=%s ", where.c_str());
  row["DG/VD"] = json::String(where);

  std::string level;
  st = getRAIDLvl(&level);
  if (st != 0) return st & 0xFF;
  uint8_t cacheFlag = 0;
  getSSCDType(&cacheFlag);
  bool cacheVd = isVdSSCD();
  bool quessaCtrl = cacheVd && adapter->isCtrlQuessaZorvath() != 0;
  bool flashVolume = !cacheVd && (entry_[vdrow::kParFlags] & 0x01) != 0 && isAllPdPhyDeviceType2();
  row["TYPE"] = json::String(typeText(level, cacheFlag, quessaCtrl, flashVolume));

  uint8_t state = 0;
  st = getState(&state);
  if (st != 0) return st & 0xFF;
  row["State"] = json::String(stateText(state));
  row["Access"] = json::String(accessText(entry_[vdrow::kParAccess]));

  uint8_t consistent = 0;
  st = getConsistentState(&consistent);
  if (st != 0) return st & 0xFF;
  row["Consist"] = json::String(consistent != 0 ? "Yes" : "No");

  uint8_t policy = 0;
  st = getCurrentCachePolicy(&policy);
  if (st != 0) return st & 0xFF;
  st = getQvLdProperties();
  if (st != 0) return st & 0xFF;
  row["Cache"] = json::String(cacheText(policy, oem));

  uint8_t ssc = 0;
  st = adapter->isSSCSupported(&ssc);
  if (st != 0) return st & 0xFF;
  std::string caching = "-";
  if (ssc != 0) {
    std::string details;
    st = getCacheDetails(target, &details);
    if (st != 0) return st & 0xFF;
    std::vector<uint8_t> ci(vdrow::kCtrlInfoRecord, 0);
    DcmdKfxDpParams p(vdrow::kOpCtrlInfo, 0u, 0u, 0u, ci.data(), vdrow::kCtrlInfoRecord, 0, 0);
    st = getController() != nullptr ? getController()->processCommand(&p) : kRmNotThere;
    if (st != 0) return st & 0xFF;
    if (bytes::get16(ci, vdrow::kCtrlInfoSscSize) != 0) caching = details;
  }
  row["Tvn"] = json::String(caching);

  bool scheduled = false;
  row["sCC"] = json::String(isCCScheduled(&scheduled) != 0 ? "-" : (scheduled ? "ON" : "OFF"));

  uint64_t blocks = 0;
  if (entry_[vdrow::kParCacheFlag] != 0) {
    if (!infoHeld_) {
      st = getQvLdInfo();
      if (st != 0) return st;
    }
    blocks = bytes::get64(info_, vdrow::kLdInfoCacheBlocks);
  } else {
    getVdDataCapacity(&blocks);
  }
  uint16_t blockSize = 0;
  getBlockSizeOfVd(&blockSize);
  uint64_t kib = (blockSize == 0 || blockSize == 512) ? blocks >> 1 : (blockSize / 1024) * blocks;
  row["Size"] = json::String(oem3Wording ? formatSizeUnits2(kib) : formatSizeUnits(kib));

  std::string name;
  st = getName(&name);
  if (st != 0) return st & 0xFF;
  row["Name"] = json::String(name);
  return 0;
}

std::string VdDataKfx::getVdInfoLegend(uint32_t kind) {
  using namespace vdrow;
  std::string tail = std::string(kLegendLine3) + kLegendLine4;
  if (oem3Wording)
    return std::string(kLegendOem3Line1) + kLegendLine2 + tail + kLegendLine5 + kLegendLine6;
  if (kind == 2)
    return std::string(kLegendLine1) + kLegendLine2Force + tail + kLegendLine5Force + kLegendLine6;
  return std::string(kLegendLine1) + kLegendLine2 + tail + kLegendLine5 + kLegendLine6;
}

}  // namespace tolmar
