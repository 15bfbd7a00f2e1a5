#include "velkor/fsa/devices/Channels.h"

#include <cstring>

#include "common/ByteView.h"
#include "velkor/fsa/devices/DeviceTransport.h"
#include "velkor/fsa/transport/AdapterCalls.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace {

constexpr size_t kBusCount = 4, kTargets = 8, kAdapterId = 12, kBusState = 22, kVersion = 32, kBusType = 36, kPorts = 76,
                 kSpeed = 86;

}  // namespace

uint32_t EnhancedGetBusInfo_CSS::busCount() const { return common::ByteView(bytes).u32le(kBusCount).value_or(0); }
uint32_t EnhancedGetBusInfo_CSS::targetsPerBus() const {
  return common::ByteView(bytes).u32le(kTargets).value_or(0);
}
uint32_t EnhancedGetBusInfo_CSS::version() const { return common::ByteView(bytes).u32le(kVersion).value_or(0); }

FSA_STATUS SCSI_GetBusInfo(FSAAPI_CONTEXT* c, EnhancedGetBusInfo_CSS* info) {
  if (c == nullptr || info == nullptr) return fsa_status::kBadParameter;
  info->bytes.fill(0);
  FSA_STATUS st = SCSI_sendfib(c, 0, kDcEnhancedGetBusInfo, info->bytes.data(), kBusInfoSize, 0);
  if (st == fsa_status::kDeviceCommandFailed) {
    info->bytes.fill(0);
    st = SCSI_sendfib(c, 0, kDcGetBusInfo, info->bytes.data(), kBusInfoOldSize, 0);
    const uint32_t zero = 0;
    std::memcpy(info->bytes.data() + kVersion, &zero, 4);
  }
  return st;
}

bool SCSI_GetBusInfoIsSupported(const EnhancedGetBusInfo_CSS* info, unsigned offset) {
  if (info == nullptr) return false;
  if (offset <= 31) return true;
  const uint32_t v = info->version();
  if (offset <= 36) return v > 1;
  if (offset <= 76) return v > 2;
  return false;
}

int32_t FsaChannelDefaultSpeed(int32_t type) {
  switch (type) {
    case 1: return 5;
    case 2: case 3: return 10;
    case 4: case 5: return 20;
    case 6: return 40;
    case 7: return 80;
    case 8: return 100;
    case 9: return 160;
    case 10: return 320;
    case 11: return 150;
    case 12: return 300;
    default: return 1;
  }
}

_tagFSA_CHANNEL_ENUM_INFO FsaBuildChannelInfo(const EnhancedGetBusInfo_CSS& info, uint32_t bus, uint32_t busCount,
                                              uint32_t adapterType, uint32_t adapterOptions, uint32_t portCount) {
  const common::ByteView v(info.bytes);
  _tagFSA_CHANNEL_ENUM_INFO ch;
  ch.channelNumber = static_cast<int32_t>(bus);
  ch.adapterScsiId = v.u8(kAdapterId + bus).value_or(0);
  ch.targetsAvailable = static_cast<int32_t>(v.u32le(kTargets).value_or(0));
  // The bus-type and port arrays are present by the record's version (the
  // array's first offset decides for every bus).
  if (SCSI_GetBusInfoIsSupported(&info, kBusType)) {
    ch.physicalType = static_cast<int32_t>(TranslateFwBusTypeToFsaChannel(v.u32le(kBusType + 4 * bus).value_or(0)));
  } else if (adapterType == 5) {
    ch.physicalType = 6;
  } else if (adapterType >= 7 && adapterType <= 9) {
    ch.physicalType = 7;
  } else if (adapterType >= 10 && adapterType <= 17) {
    ch.physicalType = 9;
  } else if (adapterType == 18) {
    ch.physicalType = (adapterOptions & 0x80) != 0 ? 10 : 9;
  } else if (adapterType >= 19 && adapterType <= 21) {
    ch.physicalType = 10;
  }
  switch (v.u8(kBusState + bus).value_or(0xFF)) {
    case 1: ch.channelStatus = 0; break;
    case 0: ch.channelStatus = 1; break;
    case 2: ch.channelStatus = 2; break;
    case 3: ch.channelStatus = 3; break;
    default: ch.channelStatus = 4; break;
  }
  if (SCSI_GetBusInfoIsSupported(&info, kPorts)) {
    ch.portsMapped = v.u8(kPorts + bus).value_or(0);
  } else if (busCount == 1) {
    ch.portsMapped = static_cast<int32_t>(portCount);
  }
  const uint32_t speed = info.version() > 3 ? v.u16le(kSpeed + 2 * bus).value_or(0) : 0;
  ch.maxSpeedInMbps = speed != 0 ? static_cast<int32_t>(speed) : FsaChannelDefaultSpeed(ch.physicalType);
  return ch;
}

uint32_t FsaChannelModeOf(const FSAAPI_CONTEXT& c, uint32_t bus) {
  if (bus < c.channelKinds.size() && c.channelKinds[bus] != 0) return c.channelKinds[bus];
  return bus == 1 && (c.adapterInfoOptions & 0x6000) == 0x6000 ? 2 : 1;
}

FSA_STATUS FsaApiInternalEnumChannels(FsaHandle handle, void* userData, FsaChannelCallback callback, uint32_t mode) {
  return FsaRunPublic("FsaApiInternalEnumChannels", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    EnhancedGetBusInfo_CSS info;
    if (SCSI_GetBusInfo(&c, &info) != 1) return FSA_STS_NOT_IMPLEMENTED;  // 66: bus information not readable
    const uint32_t buses = c.busCount;
    for (uint32_t bus = 0; bus < buses; ++bus) {
      if (FsaChannelModeOf(c, bus) != mode) continue;
      const _tagFSA_CHANNEL_ENUM_INFO ch = FsaBuildChannelInfo(info, bus, buses, 0, c.adapterInfoOptions, 0);
      if (callback != nullptr) callback(buses, &ch, userData);
    }
    return 1;
  });
}

FSA_STATUS FsaEnumChannels(FsaHandle handle, void* userData, FsaChannelCallback callback) {
  return FsaApiInternalEnumChannels(handle, userData, callback, 1);
}

FSA_STATUS FsaEnumScsiChannels(FsaHandle handle, void* userData, FsaChannelCallback callback) {
  return FsaApiInternalEnumChannels(handle, userData, callback, 2);
}
