#include "tolmar/model/Elements.h"

#include "tolmar/model/Array.h"

namespace tolmar {

PhysicalDevice* PhysicalDevice::create(RaidElementData* data, Controller* controller) {
  auto* pd = dynamic_cast<PdData*>(data);
  return pd != nullptr ? new PhysicalDevice(pd, controller) : nullptr;
}
PhysicalDevice::PhysicalDevice(PdData* data, Controller* controller)
    : RaidElement(data, controller), pd_(data) {}

VirtualDisk* VirtualDisk::create(RaidElementData* data, Controller* controller) {
  auto* vd = dynamic_cast<VdData*>(data);
  return vd != nullptr ? new VirtualDisk(vd, controller) : nullptr;
}
VirtualDisk::VirtualDisk(VdData* data, Controller* controller)
    : RaidElement(data, controller), vd_(data) {}
VirtualDisk::~VirtualDisk() { delete spares_; }

int32_t VirtualDisk::getSpareList(ArrayList<Spare*>** out) {
  ArrayList<Span*>* spans = nullptr;
  int32_t status = getSpanList(&spans);
  if (spares_ != nullptr) {
    *out = spares_;
    return 0;
  }
  spares_ = new ArrayList<Spare*>(4);
  for (uint16_t s = 0; spans != nullptr && s < spans->getCount(); ++s) {
    Array* array = nullptr;
    status = spans->get(s)->getArray(&array);
    if (status != 0 || array == nullptr) continue;
    ArrayList<Spare*>* dedicated = nullptr;
    status = array->getSpareList(&dedicated);
    if (status != 0 || dedicated == nullptr) continue;
    for (uint16_t i = 0; i < dedicated->getCount(); ++i) {
      Spare* spare = dedicated->get(i);
      PhysicalDevice* pd = nullptr;
      status = spare->getPd(&pd);
      if (status != 0 || pd == nullptr) continue;
      uint16_t id = 0xFFFF;
      pd->getDeviceId(&id);
      bool seen = false;
      for (uint16_t j = 0; j < spares_->getCount() && !seen; ++j) {
        PhysicalDevice* other = nullptr;
        if (spares_->get(j)->getPd(&other) != 0 || other == nullptr) continue;
        uint16_t otherId = 0xFFFE;
        other->getDeviceId(&otherId);
        seen = otherId == id;
      }
      if (!seen) spares_->add(spare);
    }
  }
  if (spares_->getCount() == 0) {
    delete spares_;
    spares_ = nullptr;
  }
  *out = spares_;
  return status;
}

Spare* Spare::create(RaidElementData* data, Controller* controller) {
  auto* sp = dynamic_cast<SpareData*>(data);
  return sp != nullptr ? new Spare(sp, controller) : nullptr;
}
Spare::Spare(SpareData* data, Controller* controller)
    : RaidElement(data, controller), spare_(data) {}
Spare::~Spare() { delete arrays_; }

int32_t Spare::addArray(Array* array) {
  if (arrays_ == nullptr) arrays_ = new ArrayList<Array*>(4);
  arrays_->add(array);
  return 0;
}

int32_t Spare::getPd(PhysicalDevice** out) const {
  if (pd_ == nullptr) return kRmNotThere;
  *out = pd_;
  return 0;
}

int32_t Spare::getArrayList(ArrayList<Array*>** out) const {
  if (arrays_ == nullptr) return kRmNotThere;
  *out = arrays_;
  return 0;
}

std::string Spare::getSpareTypeText() {
  uint8_t affinity = 0, revertible = 0;
  isEnclAffinity(&affinity);
  isRevertible(&revertible);
  std::string text = "Hotspare Information: \nType: ";
  text += arrays_ != nullptr ? "Dedicated" : "Global";
  if (affinity) text += ", with enclosure affinity";
  if (revertible) text += ", is revertible";
  text += "\n";
  if (arrays_ != nullptr) {
    text += "Array #: ";
    for (uint16_t i = 0; i < arrays_->getCount(); ++i) {
      uint16_t ref = 0;
      if (arrays_->get(i)->getArrayRef(&ref) != 0) continue;
      if (i != 0) text += ", ";
      text += std::to_string(ref);
    }
    text += "\n";
  }
  return text;
}

Span* Span::create(RaidElementData* data, Controller* controller) {
  auto* sp = dynamic_cast<SpanData*>(data);
  return sp != nullptr ? new Span(sp, controller) : nullptr;
}
Span::Span(SpanData* data, Controller* controller) : RaidElement(data, controller), span_(data) {}

int32_t Span::getArray(Array** out) const {
  if (array_ == nullptr) return kRmNotThere;
  *out = array_;
  return 0;
}
int32_t Span::getStartBlock(uint64_t* out) {
  return span_ == nullptr ? kRmNotThere : span_->getStartBlock(out);
}
int32_t Span::getNumBlocks(uint64_t* out) {
  return span_ == nullptr ? kRmNotThere : span_->getNumBlocks(out);
}

}  // namespace tolmar
