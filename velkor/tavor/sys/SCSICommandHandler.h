// How a SCSI command block reaches a device on each transport: chosen by the
// protocol code and the address fields of the device's handle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velkor/tavor/sys/OpenDeviceNode.h"
#include "velkor/tavor/sys/SCSIRequest.h"

namespace Core {
namespace SysMod {

// A decoded address (field 21 or 24 of a handle).
struct DecodedAddress {
  uint8_t lun[8] = {};       // CISS logical-unit address (CISS and BMIC forms)
  bool ciss = false;         // the CISS or BMIC form
  bool csmi = false;         // a valid CSMI form
  uint8_t csmiPhy = 0;       // its phy identifier and SAS address
  uint8_t csmiSas[8] = {};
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

  // One SMP frame to an expander: tunnelled in BMIC 0x68 (protocols 1 and
  // 8 through the controller's node, 2 as a raw first-family request) or by
  // CSMI SMP pass-through (protocol 4). True when a response arrived.
  bool SendSMPCommand(OpenDeviceNode& node, uint16_t protocol, const std::string& address,
                      const std::string& parentAddress, const std::string& deviceType,
                      uint8_t phyIdentifier, uint8_t portIdentifier, const uint8_t* sasAddress,
                      uint8_t& frameType, uint8_t& function, uint8_t requestByte2,
                      uint8_t requestByte3, const uint8_t* requestBuffer, uint32_t requestLength,
                      uint8_t& functionResult, uint8_t& responseByte3, uint8_t* responseBuffer,
                      uint32_t responseLength);
  // Asks the legacy array driver to register new disks (sg nodes, protocols 0 and 1).
  bool SendRegNewDisk(OpenDeviceNode& node, uint16_t protocol);

  uint32_t lastError() const { return lastError_; }

 private:
  bool csmi(OpenDeviceNode& node, uint8_t phy, const uint8_t* sas,
            Interface::SysMod::Command::EnTransferType direction, uint8_t* cdb,
            uint32_t cdbLength, uint8_t* data, uint32_t& dataLength, uint8_t* sense,
            uint32_t senseLength, uint8_t& scsiStatus);
  static bool wrapSsp(const uint8_t* lun, Interface::SysMod::Command::EnTransferType direction,
                      const uint8_t* cdb, uint32_t cdbLength, const uint8_t* data,
                      uint32_t dataLength, std::vector<uint8_t>& buffer, uint8_t (&block)[16]);
  static void unwrapSsp(const std::vector<uint8_t>& buffer,
                        Interface::SysMod::Command::EnTransferType direction, uint8_t* data,
                        uint32_t dataLength, uint8_t* sense, uint32_t senseLength,
                        uint8_t& scsiStatus);
  static void logWrapped(const std::vector<uint8_t>& buffer, uint32_t dataLength);
  bool raw(OpenDeviceNode& node, uint8_t bus, uint8_t target, uint8_t unit,
           Interface::SysMod::Command::EnTransferType direction, const uint8_t* cdb,
           uint32_t cdbLength, uint8_t* data, uint32_t dataLength, uint8_t* sense,
           uint32_t senseLength, uint8_t& scsiStatus);
  bool rawTunnel(OpenDeviceNode& node, uint8_t bus, uint8_t target, uint8_t unit,
                 const uint8_t* lun, Interface::SysMod::Command::EnTransferType direction,
                 const uint8_t* cdb, uint32_t cdbLength, uint8_t* data, uint32_t dataLength,
                 uint8_t* sense, uint32_t senseLength, uint8_t& scsiStatus);
  bool refuse(uint32_t error);
  bool tunnel(OpenDeviceNode& node, const uint8_t* lun,
              Interface::SysMod::Command::EnTransferType direction, const uint8_t* cdb,
              uint32_t cdbLength, uint8_t* data, uint32_t dataLength, uint32_t timeout,
              uint8_t* sense, uint32_t senseLength, uint8_t& scsiStatus);

  uint32_t lastError_ = 0;
};

}  // namespace SysMod
}  // namespace Core
