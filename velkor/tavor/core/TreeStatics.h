// The device tree's class-wide objects (inside the library only).
#pragma once

#include "velkor/tavor/common/SharedPtr.h"

namespace Core {

class OperationContext;
class DeviceEventPublisher;

// The context every operation is put back onto after a walk or registration.
extern Common::shared_ptr<OperationContext> DefaultOperationContext;
// Told about every device before its re-enumeration starts.
extern Common::shared_ptr<DeviceEventPublisher> OnBeforeReenumerateEventPublisher;

}  // namespace Core
