// A caller's own BMIC read, sent through a device that accepts BMIC
// commands; the answer stays in the caller's command object. The argument
// ATTR_NAME_BMIC_COMMAND holds a BmicCommand* that the caller keeps alive
// for the run. Only reads are sent: a command that would write to the
// controller, or move more than 64 KiB, is refused. Performed by name.
#pragma once

#include <string>

#include "velkor/tavor/core/DeviceOperation.h"

namespace Operations {

class ReadBMICCommand : public Core::DeviceOperation {
 public:
  ReadBMICCommand() : Core::DeviceOperation(0) {}

  Core::OperationReturn visit(Core::Device& device) override;

 protected:
  std::string nameImpl() const override { return "OPERATION_READ_BMIC_COMMAND"; }
  int eTypeImpl() const override { return WRITE; }
  // Refused while the controller above runs an online firmware activation,
  // and on a device that does not accept BMIC commands.
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
