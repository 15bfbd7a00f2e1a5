// The back end's record beside a device of a first-family controller: what
// the controller's own interface knows of the device. The device owns it
// (RaidObject::attach) and the back end's operations read it.
#pragma once

#include <cstdint>

#include "velkor/model/Serializable.h"

class Channel;
class PhysicalDevice;
class SESElement;

// The values of the controller's device record that the record keeps and
// writes out.
struct FsaDeviceValues {
  uint32_t stdDevType = 0;
  int32_t devSubType = 0;
  uint64_t numBlocks = 0;
  uint32_t bytesPerBlock = 0;
  uint64_t maxUsableBlocks = 0;
  uint64_t numUsableBlocks = 0;
  uint32_t negotiatedSpeedInMbps = 0;
  int32_t negotiatedBusType = 0;
  int32_t diskCacheSetting = 0;
  uint64_t fingerprint = 0;
  bool removableMedia = false;
  uint32_t failoverSpaceUsage = 0;
  int32_t storageDeviceClass = 0;
  int32_t storageDeviceUsage = 0;
  uint32_t unsupportedDeviceReason = 0;
  uint32_t rawSlotNumber = 0;
  uint32_t enclNvsramIndex = 0;
  int32_t storageDeviceType = 0;
  bool isCandidateSpare = false;
  bool taskInProgress = false;
  bool sharedBus = false;
  bool adapterManaged = false;
};

// The drive's SMART values as the controller reports them.
struct FsaSmartValues {
  uint32_t mrie = 0;
  bool enabled = false;
  bool perf = false;
  bool testError = false;
  bool disableException = false;
  bool logError = false;
  uint32_t errorCount = 0;
  uint32_t intervalTimer = 0;
  uint32_t rCount = 0;
};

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
  const char* serializedName() const override { return "VelkPhysicalDeviceAttach"; }
  // The device record's values, the SMART values when there are any, and
  // where the device is in its enclosure.
  void writeTo(Writer* writer) const override;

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
  FsaDeviceValues values;
  FsaSmartValues smart;

 private:
  VelkPhysicalDeviceAttach(Channel* channel, PhysicalDevice* device)
      : channel_(channel), device_(device) {}

  Channel* channel_ = nullptr;
  PhysicalDevice* device_ = nullptr;
};
