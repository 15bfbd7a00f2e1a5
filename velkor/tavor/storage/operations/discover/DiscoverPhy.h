// The phys of a device behind an array controller (a physical drive, a tape
// drive, a SEP or an expander): one Schema::Phy per phy that IDENTIFY
// PHYSICAL DRIVE reports for the device's BMIC index, with its attachment,
// its link rates and the device attached to it.
#pragma once

#include <cstdint>

#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/DriveDevices.h"
#include "velkor/tavor/storage/schema/ExpanderDevices.h"
#include "velkor/tavor/storage/schema/PhysicalDrive.h"

namespace Operations {

class DiscoverPhy : public Schema::VisitorExpander,
                    public Schema::VisitorPhysicalDrive,
                    public Schema::VisitorSEP,
                    public Schema::VisitorTapeDrive,
                    public Core::DeviceOperation {
 public:
  DiscoverPhy() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Schema::Expander& expander) override;
  Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
  Core::OperationReturn visit(Schema::TapeDrive& tape) override;
  Core::OperationReturn visit(Schema::SEP& sep) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  // Refused, the operation keeps the children it reported before.
  void keepChildrenWhenRefused(Core::Device& device) const override;

  // IDENTIFY PHYSICAL DRIVE for the index through the device's BMIC
  // interface, and a phy child per phy it reports. A failed command keeps
  // the phys found before and reports the failure.
  static Core::OperationReturn discover(Core::Device& device, BMICDevice& bmic, const unsigned short& index);

 protected:
  std::string nameImpl() const override { return "OPERATION_DISCOVER_PHYS"; }
  int eTypeImpl() const override { return DISCOVER; }
  // Unavailable when no array controller is at or above the device.
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
