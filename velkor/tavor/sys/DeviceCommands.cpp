// The workers for requests that do not travel as a caller-built SCSI
// command (ATA, NVMe, logical-drive I/O) and for SMP frames, with their
// public entries: each opens the handle's node for one request.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/sys/ATACommandHandler.h"
#include "velkor/tavor/sys/Command.h"
#include "velkor/tavor/sys/LogicalIOCommandHandler.h"
#include "velkor/tavor/sys/NVMECommandHandler.h"
#include "velkor/tavor/sys/SCSICommandHandler.h"
#include "velkor/tavor/sys/TextAndBytes.h"

namespace Core {
namespace SysMod {

using namespace Interface::SysMod::Command;

namespace {
uint16_t protocolOf(const HandleFields& fields) {
  return Conversion::toNumber<uint16_t>(fields[FIELD_PROTOCOL]);
}
}  // namespace

bool SendSMPCommandEx(OpenDeviceNode& node, HandleFields& fields, SMPRequest& r) {
  SCSICommandHandler handler;
  const bool result = handler.SendSMPCommand(
      node, protocolOf(fields), fields[FIELD_ADDRESS], fields[FIELD_PARENT_ADDRESS],
      fields[FIELD_DEVICE_TYPE], r.phyIdentifier, r.portIdentifier, r.sasAddress, r.frameType,
      r.function, r.requestByte2, r.requestByte3, r.requestBuffer, r.requestLength,
      r.functionResult, r.responseByte3, r.responseBuffer, r.responseLength);
  // A node that opened leaves the transport's own error, so that a failed
  // frame never reads as success.
  r.lowLevelStatus = node.isOpen() ? (result ? 0 : handler.lastError()) : static_cast<uint32_t>(node.lastError);
  if (!result && r.lowLevelStatus == 0) r.lowLevelStatus = EIO;
  return result;
}

bool SendATACommandEx(OpenDeviceNode& node, HandleFields& fields, ATARequest& r) {
  const std::string address = fields[FIELD_ADDRESS];
  const std::string parent = fields[FIELD_PARENT_ADDRESS];
  const std::string type = fields[FIELD_DEVICE_TYPE];
  uint8_t block[16];
  ATACommandHandler::BuildCommandBlock(r, block);
  if (!address.empty()) {
    if (!startsWith(address, "CISS") && !startsWith(address, "CSMI")) {
      r.lowLevelStatus = EINVAL;
      return false;
    }
    uint8_t sense[64] = {};
    SCSIRequest scsi{};
    scsi.direction = r.direction;
    scsi.timeout = r.timeout;
    scsi.cdb = block;
    scsi.cdbLength = 16;
    scsi.dataBuffer = r.dataBuffer;
    scsi.dataLength = r.dataLength;
    scsi.senseBuffer = sense;
    scsi.senseLength = sizeof sense;
    const bool sent = SendSCSICommandEx(node, fields, scsi);
    r.scsiStatus = scsi.scsiStatus;
    r.lowLevelStatus = scsi.lowLevelStatus;
    if (r.senseBuffer != nullptr && r.senseLength != 0)
      std::memcpy(r.senseBuffer, sense, std::min<uint32_t>(r.senseLength, sizeof sense));
    ATACommandHandler::ReadReturnedRegisters(sense, r.registers);
    // The registers come back only with CHECK CONDITION: GOOD means they are missing.
    const bool result = sent && scsi.scsiStatus != 0 && ATACommandHandler::CheckSenseData(sense, sizeof sense);
    if (!result && r.lowLevelStatus == 0) r.lowLevelStatus = EIO;
    return result;
  }
  const std::string& bus = fields[FIELD_BUS_TYPE];
  if (bus == "SCSI" || bus == "SCSIPT") {
    SCSICommandHandler handler;
    uint32_t length = r.dataLength;
    uint8_t sense[64] = {};
    uint32_t senseLength = sizeof sense;
    const bool sent = handler.SendSCSICommand(node, 5, address, parent, type, r.direction, block, 16,
                                              r.dataBuffer, length, r.timeout, sense, senseLength,
                                              r.scsiStatus, nullptr);
    r.lowLevelStatus = handler.lastError();
    if (r.senseBuffer != nullptr && r.senseLength != 0)
      std::memcpy(r.senseBuffer, sense, std::min<uint32_t>(r.senseLength, sizeof sense));
    ATACommandHandler::ReadReturnedRegisters(sense, r.registers);
    // As through a controller: the block asks for CHECK CONDITION, so a
    // device that refused the command (or answered GOOD without the
    // registers) did not run it.
    const bool result = sent && r.scsiStatus != 0 && ATACommandHandler::CheckSenseData(sense, sizeof sense);
    if (!result && r.lowLevelStatus == 0) r.lowLevelStatus = EIO;
    return result;
  }
  ATACommandHandler handler;
  const bool result = handler.SendATACommand(node, r);
  r.scsiStatus = 0;
  r.lowLevelStatus = handler.lastError();
  return result;
}

bool SendNVMECommandEx(OpenDeviceNode& node, HandleFields& fields, NVMERequest& r) {
  NVMECommandHandler handler;
  const bool result = handler.SendNVMECommand(node, r.commandDwords, r.completionStatus);
  r.lowLevelStatus = handler.lastError();
  if (!result) {
    Common::DebugLogger::Log(
        0x100,
        "SendNVMECommandEx failed for SPID_Driver_ID \"%s\" version \"%s\", device file \"%s\", slot \"%s\"",
        fields[FIELD_DRIVER].c_str(), fields[FIELD_DRIVER_VERSION].c_str(), fields[FIELD_NODE].c_str(),
        fields[FIELD_SLOT].c_str());
  }
  return result;
}

bool SendLogicalIOCommandEx(OpenDeviceNode& node, HandleFields& fields, LogicalIORequest& r) {
  LogicalIOCommandHandler handler;
  const bool result = handler.SendLogicalIOCommand(
      node, protocolOf(fields), fields[FIELD_ADDRESS], fields[FIELD_PARENT_ADDRESS], r.direction,
      r.lba, r.dataBuffer, r.dataLength, r.blockSize);
  r.lowLevelStatus = handler.lastError();
  return result;
}

}  // namespace SysMod
}  // namespace Core

namespace Interface {
namespace SysMod {
namespace Command {

namespace {
template <class Request, bool (*Worker)(Core::SysMod::OpenDeviceNode&, Core::SysMod::HandleFields&,
                                        Request&)>
bool send(const std::string& handle, Request& request) {
  Core::SysMod::HandleFields fields;
  Core::SysMod::toPropertyTable(handle, fields);
  Core::SysMod::OpenDeviceNode node(fields, false);
  return Worker(node, fields, request);
}
}  // namespace

bool SendSMPCommand(const std::string& handle, SMPRequest& r) {
  return send<SMPRequest, Core::SysMod::SendSMPCommandEx>(handle, r);
}
bool SendATACommand(const std::string& handle, ATARequest& r) {
  return send<ATARequest, Core::SysMod::SendATACommandEx>(handle, r);
}
bool SendNVMECommand(const std::string& handle, NVMERequest& r) {
  return send<NVMERequest, Core::SysMod::SendNVMECommandEx>(handle, r);
}
bool SendLogicalIOCommand(const std::string& handle, LogicalIORequest& r) {
  return send<LogicalIORequest, Core::SysMod::SendLogicalIOCommandEx>(handle, r);
}

}  // namespace Command
}  // namespace SysMod
}  // namespace Interface
