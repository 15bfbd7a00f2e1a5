// The drives behind a host bus adapter and in the enclosures behind one:
// one Schema::NonVantleArrayPhysicalDrive per drive that answers the
// identity reads sent straight to it (ATA IDENTIFY DEVICE for SATA volumes,
// SCSI inquiries and capacity for SAS drives, NVMe IDENTIFY for NVMe
// volumes). A drive that answers none of them is left out.
#pragma once

#include <string>

#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/DriveDevices.h"

namespace Operations {

class DiscoverNonVantleArrayPhysicalDrive : public Schema::VisitorHostBusAdapter,
                                            public Schema::VisitorStorageEnclosure,
                                            public Core::DeviceOperation {
 public:
  DiscoverNonVantleArrayPhysicalDrive() : Core::DeviceOperation(7) {}
  // Both always succeed.
  Core::OperationReturn visit(Schema::HostBusAdapter& adapter) override;
  Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }

  // The readers: true when the drive answered and is to be added.
  static bool ReadSATADeviceInfo(Common::shared_ptr<Core::Device> drive);
  static bool ReadSASDeviceInfo(Common::shared_ptr<Core::Device> drive, bool nvmeMode, bool skip);
  static bool ReadNVMEDeviceInfo(Common::shared_ptr<Core::Device> adapter, Common::shared_ptr<Core::Device> drive,
                                 const std::string& volumeHandle);

 protected:
  std::string nameImpl() const override { return "OPERATION_DISCOVER_NON_VANTLEARRAY_PHYSICAL_DRIVES"; }
  int eTypeImpl() const override { return DISCOVER; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;

 private:
  // The adapter's volumes, each read by the reader its protocol calls for.
  Core::OperationReturn discover(Core::Device& adapter, const std::string& adapterHandle, bool nvmeAdapter);
  void doPublish(Core::Device& adapter, const std::string& volumeHandle, bool nvmeAdapter,
                 const std::string& adapterHandle);
};

}  // namespace Operations
