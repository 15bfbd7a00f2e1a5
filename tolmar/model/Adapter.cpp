#include "tolmar/model/Adapter.h"

#include <memory>

#include "tolmar/model/VuruZivager.h"

namespace tolmar {

RaidElement* Adapter::create(RaidElementData* data, Controller* controller) {
  auto* ad = dynamic_cast<AdapterData*>(data);
  return ad != nullptr ? new Adapter(ad, controller) : nullptr;
}

Adapter::Adapter(AdapterData* data, Controller* controller)
    : RaidElement(data, controller), data_(data) {}

int32_t Adapter::getBootVd(VirtualDisk** out) {
  VdId* raw = nullptr;
  int32_t st = data_->getBootVdId(&raw);
  std::unique_ptr<VdId> id(raw);
  if (st != 0) return st;
  if (!id) return 0;
  VuruZivager* rm = VuruZivager::getInstance(getController());
  if (rm == nullptr) return kRmNotThere;
  ArrayList<VirtualDisk*>* vds = nullptr;
  if (rm->getVdList(&vds) != 0) return kRmNotThere;
  for (uint16_t i = 0; vds != nullptr && i < vds->getCount(); ++i) {
    RaidElementId* eid = vds->get(i)->getId();
    if (eid == nullptr) return kRmNotThere;
    if (eid->isSameAs(id.get())) {
      *out = vds->get(i);
      break;
    }
  }
  return 0;
}

int32_t Adapter::getBootPd(PhysicalDevice** out) {
  uint16_t device = 0;
  int32_t st = data_->getBootPdDevId(&device);
  if (st != 0) return st;
  if (device == 0xFFFF) return 0;
  VuruZivager* rm = VuruZivager::getInstance(getController());
  if (rm == nullptr) return kRmNotThere;
  ArrayList<PhysicalDevice*>* pds = nullptr;
  if (rm->getPdList(&pds) != 0) return kRmNotThere;
  for (uint16_t i = 0; pds != nullptr && i < pds->getCount(); ++i) {
    uint16_t id = 255;
    pds->get(i)->getDeviceId(&id);
    if (id == device) {
      *out = pds->get(i);
      break;
    }
  }
  return 0;
}

int32_t Adapter::getSSCCapacityState(uint8_t* room, uint8_t* full) {
  *room = 0;
  *full = 0;
  uint16_t largest = 0, inUse = 0;
  if (data_->getMaxConfigurableSSCSize(&largest) != 0) largest = 0;
  if (data_->getCurrentSSCSize(&inUse) != 0) inUse = 0;
  if (largest != 0 && inUse <= largest) {
    *room = 1;
    if (inUse >= largest) *full = 1;
  }
  return 0;
}

}  // namespace tolmar
