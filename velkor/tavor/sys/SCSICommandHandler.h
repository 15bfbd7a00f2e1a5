// How a SCSI command block reaches a device on each transport: chosen by the
// protocol code and the address fields of the device's handle.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/sys/OpenDeviceNode.h"
#include "velkor/tavor/sys/SCSIRequest.h"

namespace Core {
namespace SysMod {

// A decoded address (field 21 or 24 of a handle).
struct DecodedAddress {
  uint8_t lun[8] = {};       // CISS logical-unit address (CISS and BMIC forms)
  bool ciss = false;         // the CISS or BMIC form
  bool csmi = false;         // a valid CSMI form
  uint8_t bus = 0xFF, target = 0xFF, unit = 0xFF;  // the SCSI form
};
DecodedAddress DecodeAddress(const std::string& address);
// bus, target and logical unit of "SCSI:b:t:l"; outputs without their ':' keep their value.
void DecodeBTLFromAddress(const std::string& address, uint8_t& bus, uint8_t& target,
                          uint8_t& unit);

class SCSICommandHandler {
 public:
  SCSICommandHandler() = default;

  bool SendSCSICommand(OpenDeviceNode& node, uint16_t protocol, const std::string& address,
                       const std::string& parentAddress, const std::string& deviceType,
                       Interface::SysMod::Command::EnTransferType direction, uint8_t* cdb,
                       uint32_t cdbLength, uint8_t* data, uint32_t& dataLength,
                       uint32_t timeout, uint8_t* sense, uint32_t& senseLength,
                       uint8_t& scsiStatus, uint16_t* commandStatus);

  uint32_t lastError() const { return lastError_; }

 private:
  bool notBuilt(const char* what);
  bool refuse(uint32_t error);
  bool tunnel(OpenDeviceNode& node, const uint8_t* lun,
              Interface::SysMod::Command::EnTransferType direction, const uint8_t* cdb,
              uint32_t cdbLength, uint8_t* data, uint32_t dataLength, uint32_t timeout,
              uint8_t* sense, uint32_t senseLength, uint8_t& scsiStatus);

  uint32_t lastError_ = 0;
};

}  // namespace SysMod
}  // namespace Core
