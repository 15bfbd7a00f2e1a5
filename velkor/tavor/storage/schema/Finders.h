// The controller a device belongs to, and the logical drives below a device,
// found by the type attribute every device class publishes.
#pragma once

#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Device.h"

// The array controller at or above the device, else the host bus adapter,
// else the failed array controller; null when there is none.
Common::shared_ptr<Core::Device> storageSystemFinder(Common::shared_ptr<Core::Device> device);
// As above without host bus adapters.
Common::shared_ptr<Core::Device> arrayControllerFinder(Common::shared_ptr<Core::Device> device);
// Every logical drive at or below the device, depth first, in child order.
Common::list<Common::shared_ptr<Core::Device>> logicalDriveFinder(
    Common::shared_ptr<Core::Device> device);
// The storage volume at or above the device; null when there is none.
Common::shared_ptr<Core::Device> storageVolumeFinder(Common::shared_ptr<Core::Device> device);
