#include "velkor/tavor/sys/Command.h"

#include <cerrno>

#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/sys/CSMICommandHandler.h"
#include "velkor/tavor/sys/CommandLog.h"
#include "velkor/tavor/sys/SCSICommandHandler.h"
#include "velkor/tavor/sys/TextAndBytes.h"
#include "velkor/tavor/sys/SendIOCTL.h"

namespace Core {
namespace SysMod {

using namespace Interface::SysMod::Command;

namespace {
const char* const kProtocolNames[] = {"CISS", "CISS_PQI", "SIS",     "CSMI",    "CSMI_PQI",
                                      "SCSI", "Unknown",  "ESXnKRAN", "ESXnPQI", "Unknown"};
}  // namespace

const char* protocolName(uint16_t protocol) {
  return protocol < sizeof kProtocolNames / sizeof kProtocolNames[0] ? kProtocolNames[protocol]
                                                                     : "Unknown";
}

bool SendSCSICommandEx(OpenDeviceNode& node, HandleFields& fields, SCSIRequest& request) {
  const bool logging = CheckCommandLogActive();
  if (logging) BeginLogSCSICommand(&request);
  const uint16_t protocol = Conversion::toNumber<uint16_t>(fields[FIELD_PROTOCOL]);
  const std::string address = fields[FIELD_ADDRESS];
  const std::string parent = fields[FIELD_PARENT_ADDRESS];
  const std::string type = fields[FIELD_DEVICE_TYPE];
  Common::DebugLogger::Log(32, "Protocol (%s) Address: %s", protocolName(protocol),
                           address.c_str());
  if (parent != address)
    Common::DebugLogger::Log(32, "Parent Protocol Address: %s", parent.c_str());
  request.commandStatus = 0;
  SCSICommandHandler handler;
  const bool result = handler.SendSCSICommand(
      node, protocol, address, parent, type, request.direction, request.cdb, request.cdbLength,
      request.dataBuffer, request.dataLength, request.timeout, request.senseBuffer,
      request.senseLength, request.scsiStatus, nullptr);
  request.lowLevelStatus = handler.lastError();
  if (logging) EndLogSCSICommand(result, &request);
  return result;
}

bool SendBMICCommandEx(OpenDeviceNode& node, HandleFields& fields, BMICRequest& request) {
  const std::string address = fields[FIELD_ADDRESS];
  const bool logging = CheckCommandLogActive();
  if (logging) BeginLogBMICCommand(&request);
  unsigned char block[10];
  if (!BuildBMICCommandBlock(request, block)) {
    // Only 16 bits of a byte count travel: a longer transfer would move
    // less than the caller's buffer holds.
    Common::DebugLogger::Log(32, "BMIC transfer of %u bytes does not fit the command block",
                             request.dataLength);
    request.lowLevelStatus = EINVAL;
    if (logging) EndLogBMICCommand(false, &request, request.lowLevelStatus);
    return false;
  }
  const uint16_t protocol = Conversion::toNumber<uint16_t>(fields[FIELD_PROTOCOL]);
  SCSICommandHandler handler;
  const bool result = handler.SendSCSICommand(
      node, protocol, address, address, "ARRAY_CONTROLLER", request.direction, block, 10,
      request.dataBuffer, request.dataLength, request.timeout, request.senseBuffer,
      request.senseLength, request.scsiStatus, &request.commandStatus);
  if (protocol != 0) request.commandStatus = 0;
  request.lowLevelStatus = handler.lastError();
  if (logging) EndLogBMICCommand(result, &request, request.lowLevelStatus);
  return result;
}

bool SendCSMICommandEx(OpenDeviceNode& node, HandleFields& fields, CSMIRequest& request) {
  const std::string& address = fields[FIELD_ADDRESS];
  if (address.size() <= 5 || !startsWith(address, "CSMI")) return false;
  const std::string rest = address.substr(5);
  const std::size_t colon = rest.find(':');
  if (colon == std::string::npos) return false;
  CSMIAddress target;
  target.phyIdentifier = Conversion::toNumber<uint8_t>(rest.substr(0, colon));
  hexPairs(rest.substr(colon + 1), target.sasAddress);
  CSMICommandHandler csmi(false);
  return csmi.SendPauseBackgroundActivityCommand(node, target, request.pause);
}

}  // namespace SysMod
}  // namespace Core

namespace Interface {
namespace SysMod {
namespace Command {

bool BuildBMICCommandBlock(const BMICRequest& request, unsigned char (&block)[10]) {
  if (request.blockCount == 0 && request.dataLength > 0xFFFF) return false;
  const uint32_t length = request.blockCount != 0 ? request.blockCount : request.dataLength;
  block[0] = request.direction == TRANSFER_IN ? 0x26 : 0x27;
  block[1] = static_cast<unsigned char>(request.driveNumber);
  block[2] = static_cast<unsigned char>(request.blockNumber >> 24);
  block[3] = static_cast<unsigned char>(request.blockNumber >> 16);
  block[4] = static_cast<unsigned char>(request.blockNumber >> 8);
  block[5] = static_cast<unsigned char>(request.blockNumber);
  block[6] = request.command;
  block[7] = static_cast<unsigned char>(length >> 8);
  block[8] = static_cast<unsigned char>(length);
  block[9] = static_cast<unsigned char>(request.driveNumber >> 8);
  return true;
}

bool SendSCSICommand(const std::string& handle, SCSIRequest& request) {
  Core::SysMod::HandleFields fields;
  Core::SysMod::toPropertyTable(handle, fields);
  Core::SysMod::OpenDeviceNode node(fields, false);
  return Core::SysMod::SendSCSICommandEx(node, fields, request);
}

bool SendBMICCommand(const std::string& handle, BMICRequest& request) {
  Core::SysMod::HandleFields fields;
  Core::SysMod::toPropertyTable(handle, fields);
  Core::SysMod::OpenDeviceNode node(fields, false);
  return Core::SysMod::SendBMICCommandEx(node, fields, request);
}

bool SendControllerResetCommand(const std::string& handle, ControllerResetRequest& request) {
  Core::SysMod::HandleFields fields;
  Core::SysMod::toPropertyTable(handle, fields);
  Core::SysMod::OpenDeviceNode node(fields, false);
  if (!node.isOpen()) return false;
  uint32_t error = 0;
  return Core::SysMod::SendIOCTL(node.fd, Core::SysMod::kControllerReset, &request, error,
                                 Core::SysMod::kIoctlTries);
}

bool SendCSMICommand(const std::string& handle, CSMIRequest& request) {
  Core::SysMod::HandleFields fields;
  Core::SysMod::toPropertyTable(handle, fields);
  Core::SysMod::OpenDeviceNode node(fields, false);
  return Core::SysMod::SendCSMICommandEx(node, fields, request);
}

bool SendRegNewDiskMessage(const std::string& handle) {
  Core::SysMod::HandleFields fields;
  Core::SysMod::toPropertyTable(handle, fields);
  Core::SysMod::OpenDeviceNode node(fields, false);
  const uint16_t protocol = Conversion::toNumber<uint16_t>(fields[Core::SysMod::FIELD_PROTOCOL]);
  if (!node.isOpen() || node.isBsg || protocol > 1) return false;
  uint32_t error = 0;
  return Core::SysMod::SendIOCTL(node.fd, Core::SysMod::kRegisterNewDisks, nullptr, error,
                                 Core::SysMod::kIoctlTries);
}

bool CanSendSMPCommand(const std::string& handle) {
  Core::SysMod::HandleFields fields;
  Core::SysMod::toPropertyTable(handle, fields);
  const uint16_t protocol = Conversion::toNumber<uint16_t>(fields[Core::SysMod::FIELD_PROTOCOL]);
  return fields[Core::SysMod::FIELD_DEVICE_TYPE] == "EXPANDER" &&
         (protocol == 1 || protocol == 2 || protocol == 4 || protocol == 8);
}

}  // namespace Command
}  // namespace SysMod
}  // namespace Interface
