#include "velkor/backend/VelkPhysicalDeviceAttach.h"

#include <cstring>
#include <memory>

#include "velkor/model/PhysicalDevice.h"

VelkPhysicalDeviceAttach& VelkPhysicalDeviceAttach::attachTo(Channel* channel,
                                                             PhysicalDevice& device) {
  std::unique_ptr<VelkPhysicalDeviceAttach> record(new VelkPhysicalDeviceAttach(channel, &device));
  VelkPhysicalDeviceAttach& held = *record;
  device.attach(record.release());
  return held;
}

bool VelkPhysicalDeviceAttach::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "VelkPhysicalDeviceAttach") == 0) return true;
  return Serializable::isInstanceOf(className);
}
