#include "tolmar/model/RaidElement.h"

#include <typeinfo>

#include "tolmar/controllers/Controller.h"

namespace tolmar {

RaidElementId::~RaidElementId() = default;

bool VdId::isSameAs(const RaidElementId* other) const {
  auto* vd = dynamic_cast<const VdId*>(other);
  return vd != nullptr && typeid(*vd) == typeid(*this) && vd->getNumber() == getNumber();
}

RaidElementData::RaidElementData(Controller* controller, RaidElementId* id)
    : controller_(controller),
      controllerId_(controller != nullptr ? controller->getControllerId() : nullptr),
      id_(id) {}

RaidElementData::~RaidElementData() { delete id_; }

RaidElement::RaidElement(RaidElementData* data, Controller* controller)
    : controller_(controller), data_(data) {}

RaidElement::~RaidElement() { delete data_; }

RaidElementId* RaidElement::getId() const { return data_ != nullptr ? data_->getId() : nullptr; }

}  // namespace tolmar
