// The back end's hard drive. A drive of a second-line controller keeps its
// device in the device-management library, which the firmware download,
// the re-query and the readable attributes use; a first-family drive has
// none.
#pragma once

#include <cstdint>

#include "velkor/model/HardDrive.h"
#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Device.h"

class VelkHardDrive : public HardDrive {
 public:
  using HardDrive::HardDrive;
  // A drive of a first-family controller: device id and size in blocks;
  // its attachment record fills the rest.
  VelkHardDrive(Adapter* adapter, Channel* channel, unsigned long id, unsigned long long size,
                EnumPhysicalDeviceState state = PHYSICAL_DEVICE_READY);

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "VelkHardDrive"; }
  // The drive's values, then the back end's: SCSI address, cluster and
  // diskset, task, spare, power-management and feature flags, connector and
  // block size.
  void writeTo(Writer* writer) const override;
  // The saved-configuration form; the first family's drives add their
  // capacity, spare, power-management and feature flags.
  void writeToXML(Writer* writer) const override;
  Common::shared_ptr<Core::Device> getLibraryDevice() const override { return libraryDevice; }
  // The SMART error count the controller reported for the drive (0 when it
  // reported no SMART data).
  uint64_t getPfaWarn() override;
  void setLibraryDevice(const Common::shared_ptr<Core::Device>& device) { libraryDevice = device; }

  uint64_t getScsiID() const { return scsiID_; }
  uint64_t getScsiLUN() const { return scsiLUN_; }
  uint64_t getScsiDeviceType() const { return scsiDeviceType_; }
  void setScsiAddress(uint64_t id, uint64_t lun, uint64_t deviceType) {
    scsiID_ = id;
    scsiLUN_ = lun;
    scsiDeviceType_ = deviceType;
  }

 private:
  Common::shared_ptr<Core::Device> libraryDevice;
  uint64_t scsiID_ = 0;
  uint64_t scsiLUN_ = 0;
  uint64_t scsiDeviceType_ = 0;
};

class Addr;

// Adds a placeholder for a drive the controller no longer sees: a failed
// drive named "*MISSING*" with size 0 at the address's channel and device,
// on a channel created when the controller has none of that number (channel
// 0xFFFFFFFF stands for channel 0). The address is left naming the channel.
// Returns the drive, or null when it could not be made.
VelkHardDrive* addDeadHardDrive(Adapter* adapter, Addr& address, bool deadMetaData);
