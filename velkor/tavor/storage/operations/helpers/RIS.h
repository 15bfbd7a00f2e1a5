// The reserved information sector (RIS) that a controller keeps on each
// drive it configures: located through the drive's IDENTIFY PHYSICAL DRIVE
// data, read from the drive with SCSI READs, checked by signature, version
// and CRC, and asked about the controller that wrote it and this drive's
// place then. Every field read is bounded by the bytes read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Device.h"

namespace Schema {
class PhysicalDrive;
}

class RIS {
 public:
  // The largest RIS read, in bytes: a drive that reports more is not read.
  static constexpr uint64_t kMaxBytes = 1u << 20;

  explicit RIS(Schema::PhysicalDrive* drive);
  explicit RIS(Common::shared_ptr<Core::Device> device);

  // False when the read was skipped (no RIS kept on this drive, or a
  // location that cannot be read) or a READ failed.
  bool ReadRIS();
  static uint64_t getDataLocation(const std::vector<uint8_t>& driveStatus);
  static uint32_t getDataSize(const std::vector<uint8_t>& driveStatus);

  bool IsValidRIS() const;
  std::string GetCtrlSerialNumber() const;
  std::string GetDeviceID() const;
  int GetBoxIndex() const;
  int GetBayInBox() const;
  int GetDriveIndex() const { return mDriveIndex; }

 private:
  void Initialize();
  // The drive table entry of this drive, null when the RIS does not hold it.
  const uint8_t* tableEntry() const;

  uint8_t mDriveIndex = 255;
  Common::shared_ptr<Core::Device> mDevice;
  Schema::PhysicalDrive* mPhysicalDrive = nullptr;
  Common::shared_ptr<Core::Device> mStorageSystem;
  std::vector<uint8_t> mDriveStatus = std::vector<uint8_t>(3072, 0);
  bool mRead = false;
  std::vector<uint8_t> mRISData;
};
