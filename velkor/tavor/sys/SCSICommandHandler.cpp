#include "velkor/tavor/sys/SCSICommandHandler.h"
#include "common/ByteView.h"
#include "velkor/tavor/sys/KeyMaterial.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/sys/TextAndBytes.h"
#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/sys/CSMICommandHandler.h"
#include "velkor/tavor/sys/LinuxSis.h"
#include "velkor/tavor/sys/SendIOCTL.h"
#include "velkor/tavor/sys/SgIo.h"

namespace Core {
namespace SysMod {

using namespace Interface::SysMod::Command;

namespace {

constexpr uint32_t kWrappedSspOverhead = 372;  // header, parameters, status and spare
constexpr std::size_t kWrappedSspData = 368;    // offset of the data in the wrapped buffer

// The value of an address: the text from its sixth character on.
std::string addressValue(const std::string& address) {
  return address.size() > 5 ? address.substr(5) : std::string();
}

}  // namespace

void DecodeBTLFromAddress(const std::string& address, uint8_t& bus, uint8_t& target,
                          uint8_t& unit) {
  const std::string rest = addressValue(address);
  const std::size_t first = rest.find(':');
  if (first == std::string::npos) return;
  bus = Conversion::toNumber<uint8_t>(rest.substr(0, first));
  const std::size_t second = rest.find(':', first + 1);
  if (second == std::string::npos) return;
  target = Conversion::toNumber<uint8_t>(rest.substr(first + 1, second - first - 1));
  unit = Conversion::toNumber<uint8_t>(rest.substr(second + 1));
}

DecodedAddress DecodeAddress(const std::string& address) {
  DecodedAddress decoded;
  if (startsWith(address, "CISS")) {
    decoded.ciss = true;
    hexPairs(addressValue(address), decoded.lun);
  } else if (startsWith(address, "BMIC")) {
    decoded.ciss = true;
    const uint16_t n = Conversion::toNumber<uint16_t>(addressValue(address));
    decoded.lun[0] = static_cast<uint8_t>(n);
    decoded.lun[1] = static_cast<uint8_t>(n >> 8);
    decoded.lun[3] = 0x40;
  } else if (startsWith(address, "SCSI")) {
    DecodeBTLFromAddress(address, decoded.bus, decoded.target, decoded.unit);
  } else if (startsWith(address, "CSMI")) {
    const std::string rest = addressValue(address);
    const std::size_t colon = rest.find(':');
    decoded.csmi = colon != std::string::npos && colon > 0;
    if (decoded.csmi) {
      decoded.csmiPhy = Conversion::toNumber<uint8_t>(rest.substr(0, colon));
      hexPairs(rest.substr(colon + 1), decoded.csmiSas);
    }
  }
  return decoded;
}

// A request the transport cannot carry still fails with a non-zero error, so
// that no caller mistakes it for a command the device answered.
bool SCSICommandHandler::refuse(uint32_t error) {
  lastError_ = error;
  return false;
}


// A command for a device behind the controller, on a node that cannot
// address it: BMIC write 0x68 to the controller carrying a wrapped SSP
// buffer with the target's LUN, the command and the data. The buffer holds
// the request and receives the answer, so it always travels both ways.
// The wrapped SSP buffer for a command to a device behind the controller,
// and the BMIC 0x68 write that carries it. False when the buffer's size
// does not fit the 16 bits of the carrier's length.
bool SCSICommandHandler::wrapSsp(const uint8_t* lun, EnTransferType direction, const uint8_t* cdb,
                                 uint32_t cdbLength, const uint8_t* data, uint32_t dataLength,
                                 std::vector<uint8_t>& buffer, uint8_t (&block)[16]) {
  const uint64_t total = uint64_t{dataLength} + kWrappedSspOverhead;
  if (total > 0xFFFF) return false;
  buffer.assign(static_cast<std::size_t>(total), 0);
  put32le(buffer, 0, 28);
  put32le(buffer, 12, 60);
  put32le(buffer, 16, 24);
  put32le(buffer, 24, static_cast<uint32_t>(total - 28));
  std::memcpy(buffer.data() + 40, lun, 8);
  buffer[48] = static_cast<uint8_t>(cdbLength);
  std::memcpy(buffer.data() + 52, cdb, std::min<uint32_t>(cdbLength, 16));
  uint32_t flags = 0;
  switch (direction) {
    case TRANSFER_IN: flags = 1; break;
    case TRANSFER_OUT: flags = 2; break;
    case TRANSFER_IN_OUT: flags = 3; break;
    case TRANSFER_NONE: flags = 4; break;
    default: break;
  }
  put32le(buffer, 68, flags);
  put32le(buffer, 96, dataLength);
  if ((direction == TRANSFER_OUT || direction == TRANSFER_IN_OUT) && dataLength != 0 && data != nullptr)
    std::memcpy(buffer.data() + kWrappedSspData, data, dataLength);
  const uint8_t carrier[16] = {0x27, 0, 0, 0, 0, 0x18, 0x68, static_cast<uint8_t>(total >> 8),
                               static_cast<uint8_t>(total)};
  std::memcpy(block, carrier, sizeof carrier);
  return true;
}

void SCSICommandHandler::unwrapSsp(const std::vector<uint8_t>& buffer, EnTransferType direction,
                                   uint8_t* data, uint32_t dataLength, uint8_t* sense,
                                   uint32_t senseLength, uint8_t& scsiStatus) {
  scsiStatus = buffer[105];
  if ((direction == TRANSFER_IN || direction == TRANSFER_IN_OUT) && dataLength != 0 && data != nullptr)
    std::memcpy(data, buffer.data() + kWrappedSspData, dataLength);
  if (buffer[104] == 2 && sense != nullptr && senseLength != 0) {
    const uint32_t response = static_cast<uint32_t>(buffer[106] << 8 | buffer[107]);
    std::memcpy(sense, buffer.data() + 108, std::min({senseLength, response, 256u}));
  }
}

// The SIS tunnel's trace of the wrapped buffer (level 0x2000).
void SCSICommandHandler::logWrapped(const std::vector<uint8_t>& b, uint32_t dataLength) {
  constexpr int kLevel = 0x2000;
  if (!Common::DebugLogger::QueryIsLoggable()) return;
  auto word = [&](const char* label, std::size_t at) {
    const uint32_t v = common::ByteView(b).u32le(at).value_or(0);
    Common::DebugLogger::Log(kLevel, "   %s: 0x%08X (%d)", label, v, static_cast<int>(v));
  };
  auto spaced = [&](std::size_t at, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
      char pair[4];
      std::snprintf(pair, sizeof pair, i == 0 ? "%02X" : " %02X", b[at + i]);
      text += pair;
    }
    return text;
  };
  Common::DebugLogger::Log(kLevel, "CSMI Header. Length: %d", 28);
  word("HeaderLength", 0);
  Common::DebugLogger::Log(kLevel, "   Signature   : %.8s", reinterpret_cast<const char*>(b.data() + 4));
  word("Timeout     ", 12);
  word("ReturnCode  ", 20);
  word("Length      ", 24);
  Common::DebugLogger::Log(kLevel, "CSMI SSP Passthrough Parameters. Length: %d", 72);
  Common::DebugLogger::Log(kLevel, "   LUN Address : %s", spaced(40, 8).c_str());
  Common::DebugLogger::Log(kLevel, "   CDB Length  : 0x%02X (%d)", b[48], b[48]);
  Common::DebugLogger::Log(kLevel, "   CDB         : %s", spaced(52, std::min<std::size_t>(b[48], 16)).c_str());
  word("Data Length ", 96);
  if (dataLength != 0) {
    Common::DebugLogger::Log(kLevel, "   Data Buffer:");
    LogCommandData(kLevel, b.data() + 52, std::min<uint32_t>(b[48], 16), b.data() + kWrappedSspData,
                   static_cast<int>(dataLength));
  }
  Common::DebugLogger::Log(kLevel, "CSMI SSP Passthrough Status. Length: %d", 268);
  Common::DebugLogger::Log(kLevel, "   ConnectionStatus: 0x%02X (%d)", b[100], b[100]);
  Common::DebugLogger::Log(kLevel, "   SSP Status  : 0x%02X (%d)", b[101], b[101]);
  Common::DebugLogger::Log(kLevel, "   Data Present: 0x%02X (%d)", b[104], b[104]);
  const unsigned response = static_cast<unsigned>(b[106] << 8 | b[107]);
  Common::DebugLogger::Log(kLevel, "   Sense Length: 0x%02X 0x%02X (%d)", b[106], b[107], response);
  if (response != 0)
    Common::DebugLogger::Log(kLevel, "   Sense Data  : %s", spaced(108, std::min(response, 256u)).c_str());
}

// A command for a device behind the controller, on a node that cannot
// address it: BMIC write 0x68 to the controller carrying a wrapped SSP
// buffer with the target's LUN, the command and the data. The buffer holds
// the request and receives the answer, so it always travels both ways.
bool SCSICommandHandler::tunnel(OpenDeviceNode& node, const uint8_t* lun, EnTransferType direction,
                                const uint8_t* cdb, uint32_t cdbLength, uint8_t* data,
                                uint32_t dataLength, uint32_t timeout, uint8_t* sense,
                                uint32_t senseLength, uint8_t& scsiStatus) {
  std::vector<uint8_t> buffer;
  uint8_t block[16];
  if (!wrapSsp(lun, direction, cdb, cdbLength, data, dataLength, buffer, block))
    return refuse(EINVAL);  // the tunnel block carries 16 bits of length
  const uint32_t total = static_cast<uint32_t>(buffer.size());
  Common::DebugLogger::Log(0x40, "CSMI Payload. Total Length: %d, Data Offset: 0x%02X, length: %d",
                           static_cast<int>(total), static_cast<unsigned>(kWrappedSspData),
                           static_cast<int>(dataLength));
  LogCommandData(0x40, cdb, cdbLength, buffer.data(), static_cast<int>(total));
  CSMICommandHandler ciss(false);
  uint8_t carrierSense[32] = {};
  uint8_t carrierStatus = 0;
  uint16_t carrierCommandStatus = 0;
  if (!ciss.SendCISSPassthruCommand(node, lun, TRANSFER_IN_OUT, block, sizeof block, timeout,
                                    buffer.data(), total, carrierSense, sizeof carrierSense,
                                    carrierStatus, carrierCommandStatus))
    return refuse(ciss.lastError());
  // A controller that refused the carrier filled nothing in the buffer.
  if (carrierStatus != 0) return refuse(EIO);
  unwrapSsp(buffer, direction, data, dataLength, sense, senseLength, scsiStatus);
  return true;
}

bool SCSICommandHandler::csmi(OpenDeviceNode& node, uint8_t phy, const uint8_t* sas,
                              EnTransferType direction, uint8_t* cdb, uint32_t cdbLength,
                              uint8_t* data, uint32_t& dataLength, uint8_t* sense,
                              uint32_t senseLength, uint8_t& scsiStatus) {
  CSMIAddress target;
  target.phyIdentifier = phy;
  std::memcpy(target.sasAddress, sas, 8);
  CSMICommandHandler handler(false);
  const bool ok = handler.SendCSMISSPPassthruCommand(node, direction, target, cdb, cdbLength, data,
                                                     dataLength, sense, senseLength, scsiStatus);
  lastError_ = handler.lastError();
  return ok;
}

bool SCSICommandHandler::raw(OpenDeviceNode& node, uint8_t bus, uint8_t target, uint8_t unit,
                             EnTransferType direction, const uint8_t* cdb, uint32_t cdbLength,
                             uint8_t* data, uint32_t dataLength, uint8_t* sense,
                             uint32_t senseLength, uint8_t& scsiStatus) {
  uint32_t transferred = 0, senseCount = 0, error = 0;
  uint8_t srbStatus = 0;
  const bool ok = SendVELKSCSIPassthrough(node, bus, target, unit, cdbLength, cdb, transferred,
                                          data, dataLength, direction, senseCount, sense,
                                          senseLength, scsiStatus, srbStatus, error);
  // Every failed raw request keeps a non-zero error, so that no caller
  // reads it as a command the device answered.
  lastError_ = ok ? 0 : (error != 0 ? error : EIO);
  return ok;
}

// The tunnel as a raw request to the controller's own virtual device: the
// wrapped buffer always travels both ways.
bool SCSICommandHandler::rawTunnel(OpenDeviceNode& node, uint8_t bus, uint8_t target, uint8_t unit,
                                   const uint8_t* lun, EnTransferType direction,
                                   const uint8_t* cdb, uint32_t cdbLength, uint8_t* data,
                                   uint32_t dataLength, uint8_t* sense, uint32_t senseLength,
                                   uint8_t& scsiStatus) {
  std::vector<uint8_t> buffer;
  uint8_t block[16];
  if (!wrapSsp(lun, direction, cdb, cdbLength, data, dataLength, buffer, block))
    return refuse(EINVAL);
  const int total = static_cast<int>(buffer.size());
  Common::DebugLogger::Log(0x2000, "BMIC 0x68 Payload (before ioctl). Total Length: %d", total);
  logWrapped(buffer, dataLength);
  uint8_t carrierSense[32] = {};
  uint8_t carrierStatus = 0;
  uint32_t transferred = 0, senseCount = 0, error = 0;
  uint8_t srbStatus = 0;
  const bool ok = SendVELKSCSIPassthrough(node, bus, target, unit, sizeof block, block,
                                          transferred, buffer.data(),
                                          static_cast<uint32_t>(buffer.size()), TRANSFER_IN_OUT,
                                          senseCount, carrierSense, sizeof carrierSense,
                                          carrierStatus, srbStatus, error);
  Common::DebugLogger::Log(0x2000, "SrbStatus: 0x%02X", srbStatus);
  Common::DebugLogger::Log(0x2000, "BMIC 0x68 Payload (after ioctl). Total Length: %d", total);
  logWrapped(buffer, dataLength);
  if (!ok) return refuse(error != 0 ? error : EIO);
  if (carrierStatus != 0) return refuse(EIO);  // the controller refused the tunnel itself
  unwrapSsp(buffer, direction, data, dataLength, sense, senseLength, scsiStatus);
  return true;
}

bool SCSICommandHandler::SendSMPCommand(
    OpenDeviceNode& node, uint16_t protocol, const std::string& address,
    const std::string& parentAddress, const std::string& deviceType, uint8_t phyIdentifier,
    uint8_t portIdentifier, const uint8_t* sasAddress, uint8_t& frameType, uint8_t& function,
    uint8_t requestByte2, uint8_t requestByte3, const uint8_t* requestBuffer,
    uint32_t requestLength, uint8_t& functionResult, uint8_t& responseByte3,
    uint8_t* responseBuffer, uint32_t responseLength) {
  if (!node.isOpen()) {
    lastError_ = static_cast<uint32_t>(node.lastError);
    return false;
  }
  if (protocol == 4) {
    CSMICommandHandler handler(true);
    uint8_t connection = 0;
    const bool ok = handler.SendCSMISMPPassthruCommand(
        node, TRANSFER_IN_OUT, phyIdentifier, portIdentifier, sasAddress, frameType, function,
        requestBuffer, requestLength, functionResult, responseByte3, responseBuffer,
        responseLength, connection);
    lastError_ = handler.lastError();
    return ok;
  }
  if (protocol != 1 && protocol != 2 && protocol != 8) return refuse(EPROTONOSUPPORT);
  constexpr uint32_t kTotal = 2092;
  std::vector<uint8_t> buffer(kTotal, 0);
  uint8_t* b = buffer.data();
  put32le(buffer, 0, 28);
  put32le(buffer, 12, 60);
  put32le(buffer, 16, 23);
  put32le(buffer, 24, 2064);
  b[28] = phyIdentifier;
  b[29] = portIdentifier;
  if (sasAddress != nullptr) std::memcpy(b + 32, sasAddress, 8);
  put32le(buffer, 40, requestLength);
  b[44] = frameType;
  b[45] = function;
  b[46] = requestByte2;
  b[47] = requestByte3;
  if (requestBuffer != nullptr) std::memcpy(b + 48, requestBuffer, std::min<uint32_t>(requestLength, 1016));
  uint8_t block[16] = {0x27, 0, 0, 0, 0, 0x17, 0x68, static_cast<uint8_t>(kTotal >> 8),
                       static_cast<uint8_t>(kTotal & 0xFF)};
  Common::DebugLogger::Log(0x2000, "CSMI Payload. Total Length: %d", static_cast<int>(kTotal));
  Common::DebugLogger::LogDataBuffer(0x2000, b, static_cast<int>(kTotal));
  bool sent = false;
  if (protocol == 2) {
    uint8_t bus = 0xFF, target = 0xFF, unit = 0xFF;
    DecodeBTLFromAddress(deviceType == "ARRAY_CONTROLLER" ? address : parentAddress, bus, target,
                         unit);
    uint8_t sense[32] = {};
    uint32_t senseLength = sizeof sense;
    uint32_t length = kTotal;
    uint8_t status = 0;
    sent = raw(node, bus, target, unit, TRANSFER_IN_OUT, block, sizeof block, b, length, sense,
               senseLength, status);
    if (sent && status != 0) {
      lastError_ = EIO;
      sent = false;
    }
  } else {
    if (!startsWith(address, "CISS")) return refuse(EINVAL);
    uint32_t length = kTotal;
    uint8_t sense[32] = {};
    uint32_t senseLength = sizeof sense;
    uint8_t status = 0;
    uint16_t commandStatus = 0;
    SCSICommandHandler carrier;
    sent = carrier.SendSCSICommand(node, protocol, address, parentAddress, deviceType,
                                   TRANSFER_IN_OUT, block, sizeof block, b, length, 30, sense,
                                   senseLength, status, &commandStatus);
    lastError_ = carrier.lastError();
    // The firmware that refused the tunnel filled no response.
    if (sent && status != 0) {
      lastError_ = EIO;
      sent = false;
    }
  }
  if (!sent) return false;
  frameType = b[1072];
  function = b[1073];
  functionResult = b[1074];
  responseByte3 = b[1075];
  if (responseBuffer != nullptr)
    std::memcpy(responseBuffer, b + 1076, std::min<uint32_t>(responseLength, 1016));
  return true;
}

bool SCSICommandHandler::SendRegNewDisk(OpenDeviceNode& node, uint16_t protocol) {
  if (!node.isOpen() || node.isBsg || protocol > 1) return false;
  return SendIOCTL(node.fd, kRegisterNewDisks, nullptr, lastError_, kIoctlTries);
}

bool SCSICommandHandler::SendSCSICommand(OpenDeviceNode& node, uint16_t protocol,
                                         const std::string& address,
                                         const std::string& parentAddress,
                                         const std::string& deviceType,
                                         EnTransferType direction, uint8_t* cdb,
                                         uint32_t cdbLength, uint8_t* data,
                                         uint32_t& dataLength, uint32_t timeout, uint8_t* sense,
                                         uint32_t& senseLength, uint8_t& scsiStatus,
                                         uint16_t* commandStatus) {
  if (!node.isOpen()) {
    lastError_ = static_cast<uint32_t>(node.lastError);
    return false;
  }
  DecodedAddress own = DecodeAddress(address);
  if (startsWith(address, "CISS") && deviceType == "EXPANDER") {
    const DecodedAddress parent = DecodeAddress(parentAddress);
    std::copy(parent.lun, parent.lun + 8, own.lun);
  }
  bool behindController = false;
  for (uint8_t byte : own.lun) behindController = behindController || byte != 0;

  switch (protocol) {
    case 0:
    case 1: {
      if (!own.ciss) return refuse(EINVAL);
      if (node.isBsg && behindController)
        return tunnel(node, own.lun, direction, cdb, cdbLength, data, dataLength, timeout, sense,
                      senseLength, scsiStatus);
      CSMICommandHandler ciss(false);
      uint16_t status = 0;
      const bool ok = ciss.SendCISSPassthruCommand(node, own.lun, direction, cdb, cdbLength,
                                                   timeout, data, dataLength, sense,
                                                   senseLength, scsiStatus, status);
      lastError_ = ciss.lastError();
      if (ok && commandStatus != nullptr) *commandStatus = status;
      return ok;
    }
    case 2: {
      uint8_t parentBus = 0xFF, parentTarget = 0xFF, parentUnit = 0xFF;
      if (startsWith(parentAddress, "SCSI"))
        DecodeBTLFromAddress(parentAddress, parentBus, parentTarget, parentUnit);
      if (startsWith(address, "SCSI"))
        return raw(node, own.bus, own.target, own.unit, direction, cdb, cdbLength, data, dataLength,
                   sense, senseLength, scsiStatus);
      if (!own.ciss) return refuse(EINVAL);
      const bool needsTunnel = (own.lun[3] & 0x3F) != 0 || (own.lun[7] & 0x3F) != parentBus ||
                               own.lun[6] != parentTarget;
      if (!needsTunnel)
        return raw(node, parentBus, parentTarget, parentUnit, direction, cdb, cdbLength, data,
                   dataLength, sense, senseLength, scsiStatus);
      return rawTunnel(node, parentBus, parentTarget, parentUnit, own.lun, direction, cdb,
                       cdbLength, data, dataLength, sense, senseLength, scsiStatus);
    }
    case 3:
      if (!own.csmi) {
        Common::DebugLogger::Log(32, "Invalid or empty CSMI address.");
        return refuse(EINVAL);
      }
      return csmi(node, own.csmiPhy, own.csmiSas, direction, cdb, cdbLength, data, dataLength,
                  sense, senseLength, scsiStatus);
    case 4:
      return csmi(node, 0, own.lun, direction, cdb, cdbLength, data, dataLength, sense,
                  senseLength, scsiStatus);
    case 5: {
      const uint32_t ms = static_cast<uint32_t>(uint64_t{timeout} * 1000 + 1);
      const SgIoResult r = SendSgIo(node.fd, node.isBsg, direction, cdb, cdbLength, data,
                                    dataLength, sense, senseLength, ms);
      scsiStatus = r.status;
      if (!r.ok) lastError_ = r.error;
      return r.ok;
    }
    case 9:
      Common::DebugLogger::Log(32,
                               "Invalid device protocol (SPT_NONE) found. Possibly a failed drive.");
      return refuse(EPROTONOSUPPORT);
    default:
      return refuse(EPROTONOSUPPORT);
  }
}

}  // namespace SysMod
}  // namespace Core
