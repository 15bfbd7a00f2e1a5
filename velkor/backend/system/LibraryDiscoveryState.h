// What a system keeps of the second line's discovery: the library's root
// device, the root below which its controllers were found (handed on to the
// next system of the same library), and the controller devices in number
// order.
#pragma once

#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Device.h"

struct LibraryDiscoveryState {
  Common::shared_ptr<Core::Device> pRoot;
  Common::shared_ptr<Core::Device> pDiscoveryRoot;
  Core::DeviceList controllerDevices;
};
