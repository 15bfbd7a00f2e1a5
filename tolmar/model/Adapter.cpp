#include "tolmar/model/Adapter.h"

namespace tolmar {

RaidElement* Adapter::create(RaidElementData* data, Controller* controller) {
  auto* ad = dynamic_cast<AdapterData*>(data);
  return ad != nullptr ? new Adapter(ad, controller) : nullptr;
}

Adapter::Adapter(AdapterData* data, Controller* controller)
    : RaidElement(data, controller), data_(data) {}

}  // namespace tolmar
