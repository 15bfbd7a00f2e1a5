// The back end's record beside a device of a first-family controller: what
// the controller's own interface knows of the device. The device owns it
// (RaidObject::attach) and the back end's operations read it.
#pragma once

#include <cstdint>

#include "velkor/model/Serializable.h"

class Channel;
class PhysicalDevice;
class SESElement;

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
  // The SES element that stands for the device in an SES enclosure (not
  // owned), or null.
  SESElement* pSesElement = nullptr;
  // What the controller reported of the device: its address, the SAS
  // addresses of its two PHYs (0 when not read), the slot byte it reported
  // and the kind of that slot value.
  uint32_t fsaBus = 0;
  uint32_t fsaTarget = 0;
  uint32_t fsaLun = 0;
  uint64_t sasAddress1 = 0;
  uint64_t sasAddress2 = 0;
  uint8_t reportedSlot = 0;
  uint16_t slotKind = 0;
  bool hasSmartData = false;

 private:
  VelkPhysicalDeviceAttach(Channel* channel, PhysicalDevice* device)
      : channel_(channel), device_(device) {}

  Channel* channel_ = nullptr;
  PhysicalDevice* device_ = nullptr;
};
