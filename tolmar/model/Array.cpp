#include "tolmar/model/Array.h"

#include <limits>
#include <memory>
#include <vector>

#include "tolmar/model/VuruZivager.h"

namespace tolmar {

namespace {

void freeExtents(ArrayList<ArraySpaceInfo*>* list) {
  if (list == nullptr) return;
  for (uint16_t i = 0; i < list->getCount(); ++i) delete list->get(i);
  delete list;
}

// Primary level of the array's first virtual drive.
int32_t firstVdLevel(const Array& array, uint8_t* level) {
  ArrayList<VirtualDisk*>* vds = nullptr;
  if (array.getVdList(&vds) != 0 || vds == nullptr || vds->getCount() == 0 ||
      vds->get(0) == nullptr)
    return kRmNotThere;
  return vds->get(0)->getPrl(level);
}

}  // namespace

Array::Array(ArrayData* data, Controller* controller)
    : RaidElement(data, controller), data_(data) {}

Array::~Array() {
  if (spares_ != nullptr) {
    for (uint16_t i = 0; i < spares_->getCount(); ++i) {
      ArrayList<Array*>* arrays = nullptr;
      if (spares_->get(i)->getArrayList(&arrays) != 0 || arrays == nullptr) continue;
      for (uint16_t j = 0; j < arrays->getCount(); ++j) {
        if (arrays->get(j) == this) {
          arrays->remove(j);
          break;
        }
      }
    }
  }
  delete spares_;
  delete vds_;
  delete pds_;
}

int32_t Array::addVd(VirtualDisk* vd) {
  if (vds_ == nullptr) vds_ = new ArrayList<VirtualDisk*>(4);
  vds_->add(vd);
  return 0;
}
int32_t Array::addPd(PhysicalDevice* pd) {
  if (pds_ == nullptr) pds_ = new ArrayList<PhysicalDevice*>(4);
  pds_->add(pd);
  return 0;
}
int32_t Array::addSpare(Spare* spare) {
  if (spares_ == nullptr) spares_ = new ArrayList<Spare*>(4);
  spares_->add(spare);
  return 0;
}

int32_t Array::getPdList(ArrayList<PhysicalDevice*>** out) {
  uint8_t missing = 0;
  int32_t st = isArrayMissing(&missing);
  if (st != 0) return st;
  if (missing || pds_ == nullptr) return kRmNotThere;
  *out = pds_;
  return 0;
}

int32_t Array::getSize(uint64_t* out) {
  uint8_t missing = 0;
  int32_t st = isArrayMissing(&missing);
  if (st != 0) return st;
  return missing ? kRmNotThere : data_->getSize(out);
}
int32_t Array::getArrayRef(uint16_t* out) {
  uint8_t missing = 0;
  int32_t st = isArrayMissing(&missing);
  if (st != 0) return st;
  return missing ? kRmNotThere : data_->getArrayRef(out);
}
int32_t Array::getMaxLdPerArray(uint8_t* out) {
  uint8_t missing = 0;
  int32_t st = isArrayMissing(&missing);
  if (st != 0) return st;
  return missing ? kRmNotThere : data_->getMaxLdPerArray(out);
}

int32_t Array::getVdList(ArrayList<VirtualDisk*>** out) const {
  if (vds_ == nullptr) return kRmNotThere;
  *out = vds_;
  return 0;
}

int32_t Array::getDiskGroup(DiskGroup** out) const {
  if (group_ == nullptr) return kRmNotThere;
  *out = group_;
  return 0;
}

int Array::vdStartBlockSortFunc(const void* a, const void* b) {
  VirtualDisk* va = *static_cast<VirtualDisk* const*>(a);
  VirtualDisk* vb = *static_cast<VirtualDisk* const*>(b);
  if (va == nullptr || vb == nullptr) return 0;
  uint64_t sa = 0, sb = 0;
  if (va->getFirstSpanStartBlock(&sa) != 0 || vb->getFirstSpanStartBlock(&sb) != 0) return 0;
  return sa < sb ? -1 : 1;
}

int32_t Array::getSpaceInfoList(ArrayList<ArraySpaceInfo*>** out) {
  VuruZivager* rm = VuruZivager::getInstance(getController());
  if (rm == nullptr) return kRmNotThere;
  Adapter* adapter = nullptr;
  if (rm->getAdapter(&adapter) != 0 || adapter == nullptr) return kRmNotThere;
  uint8_t r1e = 0, srl03 = 1;
  int32_t st = adapter->isEnhancedRaid1Esupported(&r1e);
  if (st != 0) return st;
  st = adapter->isSRL03Supported(&srl03);
  if (st != 0) return st;
  uint8_t missing = 0;
  st = isArrayMissing(&missing);
  if (st != 0) return st;
  if (missing || vds_ == nullptr) return kRmNotThere;

  ArrayList<VirtualDisk*> work(vds_->getCount());
  for (uint16_t i = 0; i < vds_->getCount(); ++i) work.add(vds_->get(i));

  if (work.getCount() == 1) {
    VirtualDisk* vd = work.get(0);
    uint8_t srl = 0;
    if (vd->getSrl(&srl) != 0) return kRmNotThere;
    if (srl == 3 && !r1e) {
      uint64_t start = 0, capacity = 0;
      if (vd->getFirstSpanStartBlock(&start) != 0 || vd->getVdDataCapacity(&capacity) != 0)
        return kRmNotThere;
      auto* list = new ArrayList<ArraySpaceInfo*>(4);
      list->add(new ArraySpaceInfo(start, capacity, vd));
      *out = list;
      return 0;
    }
  }
  work.sort(&vdStartBlockSortFunc);
  uint64_t size = 0;
  st = getSize(&size);
  if (st != 0) return st;
  std::unique_ptr<ArrayList<ArraySpaceInfo*>, void (*)(ArrayList<ArraySpaceInfo*>*)> result(
      new ArrayList<ArraySpaceInfo*>(4), &freeExtents);
  uint64_t x = 0;
  for (uint16_t i = 0; i < work.getCount(); ++i) {
    VirtualDisk* v = work.get(i);
    uint64_t start = 0, capacity = 0;
    uint8_t level = 0, depth = 0, perSpan = 0;
    if (v->getFirstSpanStartBlock(&start) != 0) return kRmNotThere;
    if (x < start) {
      result->add(new ArraySpaceInfo(x, start - x, nullptr));
      x = start;
    }
    if (v->getVdDataCapacity(&capacity) != 0 || v->getPrl(&level) != 0 ||
        v->getSpanDepth(&depth) != 0)
      return kRmNotThere;
    if (depth == 0) return kRmNotThere;
    uint64_t length = 0;
    if (depth >= 2 && srl03) {
      length = size;
    } else {
      uint64_t perSpanCapacity = capacity / depth;
      if (v->getNumDrivesPerSpan(&perSpan) != 0) return kRmNotThere;
      switch (level) {
        case 0:
          if (perSpan == 0) return kRmNotThere;
          length = perSpanCapacity / perSpan;
          break;
        case 1:
          if (r1e && depth != 1) {
            ArrayList<Span*>* spans = nullptr;
            st = v->getSpanList(&spans);
            if (st != 0) return st;
            uint64_t drives = 0;
            for (uint16_t s = 0; spans != nullptr && s < spans->getCount(); ++s) {
              Array* a = nullptr;
              if (spans->get(s)->getArray(&a) != 0 || a == nullptr) return kRmNotThere;
              ArrayList<PhysicalDevice*>* pds = nullptr;
              st = a->getPdList(&pds);
              if (st != 0) return st;
              drives += pds->getCount();
            }
            if (drives == 0) return kRmNotThere;
            length = (2 * capacity) / drives;
          } else {
            if (perSpan == 0) return kRmNotThere;
            length = (2 * perSpanCapacity) / perSpan;
          }
          break;
        case 5:
          if (perSpan <= 1) return kRmNotThere;
          length = perSpanCapacity / (perSpan - 1u);
          break;
        case 6:
          if (perSpan <= 2) return kRmNotThere;
          length = perSpanCapacity / (perSpan - 2u);
          break;
        default:
          return kRmNotThere;
      }
    }
    result->add(new ArraySpaceInfo(x, length, v));
    x += length;
  }
  if (x < size) result->add(new ArraySpaceInfo(x, size - x, nullptr));
  *out = result.release();
  return 0;
}

int32_t Array::getFreeSpaceList(ArrayList<ArraySpaceInfo*>** out) {
  uint8_t missing = 0;
  int32_t st = isArrayMissing(&missing);
  if (st != 0) return st;
  if (missing) return kRmNotThere;
  ArrayList<ArraySpaceInfo*>* map = nullptr;
  st = getSpaceInfoList(&map);
  if (st != 0) return st;
  auto* free = new ArrayList<ArraySpaceInfo*>(4);
  for (uint16_t i = 0; i < map->getCount(); ++i) {
    if (map->get(i)->getVd() == nullptr)
      free->add(map->get(i));
    else
      delete map->get(i);
  }
  delete map;
  if (free->getCount() == 0) {
    delete free;
    return kNoFreeExtent;
  }
  *out = free;
  return 0;
}

int32_t Array::getMinPdSize(uint64_t* out) {
  ArrayList<PhysicalDevice*>* pds = nullptr;
  int32_t st = getPdList(&pds);
  if (st != 0) return st;
  uint64_t best = 0;
  for (uint16_t i = 0; i < pds->getCount(); ++i) {
    uint8_t missing = 1;
    if (pds->get(i)->isPdMissing(&missing) != 0 || missing) continue;
    uint64_t size = 0;
    st = pds->get(i)->getCoercedSize(&size);
    if (st != 0) return st;
    if (best == 0 || size < best) best = size;
  }
  *out = best;
  return 0;
}

int32_t Array::setSizeToMinPd() {
  uint64_t size = 0;
  int32_t st = getMinPdSize(&size);
  if (st != 0) return st;
  return data_->setSize(size);
}

int32_t Array::hasForeignCfg(uint8_t* out) {
  ArrayList<PhysicalDevice*>* pds = nullptr;
  int32_t st = getPdList(&pds);
  if (st != 0) return st;
  for (uint16_t i = 0; i < pds->getCount(); ++i) {
    uint8_t missing = 1;
    if (pds->get(i)->isPdMissing(&missing) != 0 || missing) continue;
    uint8_t foreign = 0;
    st = pds->get(i)->doesPdContainFrnCfg(&foreign);
    if (st != 0) return st;
    if (foreign) {
      *out = 1;
      return 0;
    }
  }
  st = 0;
  for (uint16_t i = 0; spares_ != nullptr && i < spares_->getCount(); ++i) {
    PhysicalDevice* pd = nullptr;
    if (spares_->get(i)->getPd(&pd) != 0 || pd == nullptr) continue;
    uint8_t foreign = 0;
    st = pd->doesPdContainFrnCfg(&foreign);
    if (st == 0 && foreign) {
      *out = 1;
      return 0;
    }
  }
  *out = 0;
  return st;
}

int32_t Array::areAllVdsOptimal(uint8_t* out) {
  int32_t st = 0;
  for (uint16_t i = 0; vds_ != nullptr && i < vds_->getCount(); ++i) {
    uint8_t state = 0;
    st = vds_->get(i)->getState(&state);
    if (state != 3) {
      *out = 0;
      return st;
    }
  }
  *out = 1;
  return st;
}

Array* ArrayHmg::create(RaidElementData* data, Controller* controller) {
  auto* ad = dynamic_cast<ArrayData*>(data);
  return ad != nullptr ? new ArrayHmg(ad, controller) : nullptr;
}

int32_t ArrayHmg::isRedundant(uint8_t* out) {
  uint8_t level = 0;
  int32_t st = firstVdLevel(*this, &level);
  if (st != 0) return st;
  *out = (level == 1 || level == 5 || level == 6) ? 1 : 0;
  return 0;
}

int32_t ArrayHmg::getExtentCapacity(const ArraySpaceInfo* extent, uint64_t* out) {
  uint8_t missing = 0;
  int32_t st = isArrayMissing(&missing);
  if (st != 0) return st;
  if (missing || extent == nullptr) return kRmNotThere;
  uint8_t level = 0;
  st = firstVdLevel(*this, &level);
  if (st != 0) return st;
  ArrayList<PhysicalDevice*>* pds = nullptr;
  uint64_t m = getPdList(&pds) == 0 && pds != nullptr ? pds->getCount() : 0;
  uint64_t l = extent->getNumBlocks();
  switch (level) {
    case 0:
      *out = l * m;
      return 0;
    case 1:
      *out = (l * m) / 2;
      return 0;
    case 5:
      if (m < 1) return kRmNotThere;
      *out = l * (m - 1);
      return 0;
    case 6:
      if (m < 2) return kRmNotThere;
      *out = l * (m - 2);
      return 0;
    default:
      return kRmNotThere;
  }
}

DiskGroup* DiskGroup::create(RaidElementData* data, Controller* controller) {
  return new DiskGroup(data, controller);
}

DiskGroup::~DiskGroup() { delete arrays_; }

int32_t DiskGroup::addArray(Array* array) {
  if (arrays_ == nullptr) arrays_ = new ArrayList<Array*>(4);
  arrays_->add(array);
  return 0;
}

int32_t DiskGroup::getArrayList(ArrayList<Array*>** out) const {
  if (arrays_ == nullptr) return kRmNotThere;
  *out = arrays_;
  return 0;
}

bool DiskGroup::isArrayMissing(uint8_t index) const {
  if (arrays_ == nullptr || index >= arrays_->getCount() || arrays_->get(index) == nullptr)
    return false;
  uint8_t missing = 0;
  arrays_->get(index)->isArrayMissing(&missing);
  return missing != 0;
}

std::string DiskGroup::getSpanCountText() const {
  if (arrays_ == nullptr) return std::string();
  return "Number of Spans: " + std::to_string(arrays_->getCount()) + "\n";
}

uint64_t DiskGroup::getMinArraySize() const {
  uint64_t best = std::numeric_limits<uint64_t>::max();
  bool any = false;
  for (uint16_t i = 0; arrays_ != nullptr && i < arrays_->getCount(); ++i) {
    if (isArrayMissing(static_cast<uint8_t>(i))) continue;
    uint64_t size = 0;
    if (arrays_->get(i)->getSize(&size) != 0) continue;
    any = true;
    if (size < best) best = size;
  }
  // No present array has no size (never the all-ones placeholder).
  return any ? best : 0;
}

uint64_t DiskGroup::getArrayCapacity(uint8_t index) const {
  if (arrays_ == nullptr || index >= arrays_->getCount()) return 0;
  Array* a = arrays_->get(index);
  uint64_t own = 0;
  if (a == nullptr || a->getSize(&own) != 0) return 0;
  uint8_t level = 0;
  if (firstVdLevel(*a, &level) != 0) return 0;
  ArrayList<PhysicalDevice*>* pds = nullptr;
  uint64_t m = a->getPdList(&pds) == 0 && pds != nullptr ? pds->getCount() : 0;
  uint64_t s = getMinArraySize();
  switch (level) {
    case 0:
      return m * s;
    case 1:
      return (m / 2) * s;
    case 5:
      return m >= 1 ? (m - 1) * s : 0;
    case 6:
      return m >= 2 ? (m - 2) * s : 0;
    default:
      return 0;
  }
}

uint64_t DiskGroup::getSpannedCapacity() const {
  uint64_t best = 0;
  bool any = false;
  for (uint16_t i = 0; arrays_ != nullptr && i < arrays_->getCount(); ++i) {
    if (isArrayMissing(static_cast<uint8_t>(i))) continue;
    uint64_t c = getArrayCapacity(static_cast<uint8_t>(i));
    if (!any || c < best) best = c;
    any = true;
  }
  return any ? best * getArrayCount() : 0;
}

uint64_t DiskGroup::getArrayFreeSpace(uint8_t index) const {
  if (arrays_ == nullptr || index >= arrays_->getCount()) return 0;
  auto* a = dynamic_cast<ArrayHmg*>(arrays_->get(index));
  if (a == nullptr) return 0;
  ArrayList<ArraySpaceInfo*>* free = nullptr;
  if (a->getFreeSpaceList(&free) != 0) return 0;
  uint64_t total = 0;
  for (uint16_t i = 0; i < free->getCount(); ++i) {
    uint64_t c = 0;
    if (a->getExtentCapacity(free->get(i), &c) == 0) total += c;
  }
  freeExtents(free);
  return total;
}

uint64_t DiskGroup::getTotalFreeSpace() const {
  uint64_t total = 0;
  for (uint16_t i = 0; i < getArrayCount(); ++i)
    total += getArrayFreeSpace(static_cast<uint8_t>(i));
  return total;
}

int32_t DiskGroup::hasForeignCfg(uint8_t* out) const {
  if (arrays_ == nullptr) return kRmNotThere;
  for (uint16_t i = 0; i < arrays_->getCount(); ++i) {
    Array* a = arrays_->get(i);
    if (a == nullptr) return kRmNotThere;
    uint8_t missing = 0;
    int32_t st = a->isArrayMissing(&missing);
    if (st != 0) return st;
    if (missing) continue;
    uint8_t foreign = 0;
    st = a->hasForeignCfg(&foreign);
    if (st != 0) return st;
    if (foreign) {
      *out = 1;
      return 0;
    }
  }
  *out = 0;
  return 0;
}

int32_t DiskGroup::isOptimal(uint8_t* out) const {
  if (arrays_ == nullptr) return kRmNotThere;
  bool all = true;
  for (uint16_t i = 0; i < arrays_->getCount(); ++i) {
    Array* a = arrays_->get(i);
    if (a == nullptr) return kRmNotThere;
    uint8_t ok = 0;
    int32_t st = a->areAllVdsOptimal(&ok);
    if (st != 0) return st;
    if (!ok) all = false;
  }
  *out = all ? 1 : 0;
  return 0;
}

}  // namespace tolmar
