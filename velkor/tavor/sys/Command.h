// The requests of the device command layer to the operating system: each
// opens the node the handle names, runs the worker for its transport, closes
// the node and says whether the transport carried the command. The device's
// answer (status, sense, data) stays in the request.
#pragma once

#include <string>

#include "velkor/tavor/sys/BMICRequest.h"
#include "velkor/tavor/sys/DeviceHandle.h"
#include "velkor/tavor/sys/OpenDeviceNode.h"
#include "velkor/tavor/sys/SCSIRequest.h"

namespace Interface {
namespace SysMod {
namespace Command {

bool SendSCSICommand(const std::string& handle, SCSIRequest& request);
bool SendBMICCommand(const std::string& handle, BMICRequest& request);
bool SendControllerResetCommand(const std::string& handle, ControllerResetRequest& request);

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

// The name of a protocol code in logs ("CISS", "CISS_PQI", "SIS"...).
const char* protocolName(uint16_t protocol);

}  // namespace SysMod
}  // namespace Core
