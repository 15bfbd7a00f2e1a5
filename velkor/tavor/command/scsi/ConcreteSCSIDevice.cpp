#include <cstdio>

#include "velkor/tavor/command/cache/CommandCache.h"
#include "velkor/tavor/command/cache/Profiling.h"
#include "velkor/tavor/command/scsi/LogicalIOCommand.h"
#include "velkor/tavor/command/scsi/SCSIDevice.h"
#include "velkor/tavor/command/scsi/ScsiCommand.h"
#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/common/Timer.h"
#include "velkor/tavor/sys/Command.h"

bool ConcreteSCSIDevice::sendSCSICommand(ScsiCommand& command) const {
  Common::Synchronization::Timer timer;
  auto* request = command.Request();
  const bool ok = Interface::CommandMod::ProcessSCSICommand(handle_, *request,
                                                            command.PassThrough(), command.NoCache());
  const bool result = ok && request->scsiStatus == 0;
  if (Interface::CommandMod::profilingEnabled()) {
    char seconds[153];
    std::snprintf(seconds, sizeof seconds, "%f", static_cast<double>(timer.elapsedSeconds()));
    // Access-control commands carry keys in their blocks: only the opcode is logged.
    const unsigned opcode = request->cdb != nullptr && request->cdbLength > 0 ? request->cdb[0] : 0;
    Common::DebugLogger::Log(1, "SCSI Command 0x%02X took %s seconds", opcode, seconds);
  }
  return result;
}

bool ConcreteSCSIDevice::rescanScsiBus() const {
  return Interface::CommandMod::ProcessRegNewDisk(handle_);
}

bool ConcreteSCSIDevice::CanSendSMPCommand() const {
  return Interface::SysMod::Command::CanSendSMPCommand(handle_);
}

bool ConcreteSCSIDevice::sendControllerResetCommand(uint8_t kind) const {
  Interface::SysMod::Command::ControllerResetRequest request{kind};
  return Interface::SysMod::Command::SendControllerResetCommand(handle_, request);
}

bool ConcreteSCSIDevice::sendSMPCommand(SMPCommand& command) const {
  Common::Synchronization::Timer timer;
  const bool result = Interface::CommandMod::ProcessSMPCommand(handle_, *command.Request());
  if (Interface::CommandMod::profilingEnabled()) {
    char seconds[153];
    std::snprintf(seconds, sizeof seconds, "%f", static_cast<double>(timer.elapsedSeconds()));
    Common::DebugLogger::Log(1, "SMP Command 0x%02X took %s seconds", command.Request()->function,
                             seconds);
  }
  return result;
}

bool ConcreteLogicalIODevice::sendLogicalIOCommand(LogicalIOCommand& command) const {
  Common::Synchronization::Timer timer;
  auto* request = command.Request();
  const bool ok = Interface::CommandMod::ProcessLogicalIOCommand(handle_, *request);
  const bool result = ok && request->lowLevelStatus == 0;
  if (Interface::CommandMod::profilingEnabled()) {
    char seconds[153];
    std::snprintf(seconds, sizeof seconds, "%f", static_cast<double>(timer.elapsedSeconds()));
    Common::DebugLogger::Log(1, "Logical IO Command took %s seconds", seconds);
  }
  return result;
}
