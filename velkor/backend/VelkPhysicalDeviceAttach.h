// The back end's record beside a device of a first-family controller: what
// the controller's own interface knows of the device. The device owns it
// (RaidObject::attach) and the back end's operations read it.
#pragma once

#include <cstdint>

#include "velkor/model/Serializable.h"

class Channel;
class PhysicalDevice;

class VelkPhysicalDeviceAttach : public Serializable {
 public:
  static constexpr uint64_t kNone = 0x7FFFFFFF;

  // Makes the record of device on channel and hands it to the device, which
  // frees any record it held before.
  static VelkPhysicalDeviceAttach& attachTo(Channel* channel, PhysicalDevice& device);
  VelkPhysicalDeviceAttach(const VelkPhysicalDeviceAttach&) = delete;
  VelkPhysicalDeviceAttach& operator=(const VelkPhysicalDeviceAttach&) = delete;

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "VelkPhysicalDeviceAttach"; }

  Channel* getChannel() const { return channel_; }
  PhysicalDevice* getDevice() const { return device_; }

  // The controller's number of the enclosure the device is in (or, for an
  // enclosure, its own), and the device's slot in it; kNone until discovery
  // matches them.
  uint64_t fsaEnclosureId = kNone;
  uint64_t fsaSafteSlotNum = kNone;
  uint64_t fsaSlotNum = kNone;

 private:
  VelkPhysicalDeviceAttach(Channel* channel, PhysicalDevice* device)
      : channel_(channel), device_(device) {}

  Channel* channel_ = nullptr;
  PhysicalDevice* device_ = nullptr;
};
