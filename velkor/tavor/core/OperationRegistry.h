// The operations registered for a device class: one shared instance per
// operation, in registration order. Device classes derive from
// DeviceOperationRegistry<Class>; a device reaches its class's registry by a
// dynamic cast to OperationRegistry.
#pragma once

#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Lists.h"

namespace Core {

class DeviceOperation;

class OperationRegistry {
 public:
  using Operations = List<Common::shared_ptr<DeviceOperation>>;
  using iterator = Operations::const_iterator;

  virtual ~OperationRegistry() = default;
  virtual iterator beginRegisteredOperation() const = 0;
  virtual iterator endRegisteredOperation() const = 0;
};

// The class-wide list of one device class, created empty on first use and
// filled by the modules' registration (OperationRegistration.h).
template <class DeviceClass>
class DeviceOperationRegistry : public OperationRegistry {
 public:
  static Operations& sm_operations() {
    static Operations operations;
    return operations;
  }
  iterator beginRegisteredOperation() const override { return sm_operations().begin(); }
  iterator endRegisteredOperation() const override { return sm_operations().end(); }
};

}  // namespace Core
