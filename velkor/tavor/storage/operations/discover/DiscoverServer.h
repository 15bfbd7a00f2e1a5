// The machine itself, from its SMBIOS tables: the Schema::Server under the
// root with its BIOS, product and processor-socket attributes, and a
// Schema::Slot under the server per expansion slot. Neither is enabled by
// velkor; a caller enables them by name.
#pragma once

#include <string>

#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/schema/VolumeDevices.h"

namespace Operations {

class DiscoverServer : public Core::DeviceOperation, public Schema::VisitorModRoot {
 public:
  DiscoverServer() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Schema::ModRoot& root) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  // Refused, the operation keeps the server it reported before.
  void keepChildrenWhenRefused(Core::Device& device) const override;

 protected:
  std::string nameImpl() const override { return "OPERATION_DISCOVER_SERVER"; }
  int eTypeImpl() const override { return DISCOVER; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

class DiscoverSlot : public Core::DeviceOperation, public Schema::VisitorServer {
 public:
  DiscoverSlot() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Schema::Server& server) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }

 protected:
  std::string nameImpl() const override { return "OPERATION_DISCOVER_SLOTS"; }
  int eTypeImpl() const override { return DISCOVER; }
};

}  // namespace Operations
