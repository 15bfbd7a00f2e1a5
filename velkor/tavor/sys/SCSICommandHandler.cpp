#include "velkor/tavor/sys/SCSICommandHandler.h"

#include <cerrno>

#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/sys/TextAndBytes.h"
#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/sys/CSMICommandHandler.h"
#include "velkor/tavor/sys/SgIo.h"

namespace Core {
namespace SysMod {

using namespace Interface::SysMod::Command;

namespace {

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
  }
  return decoded;
}

// A request the transport cannot carry still fails with a non-zero error, so
// that no caller mistakes it for a command the device answered.
bool SCSICommandHandler::refuse(uint32_t error) {
  lastError_ = error;
  return false;
}

bool SCSICommandHandler::notBuilt(const char* what) {
  Common::DebugLogger::Log(32, "%s is not built", what);
  lastError_ = ENOSYS;
  return false;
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
      if (node.isBsg && behindController) return notBuilt("The BMIC 0x68 tunnel on bsg nodes");
      CSMICommandHandler ciss(false);
      uint16_t status = 0;
      const bool ok = ciss.SendCISSPassthruCommand(node, own.lun, direction, cdb, cdbLength,
                                                   timeout, data, dataLength, sense,
                                                   senseLength, scsiStatus, status);
      lastError_ = ciss.lastError();
      if (ok && commandStatus != nullptr) *commandStatus = status;
      return ok;
    }
    case 2:
      return notBuilt("The first-family raw SCSI request");
    case 3:
    case 4:
      if (protocol == 3 && !own.csmi) {
        Common::DebugLogger::Log(32, "Invalid or empty CSMI address.");
        return refuse(EINVAL);
      }
      return notBuilt("The CSMI SSP pass-through");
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
