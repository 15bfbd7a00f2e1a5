// The operations registered for a device class: one shared instance per
// operation, in registration order. Device classes derive from it; a device
// reaches its class's registry by a dynamic cast.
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

}  // namespace Core
