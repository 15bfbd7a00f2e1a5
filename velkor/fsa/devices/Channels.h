// The adapter's bus information and its channels (buses), one callback per
// channel of the requested mode.
//
// Offers:
//   EnhancedGetBusInfo_CSS         the 156-byte bus information
//   SCSI_GetBusInfo                device command 12, or 9 (version 0) when 12
//                                  is not supported
//   SCSI_GetBusInfoIsSupported     whether a field offset is in the record
//   _tagFSA_CHANNEL_ENUM_INFO      one channel
//   FsaBuildChannelInfo            a channel from the bus information
//   FsaChannelDefaultSpeed         default speed of a channel type
//   FsaApiInternalEnumChannels     the enumeration (mode 1 RAID, 2 SCSI)
//   FsaEnumChannels / FsaEnumScsiChannels   the public calls of each mode
#pragma once

#include <array>
#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr unsigned kBusInfoSize = 156;
inline constexpr unsigned kBusInfoOldSize = 32;

struct EnhancedGetBusInfo_CSS {
  std::array<uint8_t, kBusInfoSize> bytes{};
  uint32_t busCount() const;       // u32 at 4
  uint32_t targetsPerBus() const;  // u32 at 8
  uint32_t version() const;        // u32 at 32
};

FSA_STATUS SCSI_GetBusInfo(FSAAPI_CONTEXT* context, EnhancedGetBusInfo_CSS* info);
bool SCSI_GetBusInfoIsSupported(const EnhancedGetBusInfo_CSS* info, unsigned offset);

struct _tagFSA_CHANNEL_ENUM_INFO {
  int32_t channelNumber = 0;
  int32_t adapterScsiId = 0;
  int32_t targetsAvailable = 0;
  int32_t physicalType = 0;
  int32_t maxUsageType = 0;
  int32_t clustered = 0;
  int32_t partnerChannelNumber = -1;
  int32_t partnerScsiId = -1;
  int32_t channelStatus = 0;
  int32_t portsMapped = 0;
  int32_t maxSpeedInMbps = 0;
};

using FsaChannelCallback = void (*)(uint32_t busCount, const _tagFSA_CHANNEL_ENUM_INFO* channel, void* userData);

int32_t FsaChannelDefaultSpeed(int32_t physicalType);
// adapterType: the context's adapter type code (0 when unknown); portCount:
// the context's port count (0 when unknown).
_tagFSA_CHANNEL_ENUM_INFO FsaBuildChannelInfo(const EnhancedGetBusInfo_CSS& info, uint32_t bus, uint32_t busCount,
                                              uint32_t adapterType, uint32_t adapterOptions, uint32_t portCount);
// The channel mode of a bus: 1 RAID channel, 2 SCSI channel.
uint32_t FsaChannelModeOf(const FSAAPI_CONTEXT& context, uint32_t bus);
FSA_STATUS FsaApiInternalEnumChannels(FsaHandle handle, void* userData, FsaChannelCallback callback, uint32_t mode);
// The public enumerations: RAID channels (mode 1) and SCSI channels (mode 2).
FSA_STATUS FsaEnumChannels(FsaHandle handle, void* userData, FsaChannelCallback callback);
FSA_STATUS FsaEnumScsiChannels(FsaHandle handle, void* userData, FsaChannelCallback callback);
