// Brings the tree below an array controller up to date after its
// configuration changed: all of it, only the logical side (the controller's
// own data, its arrays and logical drives) or only the physical side (the
// controller's own data and its storage enclosures).
#pragma once

#include <string>

#include "velkor/tavor/core/CapabilityPublisher.h"
#include "velkor/tavor/core/Device.h"
#include "velkor/tavor/core/DeviceOperation.h"

namespace Operations {

// Steers a re-enumeration of the logical side: the controller, its arrays
// and logical drives are re-enumerated; every other child of the
// controller has its reads run again, nothing discovered below it.
class LogicalReenumeratePredicate : public Core::Device::ReenumeratePredicate {
 public:
  bool canPerformDiscoverFor(Common::shared_ptr<Core::Device> device, const std::string& operation) const override;
  bool canReenumerateChildrenFor(Common::shared_ptr<Core::Device> device, bool flag) const override;
  // Every device the run reaches offers its write operations again: the run
  // took them off each device it visited, so a device left out here would
  // lose them (blink, erase, flash of a drive) without a reason.
  bool canRegisterWriteOperationsFor(Common::shared_ptr<Core::Device> device,
                                     const std::string& operation) const override;
  bool canRemoveStaleChildrenFor(Common::shared_ptr<Core::Device> device) const override;
};

// True when every result of the list is a success (an empty list is).
bool isListOK(const Core::ResultList& results);

class WriteStorageReenumerate : public Core::DeviceOperation, public Core::CapabilityPublisher {
 public:
  WriteStorageReenumerate() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Core::Device& device) override;
  Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
  // Runs the device's discover operation of the type (when it offers it),
  // then re-enumerates every device of that type in its subtree. False
  // when the discover or one of the re-enumerations failed.
  bool rebuild(Common::shared_ptr<Core::Device> device, const std::string& type, const std::string& discover);

 protected:
  std::string nameImpl() const override { return "OPERATION_WRITE_REENUMERATE"; }
  int eTypeImpl() const override { return WRITE; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
