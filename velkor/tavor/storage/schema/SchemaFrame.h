// What every device class of the storage schema shares: the device core
// with a child list and a copy of itself, the double dispatch of an
// operation to the class's own visitor interface, and the type attribute
// the class announces when it is built.
//
// A class X derives, in this order, from Schema::Frame<X>, the command
// targets it needs, and Core::DeviceOperationRegistry<X>; it names its
// visitor interface `Visitor` and its type value in its constructor.
#pragma once

#include <string>

#include "velkor/tavor/common/Cloneable.h"
#include "velkor/tavor/core/DeviceComposite.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/core/Filter.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/core/OperationRegistry.h"
#include "velkor/tavor/core/OperationReturn.h"
#include "velkor/tavor/core/VisitorDevice.h"
#include "velkor/tavor/storage/schema/Visitors.h"

namespace Schema {

template <class X>
class Frame
    : public Common::CloneableInherit<Core::DeviceComposite, Common::shared_ptr<Core::Device>, X> {
 public:
  // Hands the operation to X's visitor interface; an operation that does
  // not serve X leaves the device alone and says it could not reach it.
  Core::OperationReturn performImpl(Core::VisitorDevice& visitor) override {
    auto* own = dynamic_cast<typename X::Visitor*>(&visitor);
    if (own == nullptr)
      return Core::OperationReturn(
          Interface::TAVORMod::OperationReturn::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    return own->visit(static_cast<X&>(*this));
  }

 protected:
  Frame() = default;
  Frame(const Frame& other) = default;

  void publishType(const char* type) { publish(Interface::TAVORMod::Device::ATTR_NAME_TYPE, type); }
  void publish(const char* name, const std::string& value) {
    this->Receive(Core::Attribute(name, Core::AttributeValue(value)));
  }
};

}  // namespace Schema
