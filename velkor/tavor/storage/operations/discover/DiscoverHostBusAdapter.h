// The root's second discover operation: one Schema::HostBusAdapter per
// adapter that is not an array controller (CSMI adapters, NVMe devices,
// other SCSI hosts), with its identity and PCI location read from the
// adapter's device handle. An adapter whose handle carries no PCI location
// stays out of the tree.
#pragma once

#include <string>

#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/core/ModRoot.h"

namespace Operations {

class DiscoverHostBusAdapter : public Core::DeviceOperation, public Schema::VisitorModRoot {
 public:
  DiscoverHostBusAdapter() : Core::DeviceOperation(7) {}

  // Always succeeds.
  Core::OperationReturn visit(Schema::ModRoot& root) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }

  // Publishes the adapter's attributes from its handle; true when the handle
  // carries a PCI location (field 15 of exactly 10 characters).
  static bool SetHBAProperties(Core::Device* adapter, const std::string& handle);
  // ATTR_NAME_HBA_NAME of a known model; nothing for another.
  static void PublishHBAName(Core::Device& adapter);

 protected:
  std::string nameImpl() const override { return "OPERATION_DISCOVER_HOST_BUS_ADAPTERS"; }
  int eTypeImpl() const override { return DISCOVER; }
};

// The model name of the adapter's ATTR_NAME_SUBSYSTEM_ID, or "Host Bus Adapter".
std::string HBAMarketingNameFor(const Core::Device& adapter);

}  // namespace Operations
