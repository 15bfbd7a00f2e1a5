// What the foreign-configuration views read of the model: the foreign and
// lock flags of a drive, the level text of a virtual drive and the row of a
// virtual drive of a foreign configuration.
#include <algorithm>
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
#include "tolmar/model/KfxData.h"

namespace tolmar {

namespace {

constexpr uint32_t kFrnOpLdList = 0x03010000;
constexpr uint32_t kFrnOpSscdList = 0x03100200;
constexpr size_t kFrnLdListSize = 4104;
constexpr size_t kFrnSscdHead = 16;
constexpr size_t kFrnSscdIds = 11;
constexpr uint32_t kFrnOpLdInfo = 0x03020000;
constexpr size_t kFrnLdInfoSize = 384;
constexpr size_t kFrnLdInfoCacheSize = 256;  // 64-bit size of a cache drive, in blocks
constexpr uint8_t kFrnPhyTypeFlash = 2;

// Offsets within a virtual drive's configuration entry.
constexpr size_t kFrnName = 4;
constexpr size_t kFrnNameRoom = 16;
constexpr size_t kFrnCurrentCachePolicy = 23;
constexpr size_t kFrnLevel = 32;
constexpr size_t kFrnQualifier = 33;
constexpr size_t kFrnSpanDepth = 37;
constexpr size_t kFrnState = 38;
constexpr size_t kFrnConsistent = 40;
constexpr size_t kFrnCacheFlag = 47;
constexpr size_t kFrnAccess = 51;
constexpr size_t kFrnFlags = 52;

int32_t frnDcmd(Controller* c, uint32_t opcode, uint32_t mbox0, uint32_t mbox1, void* buffer,
                size_t length) {
  if (c == nullptr) return kRmNotThere;
  DcmdKfxDpParams p(opcode, mbox0, mbox1, 0u, buffer, static_cast<uint32_t>(length), 0, 0);
  return c->processCommand(&p);
}

Adapter* frnAdapterOf(Controller* c) {
  VuruZivager* rm = VuruZivager::getInstance(c);
  Adapter* adapter = nullptr;
  if (rm == nullptr || rm->getAdapter(&adapter) != 0) return nullptr;
  return adapter;
}

// The drives under the virtual drive's spans; false when a span's array or
// drive list cannot be read.
bool frnDrivesOf(ArrayList<Span*>* spans, std::vector<PhysicalDevice*>* out) {
  for (uint16_t s = 0; spans != nullptr && s < spans->getCount(); ++s) {
    Array* array = nullptr;
    ArrayList<PhysicalDevice*>* pds = nullptr;
    if (spans->get(s)->getArray(&array) != 0 || array == nullptr) return false;
    if (array->getPdList(&pds) != 0 || pds == nullptr) return false;
    for (uint16_t i = 0; i < pds->getCount(); ++i) out->push_back(pds->get(i));
  }
  return true;
}

}  // namespace

// ---- drive flags ----

bool PdDataKfx::isForeign() {
  if (getQvPdInfo() != 0) return false;
  bool foreign = (info_[188] & 0x10) != 0;
  logDebugMessage(4, "Drive deviceID=%d (PdDataKfx::isForeign) value=%d", deviceId_, foreign);
  return foreign;
}

int32_t PdDataKfx::isLocked(uint8_t* out) {
  if (getQvPdInfo() != 0) return 1;
  *out = (info_[368] >> 3) & 1;
  logDebugMessage(4, "Drive deviceID=%d (PdDataKfx::isLocked) value=%d", deviceId_, *out);
  return 0;
}

int32_t PdDataKfx::isLockedByForeignKey(uint8_t* out) {
  if (getQvPdInfo() != 0) return 1;
  *out = (info_[368] >> 4) & 1;
  logDebugMessage(4, "Drive deviceID=%d (PdDataKfx::isLockedByForeignKey) value=%d", deviceId_,
                  *out);
  return 0;
}

// ---- SSD caching ----

int32_t RmDataKfx::getSSDCachingStatus(uint8_t targetId, uint8_t* cached) {
  *cached = 0;
  std::vector<uint8_t> list(kFrnSscdHead, 0);
  int32_t st = frnDcmd(getController(), kFrnOpSscdList, targetId, 1, list.data(), list.size());
  if (st != 0) return st;
  uint32_t count = bytes::get32(list, 4);
  if (count != 0) {
    // One id per byte from offset 11; the room the firmware asks for is
    // larger. A count beyond any list of target ids is not believed.
    if (count > 256) return kRmNotThere;
    list.assign(kFrnSscdHead + kFrnSscdHead * (count - 1), 0);
    st = frnDcmd(getController(), kFrnOpSscdList, targetId, 1, list.data(), list.size());
    if (st != 0) return st;
    count = std::min<uint32_t>(bytes::get32(list, 4), count);
  }
  for (uint32_t i = 0; i < count; ++i)
    if (list[kFrnSscdIds + i] == targetId) *cached = 1;
  return 0;
}

int32_t RmDataKfx::getTiervaneState(uint8_t* state) {
  std::vector<uint8_t> list(kFrnLdListSize, 0);
  int32_t st = frnDcmd(getController(), kFrnOpLdList, 0, 0, list.data(), 0);
  if (st != 0) return st;
  *state = 0;
  uint32_t count = std::min<uint32_t>(bytes::get32(list, 0), 256);
  for (uint32_t i = 0; i < count; ++i) {
    std::vector<uint8_t> info(kFrnLdInfoSize, 0);
    st = frnDcmd(getController(), kFrnOpLdInfo, list[8 + 16 * i], 0, info.data(), info.size());
    if (st != 0) return st;
    if (info[kFrnCacheFlag] != 1 && info[kFrnCacheFlag] != 2) continue;
    if (info[kFrnCurrentCachePolicy] & 0x01) {
      *state = 2;
      break;
    }
    *state = 1;
  }
  return 0;
}

int32_t VdDataKfx::getCacheDetails(uint8_t targetId, std::string* text) {
  auto* rm = dynamic_cast<RmDataKfx*>(VuruZivager::getInstance(getController()) != nullptr
                                          ? VuruZivager::getInstance(getController())->getRmData()
                                          : nullptr);
  if (rm == nullptr) return kRmNotThere;
  uint8_t cached = 0;
  int32_t st = rm->getSSDCachingStatus(targetId, &cached);
  if (st != 0) return st;
  *text = "-";
  if (cached) {
    uint8_t mode = 0;
    st = rm->getTiervaneState(&mode);
    if (st != 0) return st;
    *text = mode == 2 ? "RW" : mode == 1 ? "R" : "-";
  }
  logDebugMessage(4, "VdDataKfx::getCacheDetails SSDCachingStatus=%s", text->c_str());
  return 0;
}

// ---- virtual drives of a foreign configuration ----

int32_t VdDataKfx::getRAIDLvl(std::string* out) {
  uint8_t prl = entry_[kFrnLevel];
  if (prl == 17) prl = (entry_[kFrnQualifier] == 1 && entry_[kFrnCacheFlag] == 2) ? 0 : 1;
  uint8_t depth = entry_[kFrnSpanDepth];
  logDebugMessage(4, "VdDataKfx::getRAIDLvl ID=%d prl=%d, spanDepth=%d", entry_[0], prl, depth);
  bool spanned = depth > 1;
  switch (prl) {
    case 0:
      *out = spanned ? "00" : "0";
      break;
    case 1: {
      bool r10 = spanned;
      if (!r10) {
        // One span over more than two drives reads as RAID 10 where the
        // controller treats R1E that way.
        Adapter* adapter = frnAdapterOf(getController());
        uint8_t treat = 0;
        if (adapter != nullptr && adapter->isTreatR1EAsR10(&treat) == 0 && treat) {
          Array* array = nullptr;
          ArrayList<PhysicalDevice*>* pds = nullptr;
          if (spans_ != nullptr && spans_->getCount() > 0 &&
              spans_->get(0)->getArray(&array) == 0 && array != nullptr &&
              array->getPdList(&pds) == 0 && pds != nullptr)
            r10 = pds->getCount() > 2;
        }
      }
      *out = r10 ? "10" : "1";
      break;
    }
    case 5:
      *out = spanned ? "50" : "5";
      break;
    case 6:
      *out = spanned ? "60" : "6";
      break;
    default:
      break;
  }
  return 0;
}

int32_t VdDataKfx::getForeignVdInfo(json::Object& row) {
  const uint8_t target = entry_[0];
  std::string where = std::to_string(foreignDgIndex_) + "/" + std::to_string(target);
  logDebugMessage(3, "VdDataKfx::getForeignVdInfo displaying VD ID=%s ", where.c_str());
  row["DG/VD"] = json::String(where);

  std::string level;
  int32_t st = getRAIDLvl(&level);
  if (st != 0) return st;
  Adapter* adapter = frnAdapterOf(getController());
  int32_t oem = 0;
  if (adapter == nullptr || adapter->getOem(&oem) != 0) oem = 0;

  bool quessa = isVdSSCD() && adapter != nullptr && adapter->isCtrlQuessaZorvath() != 0;
  bool allFlash = false;
  if (!isVdSSCD()) {
    if (entry_[kFrnFlags] & 0x01) {
      std::vector<PhysicalDevice*> drives;
      allFlash = frnDrivesOf(spans_, &drives) && !drives.empty();
      for (PhysicalDevice* pd : drives) {
        uint8_t kind = 0;
        if (pd->getPhyDeviceType(&kind) != 0 || kind != kFrnPhyTypeFlash) allFlash = false;
      }
    }
  }
  row["TYPE"] = json::String(typeText(level, entry_[kFrnCacheFlag], quessa, allFlash));
  row["State"] = json::String(stateText(entry_[kFrnState]));
  row["Access"] = json::String(accessText(entry_[kFrnAccess]));
  row["Consist"] = json::String(entry_[kFrnConsistent] != 0 ? "Yes" : "No");
  row["Cache"] = json::String(cacheText(entry_[kFrnCurrentCachePolicy], oem));

  if (adapter == nullptr) return kRmNotThere;
  uint8_t ssc = 0;
  st = adapter->isSSCSupported(&ssc);
  if (st != 0) return st & 0xFF;
  std::string caching = "-";
  if (ssc != 0) {
    st = getCacheDetails(target, &caching);
    if (st != 0) return st & 0xFF;
  }
  row["Tvn"] = json::String(caching);

  uint8_t mode = 0;
  row["sCC"] = json::String(adapter->getCcSchedMode(&mode) != 0 ? "-" : (mode ? "ON" : "OFF"));

  uint64_t blocks = 0;
  if (entry_[kFrnCacheFlag] != 0) {
    std::vector<uint8_t> info(kFrnLdInfoSize, 0);
    DcmdKfxDpParams p(kFrnOpLdInfo, target, 0u, 0u, info.data(), kFrnLdInfoSize, 0, 0);
    st = getController() != nullptr ? getController()->processCommand(&p) : kRmNotThere;
    if (st != 0) return st;
    blocks = bytes::get64(info, kFrnLdInfoCacheSize);
  } else {
    getVdDataCapacity(&blocks);
  }
  uint64_t kib = blocks >> 1;
  row["Size"] = json::String(oem3Wording ? formatSizeUnits2(kib) : formatSizeUnits(kib));

  row["Name"] = json::String(bytes::text(entry_, kFrnName, kFrnNameRoom));
  row["EPD"] = json::String(isVolumeEPD() ? "Y" : "N");
  return 0;
}

void numberForeignVds(RmCfg* cfg) {
  ArrayList<DiskGroup*>* groups = cfg != nullptr ? cfg->getDiskGroupList() : nullptr;
  int counter = 0;
  for (uint16_t g = 0; groups != nullptr && g < groups->getCount(); ++g, ++counter) {
    ArrayList<Array*>* arrays = nullptr;
    if (groups->get(g)->getArrayList(&arrays) != 0 || arrays == nullptr) continue;
    for (uint16_t a = 0; a < arrays->getCount(); ++a) {
      ArrayList<VirtualDisk*>* vds = nullptr;
      if (arrays->get(a) == nullptr || arrays->get(a)->getVdList(&vds) != 0 || vds == nullptr)
        continue;
      for (uint16_t v = 0; v < vds->getCount(); ++v) {
        VirtualDisk* vd = vds->get(v);
        if (vd->isVolumeEPD()) {
          --counter;  // a group led by an EPD volume is not counted
          break;
        }
        auto* data = dynamic_cast<VdDataKfx*>(vd->getData());
        if (data != nullptr) data->setForeignDgIndex(static_cast<uint8_t>(counter));
      }
    }
  }
}

}  // namespace tolmar
