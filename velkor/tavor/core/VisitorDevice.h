// Visitors of devices: visiting hands the visitor to the device, whose class
// calls back the visit for itself.
#pragma once

#include "velkor/tavor/core/OperationReturn.h"

namespace Core {

class Device;

class VisitorDevice {
 public:
  virtual ~VisitorDevice() = default;
  // The device's own dispatch (its performImpl).
  virtual OperationReturn visit(Device& device);
};

}  // namespace Core
