// Controller detector data providers: the identity of a controller read from
// its own controller-information record (the presence test of discovery), and
// the PCI location of a controller.
#pragma once

#include <cstdint>
#include <vector>

#include "common/ByteView.h"
#include "tolmar/controllers/Controller.h"

namespace tolmar {

class ControllerId;

class CddpData {
 public:
  CddpData(uint16_t deviceId, uint16_t subDeviceId, uint16_t vendorId, uint16_t subVendorId)
      : deviceId_(deviceId),
        subDeviceId_(subDeviceId),
        vendorId_(vendorId),
        subVendorId_(subVendorId) {}
  virtual ~CddpData() = default;
  uint16_t getDeviceId() const { return deviceId_; }
  uint16_t getSubDeviceId() const { return subDeviceId_; }
  uint16_t getVendorId() const { return vendorId_; }
  uint16_t getSubVendorId() const { return subVendorId_; }
  // From the first four fields of a controller-information record.
  static CddpData* fromInfoRecord(common::ByteView info);

 private:
  uint16_t deviceId_, subDeviceId_, vendorId_, subVendorId_;
};

class ControllerDetectorDataProvider {
 public:
  virtual ~ControllerDetectorDataProvider() = default;
  // A new CddpData owned by the caller, or nullptr.
  virtual CddpData* getCddpData(ControllerId* id) = 0;
  // Fills the PCI location fields of a 112-byte PCI information record.
  virtual int32_t getPciLocation(ControllerId* id, uint8_t (&record)[kPciInfoSize]) = 0;
};

class LinuxCddp : public ControllerDetectorDataProvider {
 public:
  static LinuxCddp* getInstance();
  CddpData* getCddpData(ControllerId* id) override;
  // The same, handing over the controller information record it read.
  CddpData* getCddpData(ControllerId* id, std::vector<uint8_t>* record);
  int32_t getPciLocation(ControllerId* id, uint8_t (&record)[kPciInfoSize]) override;
};

class DvItCddp : public ControllerDetectorDataProvider {
 public:
  static DvItCddp* getInstance();
  CddpData* getCddpData(ControllerId* id) override;
  // Fills the location from the id the library discovery recorded.
  int32_t getPciLocation(ControllerId* id, uint8_t (&record)[kPciInfoSize]) override;
};

// The last status of a command sent to the RAID driver.
class MarquelError {
 public:
  virtual ~MarquelError() = default;
  static void setLastError(int32_t status);
  static int32_t takeLastError();
};

}  // namespace tolmar
