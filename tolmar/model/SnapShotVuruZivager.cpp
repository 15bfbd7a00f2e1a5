#include "tolmar/model/SnapShotVuruZivager.h"

#include "tolmar/controllers/Cddp.h"

namespace tolmar {

namespace {

int mixClass(PhysicalDevice* pd) {
  uint8_t iface = 255, medium = 255;
  pd->getDeviceInterface(&iface);
  pd->getPhyDeviceType(&medium);
  if (medium == 0) return iface == 2 ? 0 : 1;
  return iface == 2 ? 2 : 3;
}

int compareCoercedSize(const void* a, const void* b) {
  PhysicalDevice* pa = *static_cast<PhysicalDevice* const*>(a);
  PhysicalDevice* pb = *static_cast<PhysicalDevice* const*>(b);
  uint64_t sa = 0, sb = 0;
  pa->getCoercedSize(&sa);
  pb->getCoercedSize(&sb);
  return sa < sb ? -1 : (sa > sb ? 1 : 0);
}

void appendAll(ArrayList<PhysicalDevice*>* to, ArrayList<PhysicalDevice*>* from) {
  for (uint16_t i = 0; from != nullptr && i < from->getCount(); ++i) to->add(from->get(i));
}

constexpr int32_t kLimitStatusWord = 0x0201001A;

}  // namespace

PdMixTable* PdMixTable::getInstance() {
  static PdMixTable table;
  return &table;
}

void PdMixTable::initialize(bool hddSsdMix, bool ssdMixInLd, bool mixInLd) {
  if (initialized_) return;
  initialized_ = true;
  hddSsdMix_ = hddSsdMix;
  ssdMixInLd_ = ssdMixInLd;
  mixInLd_ = mixInLd;
}

bool PdMixTable::isAllowed(int a, int b) const {
  if (a == b) return true;
  bool aSsd = a >= 2, bSsd = b >= 2;
  if (aSsd != bSsd) return hddSsdMix_;
  // Same medium, different interfaces.
  return aSsd ? ssdMixInLd_ : mixInLd_;
}

int32_t readLastFwStatus() { return MarquelError::takeLastError(); }

SnapShotVuruZivager::~SnapShotVuruZivager() { dropSnapshot(); }

void SnapShotVuruZivager::dropSnapshot() {
  delete allPds_;
  allPds_ = nullptr;
  delete uncfgPds_;
  uncfgPds_ = nullptr;
  delete systemPds_;
  systemPds_ = nullptr;
  delete cfg_;
  cfg_ = nullptr;
  delete adapter_;
  adapter_ = nullptr;
}

int32_t SnapShotVuruZivager::initialize() {
  dropSnapshot();
  // An import or a clear since the last snapshot changes the foreign count.
  foreignCount_ = -1;
  RmData* data = getRmData();
  data->initialize();
  int32_t st = data->createAdapter(&adapter_);
  if (st != 0) {
    adapter_ = nullptr;
    return st;
  }
  st = data->getUncfgPdList(&uncfgPds_);
  if (st == 0) {
    allPds_ = new ArrayList<PhysicalDevice*>(4);
    appendAll(allPds_, uncfgPds_);
    int32_t sys = data->getSystemPdList(&systemPds_);
    if (sys == 0) appendAll(allPds_, systemPds_);
    st = data->getRmCfg(&cfg_);
    if (st == 0 && cfg_ != nullptr && cfg_->getArrayList() != nullptr) {
      ArrayList<Array*>* arrays = cfg_->getArrayList();
      for (uint16_t i = 0; i < arrays->getCount(); ++i) {
        ArrayList<PhysicalDevice*>* pds = nullptr;
        st = arrays->get(i)->getPdList(&pds);
        if (st == 0) appendAll(allPds_, pds);
      }
    }
  }
  if (adapter_ != nullptr) {
    uint8_t hddSsd = 0, mixInLd = 0, ssdMix = 0;
    adapter_->isAllowHDDSSDMix(&hddSsd);
    adapter_->isAllowMixInLd(&mixInLd);
    adapter_->isAllowSSDMixInLd(&ssdMix);
    PdMixTable::getInstance()->initialize(hddSsd != 0, ssdMix != 0, mixInLd != 0);
  }
  return st;
}

int32_t SnapShotVuruZivager::getAdapter(Adapter** out) {
  if (adapter_ == nullptr) {
    int32_t st = getRmData()->createAdapter(&adapter_);
    if (st != 0) {
      adapter_ = nullptr;
      return st;
    }
  }
  *out = adapter_;
  return 0;
}

int32_t SnapShotVuruZivager::getRmCfg(RmCfg** out) {
  if (cfg_ == nullptr) {
    int32_t st = getRmData()->getRmCfg(&cfg_);
    if (st != 0) {
      cfg_ = nullptr;
      return st;
    }
  }
  *out = cfg_;
  return 0;
}

int32_t SnapShotVuruZivager::getDiskGroupList(ArrayList<DiskGroup*>** out) {
  if (cfg_ == nullptr) initialize();
  if (cfg_ == nullptr) return kRmNotThere;
  *out = cfg_->getDiskGroupList();
  return 0;
}

int32_t SnapShotVuruZivager::getVdList(ArrayList<VirtualDisk*>** out) {
  if (cfg_ == nullptr) return kRmNotThere;
  *out = cfg_->getVdList();
  return 0;
}
int32_t SnapShotVuruZivager::getArrayList(ArrayList<Array*>** out) {
  if (cfg_ == nullptr) return kRmNotThere;
  *out = cfg_->getArrayList();
  return 0;
}
int32_t SnapShotVuruZivager::getSpareList(ArrayList<Spare*>** out) {
  if (cfg_ == nullptr) return kRmNotThere;
  *out = cfg_->getSpareList();
  return 0;
}

int32_t SnapShotVuruZivager::getPdList(ArrayList<PhysicalDevice*>** out) {
  if (cfg_ != nullptr) {
    *out = allPds_;
    return 0;
  }
  return getRmData()->getPdList(out);
}
int32_t SnapShotVuruZivager::getUncfgPdList(ArrayList<PhysicalDevice*>** out) {
  if (cfg_ != nullptr) {
    *out = uncfgPds_;
    return 0;
  }
  return getRmData()->getUncfgPdList(out);
}
int32_t SnapShotVuruZivager::getSystemPdList(ArrayList<PhysicalDevice*>** out) {
  if (cfg_ != nullptr) {
    *out = systemPds_;
    return 0;
  }
  return getRmData()->getSystemPdList(out);
}

PhysicalDevice* SnapShotVuruZivager::getPd(const EnclSlotId* address) {
  if (allPds_ != nullptr && address != nullptr) {
    for (uint16_t i = 0; i < allPds_->getCount(); ++i) {
      PhysicalDevice* pd = allPds_->get(i);
      uint8_t type = 0xFF;
      if (pd->getDeviceType(&type) != 0 || (type != 0 && type != 1)) continue;
      uint16_t encl = 0;
      uint8_t slot = 0;
      if (pd->getEnclDeviceId(&encl) != 0 || pd->getSlotNumber(&slot) != 0) return nullptr;
      if (encl == address->getEnclDeviceId() && slot == address->getSlotNumber()) return pd;
    }
  }
  return getRmData()->getPd(address);
}

PhysicalDevice* SnapShotVuruZivager::getPd(uint16_t deviceId) {
  if (allPds_ != nullptr) {
    for (uint16_t i = 0; i < allPds_->getCount(); ++i) {
      uint16_t id = 0;
      if (allPds_->get(i)->getDeviceId(&id) != 0) return nullptr;
      if (id == deviceId) return allPds_->get(i);
    }
  }
  return getRmData()->getPd(deviceId);
}

int32_t SnapShotVuruZivager::getVd(VdId* id, VirtualDisk** out) {
  ArrayList<VirtualDisk*>* vds = cfg_ != nullptr ? cfg_->getVdList() : nullptr;
  for (uint16_t i = 0; vds != nullptr && id != nullptr && i < vds->getCount(); ++i) {
    RaidElementId* eid = vds->get(i)->getId();
    if (eid == nullptr) break;
    if (eid->getNumber() == id->getNumber()) {
      VirtualDisk* known = vds->get(i);
      int32_t st = getRmData()->getVd(id, &known, 1);
      *out = vds->get(i);
      return st;
    }
  }
  VirtualDisk* made = nullptr;
  if (getRmData()->getVd(id, &made) != 0 || made == nullptr) return kRmNotThere;
  *out = made;
  return 0;
}

int32_t SnapShotVuruZivager::deleteVd(VirtualDisk* vd, uint8_t a, uint8_t b, uint8_t c) {
  int32_t st = getRmData()->deleteVd(vd, a, b, c);
  if (st == 0 && cfg_ != nullptr) cfg_->removeVd(vd, a, b, c);
  return st;
}

int32_t SnapShotVuruZivager::getFrnCfgCount(uint8_t* status) {
  if (foreignCount_ == -1) foreignCount_ = getRmData()->getFrnCfgCount(status);
  return foreignCount_;
}

int32_t SnapShotVuruZivager::allForeignAllowed(uint8_t index) {
  Adapter* adapter = nullptr;
  int32_t st = getAdapter(&adapter);
  if (st != 0) return st;
  uint8_t newInterface = 0;
  st = adapter->isNewFrnCfgAPISupported(&newInterface);
  if (st != 0) return st;
  return (newInterface != 1 && index == 255) ? kRmNotThere : 0;
}

int32_t SnapShotVuruZivager::getFrnRmCfg(RmCfg** out, uint8_t index, uint8_t merged) {
  if (merged == 1) {
    int32_t st = allForeignAllowed(index);
    if (st != 0) return st;
  }
  return getRmData()->getFrnRmCfg(out, index, merged);
}

int32_t SnapShotVuruZivager::importFrnCfg(uint8_t index) {
  int32_t st = allForeignAllowed(index);
  if (st != 0) return st;
  st = getRmData()->importFrnCfg(index);
  // Imported (-2: imported, but not shown to the operating system): the held
  // count no longer holds.
  if (st == 0 || st == -2) foreignCount_ = -1;
  return st;
}

int32_t SnapShotVuruZivager::clearFrnCfg(uint8_t index) {
  int32_t st = getRmData()->clearFrnCfg(index);
  if (st == 0) foreignCount_ = -1;
  return st;
}

int32_t SnapShotVuruZivager::getConfigurablePdList(ArrayList<PhysicalDevice*>** out,
                                                   uint8_t sataOnly) {
  ArrayList<PhysicalDevice*>* uncfg = nullptr;
  int32_t st = getUncfgPdList(&uncfg);
  if (st != 0) return st;
  auto* list = new ArrayList<PhysicalDevice*>(4);
  for (uint16_t i = 0; uncfg != nullptr && i < uncfg->getCount(); ++i) {
    PhysicalDevice* pd = uncfg->get(i);
    if (pd == nullptr) {
      delete list;
      return kRmNotThere;
    }
    uint8_t ok = 0;
    if (pd->isConfigurable(&ok) != 0 || ok != 1) continue;
    if (sataOnly) {
      uint8_t iface = 0;
      if (pd->getDeviceInterface(&iface) != 0 || iface != 3) continue;
    }
    list->add(pd);
  }
  if (list->getCount() == 0) {
    delete list;
    return 12;
  }
  list->sort(&compareCoercedSize);
  *out = list;
  return 0;
}

int32_t SnapShotVuruZivager::configAllowed(uint8_t* allowed, uint8_t* piFlag) {
  *piFlag = 0;
  uint8_t count = 0, max = 0;
  int32_t st = getVdCount(&count);
  if (st != 0) return st;
  Adapter* adapter = nullptr;
  st = getAdapter(&adapter);
  if (st != 0) return st;
  st = adapter->getMaxAllowedVd(&max);
  if (st != 0) return st;
  // At or past the limit: no room for one more.
  if (count >= max) {
    *allowed = 0;
    return 26;
  }
  ArrayList<PhysicalDevice*>* uncfg = nullptr;
  st = getUncfgPdList(&uncfg);
  if (st != 0) return st;
  bool found = false;
  for (uint16_t i = 0; uncfg != nullptr && i < uncfg->getCount() && !found; ++i) {
    uint8_t ok = 0;
    st = uncfg->get(i)->isConfigurable(&ok);
    if (st != 0) return st;
    uint16_t pi = 1;
    uncfg->get(i)->isPDPIEligibile(&pi);
    if (pi == 0) *piFlag = 1;
    found = ok == 1;
  }
  if (!found) {
    *allowed = 0;
    return 11;
  }
  return getRmData()->configAllowed(allowed);
}

int32_t SnapShotVuruZivager::configAllowedOnDg(DiskGroup* group, uint8_t* allowed) {
  uint8_t count = 0, max = 0;
  int32_t st = getVdCount(&count);
  if (st != 0) return st;
  Adapter* adapter = nullptr;
  st = getAdapter(&adapter);
  if (st != 0) return st;
  st = adapter->getMaxAllowedVd(&max);
  if (st != 0) return st;
  if (count >= max) {
    *allowed = 0;
    MarquelError::setLastError(kLimitStatusWord);
    return 26;
  }
  ArrayList<Array*>* arrays = nullptr;
  st = group->getArrayList(&arrays);
  if (st != 0) return st;
  for (uint16_t i = 0; i < arrays->getCount(); ++i) {
    Array* array = arrays->get(i);
    ArrayList<PhysicalDevice*>* pds = nullptr;
    if (array->getPdList(&pds) == 0) {
      for (uint16_t j = 0; j < pds->getCount(); ++j) {
        uint16_t state = 0;
        if (pds->get(j)->getFwState(&state) == 0 && state == kPdRebuild) return 28;
      }
    }
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (array->getVdList(&vds) != 0 || vds == nullptr) {
      *allowed = 0;
      return 3;
    }
    uint8_t maxLd = 0;
    array->getMaxLdPerArray(&maxLd);
    if (vds->getCount() >= maxLd) {
      *allowed = 0;
      MarquelError::setLastError(kLimitStatusWord);
      return 26;
    }
    ArrayList<ArraySpaceInfo*>* free = nullptr;
    st = array->getFreeSpaceList(&free);
    if (st != 0) return st;
    uint16_t n = free->getCount();
    for (uint16_t j = 0; j < n; ++j) delete free->get(j);
    delete free;
    if (n == 0) {
      *allowed = 0;
      return 3;
    }
  }
  return getRmData()->configAllowedOnDg(group, allowed);
}

bool SnapShotVuruZivager::isPdMixAllowed(PhysicalDevice* a, PhysicalDevice* b) {
  return PdMixTable::getInstance()->isAllowed(mixClass(a), mixClass(b));
}

bool SnapShotVuruZivager::isPdCompatibleWithList(PhysicalDevice* pd,
                                                 ArrayList<PhysicalDevice*>* list) {
  uint16_t block = 0;
  pd->getBlockSize(&block);
  for (uint16_t i = 0; list != nullptr && i < list->getCount(); ++i) {
    PhysicalDevice* other = list->get(i);
    uint8_t missing = 0;
    if (other->isPdMissing(&missing) != 0 || missing) continue;
    uint16_t otherBlock = 0;
    other->getBlockSize(&otherBlock);
    if (otherBlock != block || !isPdMixAllowed(pd, other)) return false;
  }
  return true;
}

int32_t SnapShotVuruZivager::usableFor(PhysicalDevice* pd, Array* array, uint8_t* flag) {
  ArrayList<PhysicalDevice*>* pds = nullptr;
  int32_t st = array->getPdList(&pds);
  if (st != 0) return st;
  if (!isPdCompatibleWithList(pd, pds)) {
    *flag = 0;
    return 0;
  }
  uint64_t pdSize = 0, arraySize = 0;
  st = pd->getCoercedSize(&pdSize);
  if (st != 0) return st;
  st = array->getSize(&arraySize);
  if (st != 0) return st;
  *flag = pdSize >= arraySize ? 1 : 0;
  return 0;
}

int32_t SnapShotVuruZivager::isPdUsableForArray(PhysicalDevice* pd, Array* array, uint8_t* flag) {
  uint8_t redundant = 0;
  int32_t st = array->isRedundant(&redundant);
  if (st != 0) return st;
  if (redundant != 1) {
    *flag = 0;
    return 0;
  }
  uint8_t ok = 0;
  st = pd->isConfigurable(&ok);
  if (st != 0) return st;
  if (ok != 1) {
    *flag = 0;
    return 0;
  }
  return usableFor(pd, array, flag);
}

int32_t SnapShotVuruZivager::isSpareUsableForArray(Spare* spare, Array* array, uint8_t* flag) {
  uint8_t redundant = 0;
  int32_t st = array->isRedundant(&redundant);
  if (st != 0) return st;
  if (redundant != 1) {
    *flag = 0;
    return 0;
  }
  PhysicalDevice* pd = nullptr;
  st = spare->getPd(&pd);
  if (st != 0) return st;
  return usableFor(pd, array, flag);
}

int32_t SnapShotVuruZivager::canReplacePd(PhysicalDevice* member, PhysicalDevice* candidate,
                                          uint8_t* flag) {
  *flag = 0;
  Array* array = nullptr;
  if (member->getArray(&array) != 0 || array == nullptr) return 0;
  ArrayList<PhysicalDevice*>* pds = nullptr;
  if (array->getPdList(&pds) != 0) return 0;
  if (!isPdCompatibleWithList(candidate, pds)) return 0;
  uint16_t memberState = 0, candidateState = 0;
  uint64_t memberSize = 0, candidateSize = 0;
  member->getFwState(&memberState);
  candidate->getFwState(&candidateState);
  member->getCoercedSize(&memberSize);
  candidate->getCoercedSize(&candidateSize);
  if (memberState == kPdOnline) {
    // A replacement must hold the member's share of the array.
    uint64_t needed = 0;
    if (array->getSize(&needed) != 0) needed = memberSize;
    if (candidateSize < needed) return 0;
    if (candidateState == kPdUnconfiguredGood) *flag = 1;
    if (candidateState == kPdHotSpare) {
      ArrayList<Spare*>* globals = nullptr;
      for (int pass = 0; pass < 2; ++pass) {
        ArrayList<Spare*>* spares = nullptr;
        if (pass == 0) {
          getSpareList(&globals);
          spares = globals;
        } else {
          Array* again = nullptr;
          int32_t st = member->getArray(&again);
          if (st != 0) return st;
          if (again == nullptr) return kRmNotThere;
          again->getSpareList(&spares);
        }
        for (uint16_t i = 0; spares != nullptr && i < spares->getCount(); ++i) {
          PhysicalDevice* sp = nullptr;
          if (spares->get(i)->getPd(&sp) == 0 && sp == candidate) {
            *flag = 1;
            return 0;
          }
        }
      }
    }
  } else if (memberState == kPdUnconfiguredGood || memberState == kPdHotSpare) {
    uint8_t copyBack = 0;
    candidate->isCopyBackAllowedToStart(&copyBack);
    if (memberSize >= candidateSize && candidateState == kPdOnline && copyBack == 1) *flag = 1;
  }
  return 0;
}

namespace {

void freeExtentList(ArrayList<ArraySpaceInfo*>* list) {
  if (list == nullptr) return;
  for (uint16_t i = 0; i < list->getCount(); ++i) delete list->get(i);
  delete list;
}

// 0 when both arrays have the same free extents; 11 when either has none
// (or cannot say), 12 when they differ.
int32_t compareFreeExtents(Array* a, Array* b) {
  ArrayList<ArraySpaceInfo*>* fa = nullptr;
  ArrayList<ArraySpaceInfo*>* fb = nullptr;
  int32_t sa = a->getFreeSpaceList(&fa);
  int32_t sb = b->getFreeSpaceList(&fb);
  int32_t result = 0;
  if (sa != 0 || sb != 0 || fa == nullptr || fb == nullptr || fa->getCount() == 0 ||
      fb->getCount() == 0) {
    result = 11;
  } else if (fa->getCount() != fb->getCount()) {
    result = 12;
  } else {
    for (uint16_t i = 0; i < fa->getCount() && result == 0; ++i) {
      bool found = false;
      for (uint16_t j = 0; j < fb->getCount() && !found; ++j)
        found = fa->get(i)->isSameExtent(fb->get(j));
      if (!found) result = 12;
    }
  }
  if (sa == 0) freeExtentList(fa);
  if (sb == 0) freeExtentList(fb);
  return result;
}

int32_t checkGroupAgainstSpans(DiskGroup* group, ArrayList<ArrayList<PhysicalDevice*>*>* spans) {
  ArrayList<Array*>* arrays = nullptr;
  if (group->getArrayList(&arrays) != 0 || arrays == nullptr) return 9;
  if (arrays->getCount() != spans->getCount()) return 10;
  for (uint16_t i = 0; i < arrays->getCount(); ++i) {
    if (arrays->get(i) == nullptr) return 9;
    bool found = false;
    for (uint16_t s = 0; s < spans->getCount() && !found; ++s) {
      Array* a = nullptr;
      if (spans->get(s)->get(0)->getArray(&a) != 0 || a == nullptr) return 9;
      DiskGroup* g = nullptr;
      if (a->getDiskGroup(&g) != 0 || g == nullptr) return 8;
      found = g == group;
    }
    if (!found) return 10;
  }
  for (uint16_t i = 1; i < arrays->getCount(); ++i) {
    int32_t rc = compareFreeExtents(arrays->get(0), arrays->get(i));
    if (rc != 0) return rc;
  }
  return 0;
}

}  // namespace

int32_t SnapShotVuruZivager::getDgFromPds(ArrayList<ArrayList<PhysicalDevice*>*>* spans,
                                          DiskGroup** out, uint8_t unevenSpans) {
  if (spans == nullptr) return 6;
  if (spans->getCount() == 0) return 7;
  int mode = -1;  // 1: configurable drives (a new group), 0: drives of an existing group
  uint16_t reference = 0;
  for (uint16_t s = 0; s < spans->getCount(); ++s) {
    ArrayList<PhysicalDevice*>* span = spans->get(s);
    if (span == nullptr) return 6;
    if (span->getCount() == 0) return 7;
    if (s == 0) reference = span->getCount();
    if (unevenSpans != 1 && span->getCount() != reference) return 3;
    for (uint16_t d = 0; d < span->getCount(); ++d) {
      PhysicalDevice* pd = span->get(d);
      uint8_t configurable = 0, epd = 0;
      pd->isConfigurable(&configurable);
      pd->isPdEpd(&epd);
      if (mode < 0) mode = configurable ? 1 : 0;
      uint16_t state = 0;
      if (epd || pd->getFwState(&state) != 0 || state == kPdUnconfiguredBad || state == kPdFailed)
        return 2;
      if ((configurable ? 1 : 0) != mode) return 1;
    }
  }
  if (mode == 1) {
    *out = nullptr;
    return 0;
  }
  bool degraded = false;
  Array* last = nullptr;
  for (uint16_t s = 0; s < spans->getCount(); ++s) {
    ArrayList<PhysicalDevice*>* span = spans->get(s);
    Array* array = nullptr;
    span->get(0)->getArray(&array);
    if (array == nullptr) return 1;
    last = array;
    ArrayList<PhysicalDevice*>* members = nullptr;
    if (array->getPdList(&members) != 0) return 5;
    for (uint16_t m = 0; m < members->getCount(); ++m) {
      uint16_t id = 0xFFFF;
      members->get(m)->getDeviceId(&id);
      uint8_t missing = 0;
      members->get(m)->isPdMissing(&missing);
      if (id == 0xFFFF || missing) {
        ArrayList<VirtualDisk*>* vds = nullptr;
        if (array->getVdList(&vds) != 0 || vds == nullptr || vds->getCount() == 0)
          return kRmNotThere;
        uint8_t state = 0;
        vds->get(0)->getState(&state);
        if (state != 3) degraded = true;
      }
    }
    if (members->getCount() != span->getCount() && !degraded) return 5;
    for (uint16_t m = 0; m < members->getCount(); ++m) {
      uint16_t encl = 0;
      uint8_t slot = 0;
      members->get(m)->getEnclDeviceId(&encl);
      members->get(m)->getSlotNumber(&slot);
      bool found = false;
      for (uint16_t d = 0; d < span->getCount() && !found; ++d) {
        uint16_t e2 = 1;
        uint8_t s2 = 1;
        span->get(d)->getEnclDeviceId(&e2);
        span->get(d)->getSlotNumber(&s2);
        found = e2 == encl && s2 == slot;
      }
      if (!found && !degraded) return 5;
    }
  }
  DiskGroup* group = nullptr;
  if (last->getDiskGroup(&group) != 0 || group == nullptr) return 8;
  int32_t rc = checkGroupAgainstSpans(group, spans);
  if (rc != 0) return rc;
  *out = group;
  return 0;
}

int32_t SnapShotVuruZivager::getLastFwStatus() {
  int32_t word = MarquelError::takeLastError();
  if (word != 0 && ((word >> 16) & 0xFF) == 1 && (word & 0xFFFF) != 0) return word;
  return 0;
}

}  // namespace tolmar
