// Runs one device command on a target and folds a failure into the result of
// the operation being performed: the transport's error number, or the
// command and SCSI statuses with the sense, then the status text.
#pragma once

#include <cstdio>
#include <string>
#include <type_traits>

#include "velkor/tavor/command/nvme/NVMECommand.h"
#include "velkor/tavor/command/scsi/SCSIStatus.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/core/OperationReturn.h"

namespace DeviceCommandReturn {

void publish(Core::OperationReturn& result, const char* name, const std::string& value);
// Publishes the failure of a finished command; true when its status text
// still reads success.
bool publishFailure(const SCSIStatus& status, Core::OperationReturn& result);

// True when the command ran and succeeded. A result that already reads
// failure is left as it is and nothing is sent: the answer is then false,
// since the command did not run.
template <class Command, class Target>
  requires std::is_base_of_v<SCSIStatus, Command>
bool executeCommand(Command& command, Target& target, Core::OperationReturn& result) {
  namespace R = Interface::TAVORMod::OperationReturn;
  if (result.getValueFor(R::ATTR_NAME_STATUS) != R::ATTR_VALUE_STATUS_SUCCESS) return false;
  if (command(target)) return true;
  return publishFailure(command, result);
}

// NVMe commands publish their completion status in place of the SCSI fields.
bool publishFailure(const NVMECommand& status, Core::OperationReturn& result);

template <class Command, class Target>
  requires std::is_base_of_v<NVMECommand, Command>
bool executeCommand(Command& command, Target& target, Core::OperationReturn& result) {
  namespace R = Interface::TAVORMod::OperationReturn;
  if (result.getValueFor(R::ATTR_NAME_STATUS) != R::ATTR_VALUE_STATUS_SUCCESS) return false;
  if (command(target)) return true;
  return publishFailure(command, result);
}

}  // namespace DeviceCommandReturn

namespace DeviceCommandReturn {

// A missing or unusable argument: the result's status becomes `status` and
// its argument name `argument` (each left alone when its text is empty).
void ArgumentProblem(const char* status, const char* argument, Core::OperationReturn& result);

}  // namespace DeviceCommandReturn
