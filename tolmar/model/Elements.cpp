#include "tolmar/model/Elements.h"

#include "tolmar/infra/Json.h"
#include "tolmar/infra/Messages.h"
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

int32_t VirtualDisk::hasForeignCfg(uint8_t* out) {
  ArrayList<Span*>* spans = nullptr;
  int32_t status = getSpanList(&spans);
  if (status != 0) return status;
  if (spans == nullptr) return kRmNotThere;
  for (uint16_t s = 0; s < spans->getCount(); ++s) {
    Span* span = spans->get(s);
    if (span == nullptr) return kRmNotThere;
    Array* array = nullptr;
    status = span->getArray(&array);
    if (status != 0) return status;
    if (array == nullptr) return kRmNotThere;
    uint8_t missing = 0;
    status = array->isArrayMissing(&missing);
    if (status != 0) return status;
    if (missing) continue;
    uint8_t foreign = 0;
    status = array->hasForeignCfg(&foreign);
    if (status != 0) return status;
    if (foreign) {
      *out = 1;
      return 0;
    }
  }
  *out = 0;
  return 0;
}

int32_t PhysicalDevice::getSpareInfo(json::Object& out) {
  return spare_ != nullptr ? spare_->getSpareInfo(out) : 0;
}

int32_t Spare::getSpareInfo(json::Object& out) {
  const char* word = Resource::getInstance().hotSpare();
  if (word == nullptr) word = "Hot Spare";
  out["Type"] = json::String(std::string(arrays_ != nullptr ? "Dedicated " : "Global ") + word);
  uint8_t affinity = 0, revertible = 0;
  isEnclAffinity(&affinity);
  isRevertible(&revertible);
  out["Enclosure Affinity"] = json::String(affinity ? "Yes" : "No");
  out["Revertible"] = json::String(revertible ? "Yes" : "No");
  if (arrays_ != nullptr) {
    std::string refs;
    for (uint16_t i = 0; i < arrays_->getCount(); ++i) {
      uint16_t ref = 0;
      if (arrays_->get(i)->getArrayRef(&ref) != 0) continue;
      if (i != 0) refs += ", ";
      refs += std::to_string(ref);
    }
    out["Dedicated Array(s)"] = json::String(refs);
  }
  return 0;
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
