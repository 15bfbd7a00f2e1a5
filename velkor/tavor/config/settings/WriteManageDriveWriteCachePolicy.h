// The write operation that sets the controller's drive write-cache policy
// for configured, unconfigured and HBA drives: one 2-bit field per state in
// each of the six per-drive-type bytes of the parameter block (0x64, then
// 0x63).
#pragma once

#include "velkor/tavor/core/CapabilityPublisher.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/ArrayController.h"

namespace Operations {

class WriteManageDriveWriteCachePolicy : public Schema::VisitorArrayController,
                                         public Core::DeviceOperation,
                                         public Core::CapabilityPublisher {
 public:
  WriteManageDriveWriteCachePolicy() : Core::DeviceOperation(7) {}

  Core::OperationReturn visit(Schema::ArrayController& controller) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
  static void publishConfigStatesAction(Common::shared_ptr<Core::Capability> cls, const std::string& current);

 protected:
  std::string nameImpl() const override { return "OPERATION_WRITE_MANAGE_DRIVE_WRITE_CACHE_POLICY"; }
  int eTypeImpl() const override { return WRITE; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
