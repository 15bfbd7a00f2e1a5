// The pass-through interfaces besides SCSI generic: CSMI of the SAS host bus
// adapters (the fixed queries of discovery) and the CISS pass-through ioctls
// of the array drivers. Made on the stack for one call.
#pragma once

#include <cstdint>

#include "common/ByteView.h"
#include "velkor/tavor/sys/OpenDeviceNode.h"
#include "velkor/tavor/sys/SCSIRequest.h"

namespace Core {
namespace SysMod {

constexpr int kCissPassthrough = static_cast<int>(0xC058420Bu);
constexpr int kCissBigPassthrough = static_cast<int>(0xC0604212u);
constexpr int kCsmiDriverInfo = static_cast<int>(0xCC770001u);
constexpr int kCsmiControllerConfig = static_cast<int>(0xCC770002u);
constexpr int kCsmiControllerStatus = static_cast<int>(0xCC770003u);

// Byte layout of the CISS pass-through blocks.
constexpr std::size_t kCissPlainSize = 88;
constexpr std::size_t kCissBigSize = 96;
constexpr uint32_t kCissBigThreshold = 128000;

// The CSMI ioctl header and the offsets of the published structures read
// here, counted from the start of the structure (after the 20-byte header).
constexpr std::size_t kCsmiHeaderSize = 20;
struct CsmiDriverInfo {
  static constexpr std::size_t kLength = 196;  // header + 174
  static constexpr std::size_t kMajor = 162, kMinor = 164, kBuild = 166, kRelease = 168;
};
struct CsmiControllerConfig {
  static constexpr std::size_t kLength = 200;  // header + 180
  static constexpr std::size_t kSlot = 16;
  static constexpr std::size_t kBus = 20, kDevice = 21, kFunction = 22;
  static constexpr std::size_t kSerial = 52, kSerialSize = 81;
  static constexpr std::size_t kMajor = 134, kMinor = 136, kBuild = 138, kRelease = 140;
  static constexpr std::size_t kBiosMajor = 142, kBiosMinor = 144, kBiosBuild = 146,
                               kBiosRelease = 148;
};
struct CsmiControllerStatus {
  static constexpr std::size_t kLength = 56;  // header + 36
  static constexpr std::size_t kStatus = 0;
};

constexpr uint32_t kCsmiPhyInfo = 0xCC770014u;
constexpr uint32_t kCsmiSmpPassthrough = 0xCC770017u;
constexpr uint32_t kCsmiSspPassthrough = 0xCC770018u;

// The SSP pass-through buffer: header, parameters (phy 20, port 21, rate 22,
// destination 24, LUN 32, CDB length 40, CDB 44, flags 60, data length 88),
// status (connection 92, SSP status 93, data present 96, status 97,
// response length 98 big-endian, response 100, data bytes 356), data at 360.
struct CsmiSsp {
  static constexpr std::size_t kPhy = 20, kPort = 21, kRate = 22, kDestination = 24, kLun = 32,
                               kCdbLength = 40, kCdb = 44, kFlags = 60, kDataLength = 88,
                               kConnectionStatus = 92, kSspStatus = 93, kDataPresent = 96,
                               kStatus = 97, kResponseLength = 98, kResponse = 100,
                               kResponseSize = 256, kDataBytes = 356, kData = 360;
};
// The SMP pass-through buffer, 2084 bytes.
struct CsmiSmp {
  static constexpr std::size_t kSize = 2084;
  static constexpr std::size_t kPhy = 20, kPort = 21, kRate = 22, kDestination = 24,
                               kRequestLength = 32, kFrameType = 36, kFunction = 37,
                               kRequest = 40, kRequestSize = 1016, kConnectionStatus = 1056,
                               kResponseBytes = 1060, kResponseFrameType = 1064,
                               kResponseFunction = 1065, kFunctionResult = 1066,
                               kResponseByte3 = 1067, kResponse = 1068, kResponseSize = 1016;
};
// The PHY information buffer, 2072 bytes: the number of phys at 20, then 32
// entities of 64 bytes from 24.
struct CsmiPhyInfo {
  static constexpr std::size_t kSize = 2072;
  static constexpr std::size_t kCount = 20, kEntities = 24, kEntitySize = 64, kMaxEntities = 32;
  // Within an entity.
  static constexpr std::size_t kIdentifySasAddress = 8, kPhyIdentifier = 20, kPortIdentifier = 28,
                               kLinkRate = 29, kAttachedDeviceType = 36,
                               kAttachedTargetProtocols = 39, kAttachedSasAddress = 48;
};

constexpr int kCsmiPauseActivity = static_cast<int>(0xCC770031u);
constexpr int kCsmiResumeActivity = static_cast<int>(0xCC770032u);

struct CSMIAddress {
  uint8_t phyIdentifier = 0;
  uint8_t sasAddress[8] = {};
};

class CSMICommandHandler {
 public:
  explicit CSMICommandHandler(bool flag) : flag_(flag) {}

  // The fixed queries: fill the work area; true when the ioctl succeeded and
  // the driver's return code is 0.
  bool SendDriverInfoCommand(OpenDeviceNode& node);
  bool SendHBAControllerConfigCommand(OpenDeviceNode& node);
  bool SendControllerStatusCommand(OpenDeviceNode& node);
  // The answer of the last fixed query: the structure after the header.
  const uint8_t* payload() const { return work_ + kCsmiHeaderSize; }
  common::ByteView payloadView() const { return common::ByteView(work_, sizeof work_).within(kCsmiHeaderSize, sizeof work_); }

  // One command block by CISS pass-through to an 8-byte logical-unit address
  // (SG_IO version 4 on a bsg node). True when the ioctl succeeded.
  bool SendCISSPassthruCommand(OpenDeviceNode& node, const uint8_t* lunAddress,
                               Interface::SysMod::Command::EnTransferType direction,
                               const uint8_t* cdb, uint32_t cdbLength, uint32_t timeout,
                               uint8_t* data, uint32_t dataLength, uint8_t* sense,
                               uint32_t senseLength, uint8_t& scsiStatus,
                               uint16_t& commandStatus);

  // The common CSMI exchange: the header's controller number, length and
  // timeout are written, the driver's return code comes back in returnCode.
  bool SendCSMICommand(OpenDeviceNode& node, uint32_t code, uint8_t* buffer, uint32_t size,
                       uint32_t& returnCode);
  // SSP pass-through to a CSMI address: the caller's data goes out for Out
  // and InOut, comes back for In and InOut (dataLength becomes the bytes
  // moved, never more than it was). A driver return code other than 0 fails.
  bool SendCSMISSPPassthruCommand(OpenDeviceNode& node,
                                  Interface::SysMod::Command::EnTransferType direction,
                                  const CSMIAddress& address, const uint8_t* cdb,
                                  uint32_t cdbLength, uint8_t* data, uint32_t& dataLength,
                                  uint8_t* sense, uint32_t senseLength, uint8_t& scsiStatus);
  // SMP pass-through to an expander; the response frame's first four bytes
  // come back in frameType, function, functionResult and responseByte3.
  bool SendCSMISMPPassthruCommand(OpenDeviceNode& node,
                                  Interface::SysMod::Command::EnTransferType direction,
                                  uint8_t phyIdentifier, uint8_t portIdentifier,
                                  const uint8_t* sasAddress, uint8_t& frameType,
                                  uint8_t& function, const uint8_t* request,
                                  uint32_t requestLength, uint8_t& functionResult,
                                  uint8_t& responseByte3, uint8_t* response,
                                  uint32_t responseSize, uint8_t& connectionStatus);
  // The controller configuration of a SAS array adapter is not asked: false.
  bool SendSAControllerConfigCommand(OpenDeviceNode& node);
  // A CISS message (reset and the like): plain form, 1-byte buffer.
  bool SendCISSPassthruMessage(OpenDeviceNode& node, const uint8_t* lunAddress,
                               Interface::SysMod::Command::EnTransferType direction,
                               const uint8_t* message, uint32_t messageLength, uint32_t timeout,
                               uint16_t& commandStatus);
  // Pauses (true) or resumes the background activity for a SAS address.
  bool SendPauseBackgroundActivityCommand(OpenDeviceNode& node, const CSMIAddress& address,
                                          bool pause);

  uint32_t lastError() const { return lastError_; }

 private:
  bool fixedQuery(OpenDeviceNode& node, int code, std::size_t length);
  bool sspPassthrough(OpenDeviceNode& node, Interface::SysMod::Command::EnTransferType direction,
                      const CSMIAddress& address, const uint8_t* cdb, uint32_t cdbLength,
                      uint8_t* data, uint32_t& dataLength, uint8_t* sense, uint32_t senseLength,
                      uint8_t& scsiStatus);
  bool cissPassthrough(OpenDeviceNode& node, const uint8_t* lunAddress,
                       Interface::SysMod::Command::EnTransferType direction, const uint8_t* cdb,
                       uint32_t cdbLength, uint32_t timeout, uint8_t* data, uint32_t dataLength,
                       uint8_t* sense, uint32_t senseLength, uint8_t& scsiStatus,
                       uint16_t& commandStatus);

  uint8_t work_[720] = {};
  bool flag_;
  uint32_t lastError_ = 0;
};

}  // namespace SysMod
}  // namespace Core
