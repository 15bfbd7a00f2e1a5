// The root's discover operation: one controller device per second-line
// adapter that the OS access layer reports and the discovery mask admits,
// an array controller when it answers IDENTIFY CONTROLLER, a failed
// controller when the layer reports it failed or it does not answer. The
// adapters are handled (and join the root) in the order of their location
// texts.
#pragma once

#include <string>

#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/sys/DeviceHandle.h"

namespace Operations {

class DiscoverArrayController : public Core::DeviceOperation, public Schema::VisitorModRoot {
 public:
  DiscoverArrayController() : Core::DeviceOperation(7) {}

  // Always succeeds: a failure of one adapter gives it a failed controller
  // or no device, and never stops the next.
  Core::OperationReturn visit(Schema::ModRoot& root) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }

 protected:
  std::string nameImpl() const override { return "OPERATION_DISCOVER_ARRAY_CONTROLLERS"; }
  int eTypeImpl() const override { return DISCOVER; }
};

// The order of the adapter list: the location text (field 5 of the handle,
// "UNKNOWN" read as "S:0") of a before b's, compared byte-wise as text.
bool slotSortPredicate(std::string a, std::string b);

// The controller's identity in the tree: the CRC-32 (decimal) of a
// zero-filled 256-byte buffer holding "<location>:<PCI address>:<base
// identifier>", taken over all 256 bytes.
std::string uniqueIdentifier(const Core::SysMod::HandleFields& fields);

// The ATTR_NAME_STATUS value of a failed adapter's status word (empty for
// none), and the lockup code a "FAILED:<hex>" word carries (false when it
// carries none or its text is not a hexadecimal number).
std::string failedControllerStatus(const std::string& word);
bool failedControllerLockupCode(const std::string& word, unsigned& code);

}  // namespace Operations
