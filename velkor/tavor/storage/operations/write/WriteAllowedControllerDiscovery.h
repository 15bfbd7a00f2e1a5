// The root's write operation that sets the process's controller mask: a mask
// type and the controller names it lists. The names, families and OEM ids
// of second-line controllers and the admission checks of the adapter
// discovery live in the identity library (command/identify); the static
// members below hand them on, so that callers in the storage module find
// them with the operation.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/core/CapabilityPublisher.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/core/ModRoot.h"

namespace Operations {

class WriteAllowedControllerDiscovery : public Schema::VisitorModRoot,
                                        public Core::DeviceOperation,
                                        public Core::CapabilityPublisher {
 public:
  WriteAllowedControllerDiscovery() : Core::DeviceOperation(7) {}

  // Reads ATTR_NAME_MASK_TYPE (the first one) and every
  // ATTR_NAME_CONTROLLER_NAME given with the set action, and replaces the
  // whole mask. A missing or unknown mask type fails and keeps the mask in
  // force.
  Core::OperationReturn visit(Schema::ModRoot& root) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  // The mask type (disabled is the default) and every known controller name,
  // the listed ones marked current when only the identifier map knows them.
  Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

  static std::string controllerIDTostring(const std::string& subsystem, const std::string& pci);
  static std::string controllerNameToFamilyString(const std::string& name);
  static std::string controllerNameToOEMIDString(const std::string& name);
  static bool searchStaticTableForName(const std::string& subsystem, const std::string& pci, std::string& name);
  static bool searchStaticTableForFamily(const std::string& name, std::string& family);
  static bool isControllerEnabled(const std::string& name);
  static bool isControllerNodeDisallowedBSG(const std::string& name, const std::string& node);
  static bool isControllerDriverMismatch(const std::string& name, const uint32_t& adapterType);

 protected:
  std::string nameImpl() const override { return "OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY"; }
  int eTypeImpl() const override { return WRITE; }
};

}  // namespace Operations
