#include "tolmar/model/DrivePlaces.h"

#include "tolmar/model/Adapter.h"
#include "tolmar/model/Array.h"
#include "tolmar/model/KfxData.h"
#include "tolmar/model/VuruZivager.h"

namespace tolmar {

namespace {

constexpr int32_t kNoPlace = -1;

// Whether the array's first virtual drive is an enhanced RAID 1E volume
// (RAID 1 over more than two drives); -1 when the array has a virtual-drive
// list whose first entry is missing.
int enhancedRaid1eFirst(Array* array, RmData* data, bool enhanced1e) {
  ArrayList<VirtualDisk*>* vds = nullptr;
  if (array->getVdList(&vds) != 0 || vds == nullptr) return 0;
  VirtualDisk* vd = vds->getCount() > 0 ? vds->get(0) : nullptr;
  if (vd == nullptr) return -1;
  uint8_t prl = 0;
  vd->getPrl(&prl);
  if (!enhanced1e || prl != 1) return 0;
  auto* id = dynamic_cast<VdIdKfx*>(vd->getId());
  ArrayList<PhysicalDevice*> members(32);
  if (id != nullptr) data->getPdListInLd(&members, static_cast<uint8_t>(id->getTargetId()));
  return members.getCount() > 2 ? 1 : 0;
}

}  // namespace

DrivePlaces DrivePlaces::build(RmCfg* cfg, RmData* data, Adapter* adapter) {
  DrivePlaces index;
  uint8_t enhanced = 0;
  if (adapter != nullptr) adapter->isEnhancedRaid1Esupported(&enhanced);
  ArrayList<DiskGroup*>* groups = cfg != nullptr ? cfg->getDiskGroupList() : nullptr;
  DrivePlace at;
  for (uint16_t g = 0; groups != nullptr && g < groups->getCount(); ++g) {
    ArrayList<Array*>* arrays = nullptr;
    int32_t st = groups->get(g)->getArrayList(&arrays);
    if (st != 0) {
      index.failure_ = st;
      index.end_ = at;
      return index;
    }
    for (uint16_t a = 0; arrays != nullptr && a < arrays->getCount(); ++a) {
      Array* array = arrays->get(a);
      const int first = array != nullptr ? enhancedRaid1eFirst(array, data, enhanced != 0) : -1;
      if (first < 0) {
        index.failure_ = kNoPlace;
        index.end_ = at;
        return index;
      }
      at.span = static_cast<uint8_t>(a);
      if (first == 1) at.layout = 0;
      ArrayList<PhysicalDevice*>* pds = nullptr;
      st = array->getPdList(&pds);
      if (st != 0) {
        index.failure_ = st;
        index.end_ = at;
        return index;
      }
      for (uint16_t p = 0; pds != nullptr && p < pds->getCount(); ++p) {
        PhysicalDevice* pd = pds->get(p);
        if (pd == nullptr) continue;
        uint8_t epd = 0;
        if (pd->isPdEpd(&epd) == 0 && epd != 0) {
          --at.group;
          break;
        }
        const RaidElementId* id = pd->getId();
        if (id == nullptr) continue;
        DrivePlace place = at;
        place.arm = static_cast<uint8_t>(p);
        index.places_.emplace(id->getNumber(), place);
      }
    }
    ++at.group;
  }
  at.arm = 0;
  index.end_ = at;
  index.complete_ = true;
  return index;
}

int32_t DrivePlaces::find(uint16_t deviceId, DrivePlace* out, bool* complete) const {
  auto it = places_.find(deviceId);
  *complete = complete_;
  if (it != places_.end()) {
    *out = it->second;
    return 0;
  }
  *out = end_;
  return failure_;
}

}  // namespace tolmar
