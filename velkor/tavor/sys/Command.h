// The requests of the device command layer to the operating system: each
// opens the node the handle names, runs the worker for its transport, closes
// the node and says whether the transport carried the command. The device's
// answer (status, sense, data) stays in the request.
#pragma once

#include <string>

#include "velkor/tavor/sys/BMICRequest.h"
#include "velkor/tavor/sys/DeviceHandle.h"
#include "velkor/tavor/sys/OpenDeviceNode.h"
#include "velkor/tavor/sys/Requests.h"
#include "velkor/tavor/sys/SCSIRequest.h"

namespace Interface {
namespace SysMod {
namespace Command {

bool SendSCSICommand(const std::string& handle, SCSIRequest& request);
bool SendBMICCommand(const std::string& handle, BMICRequest& request);
bool SendSMPCommand(const std::string& handle, SMPRequest& request);
bool SendATACommand(const std::string& handle, ATARequest& request);
bool SendNVMECommand(const std::string& handle, NVMERequest& request);
bool SendLogicalIOCommand(const std::string& handle, LogicalIORequest& request);
bool SendControllerResetCommand(const std::string& handle, ControllerResetRequest& request);
// Pauses or resumes the background activity of the controller of a "CSMI:"
// addressed device; the driver's return code is not examined.
bool SendCSMICommand(const std::string& handle, CSMIRequest& request);
// Asks the legacy array driver to register new disks (sg nodes, protocols 0 and 1).
bool SendRegNewDiskMessage(const std::string& handle);
// True for an expander reached by protocol 1, 2, 4 or 8.
bool CanSendSMPCommand(const std::string& handle);

// The 10-byte BMIC command block of a request; false (nothing written) when
// the transfer length does not fit its 16 bits.
bool BuildBMICCommandBlock(const BMICRequest& request, unsigned char (&block)[10]);

}  // namespace Command
}  // namespace SysMod
}  // namespace Interface

namespace Core {
namespace SysMod {

bool SendSCSICommandEx(OpenDeviceNode& node, HandleFields& fields,
                       Interface::SysMod::Command::SCSIRequest& request);
bool SendBMICCommandEx(OpenDeviceNode& node, HandleFields& fields,
                       Interface::SysMod::Command::BMICRequest& request);
bool SendCSMICommandEx(OpenDeviceNode& node, HandleFields& fields,
                       Interface::SysMod::Command::CSMIRequest& request);
bool SendSMPCommandEx(OpenDeviceNode& node, HandleFields& fields,
                      Interface::SysMod::Command::SMPRequest& request);
bool SendATACommandEx(OpenDeviceNode& node, HandleFields& fields,
                      Interface::SysMod::Command::ATARequest& request);
bool SendNVMECommandEx(OpenDeviceNode& node, HandleFields& fields,
                       Interface::SysMod::Command::NVMERequest& request);
bool SendLogicalIOCommandEx(OpenDeviceNode& node, HandleFields& fields,
                            Interface::SysMod::Command::LogicalIORequest& request);

// The name of a protocol code in logs ("CISS", "CISS_PQI", "SIS"...).
const char* protocolName(uint16_t protocol);

}  // namespace SysMod
}  // namespace Core
