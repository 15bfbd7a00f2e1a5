#include "velkor/fsa/adapter/RaidQueries.h"

#include <cstring>

#include "velkor/fsa/adapter/AdapterRecord.h"
#include "velkor/fsa/adapter/ContainerQueries.h"
#include "velkor/fsa/adapter/VelkIoConfig.h"
#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/containers/ContainerTransport.h"
#include "velkor/fsa/transport/AdapterCalls.h"
#include "velkor/fsa/transport/CallFrame.h"
#include "velkor/fsa/transport/HandleTable.h"

namespace {
constexpr uint32_t kHighestContainerNumber = 255;
}  // namespace

RaidLimits readRaidLimits(FSAAPI_CONTEXT* context) {
  const ContainerParametersT params = readContainerParameters(context);
  ExtendedContainerParametersT extended{};
  bool haveExtended = false;
  if (context->supplementFeatureBits & fsa_bits::kFeatContainerOptions500) {
    haveExtended = readExtendedContainerParameters(context, &extended) == 1;
  }
  return computeRaidLimits(params, haveExtended ? &extended : nullptr);
}

void applyRaidLimits(FSA_GENERAL_INFO2* info, const RaidLimits& r) {
  info->supportedRaidLevels = r.supportedRaidLevels;
  info->volumeMemberLimit = r.volumeMemberLimit;
  info->volumeSizeUnit = r.volumeSizeUnit;
  info->raid0MemberLimit = r.raid0MemberLimit;
  info->raid5MemberLimit = r.raid5MemberLimit;
  info->minStripeSize = r.minStripeSize;
  info->maxStripeSize = r.maxStripeSize;
  info->defaultStripeSize = r.defaultStripeSize;
  info->largestMemberCount = r.largestMemberCount;
  info->containerLimitA = r.containerLimit;
  info->containerLimitB = r.containerLimit;
}

void readContainerCount(FSAAPI_CONTEXT* context, FSA_GENERAL_INFO2* info, bool atOpen) {
  std::memset(info->extendedLimits, 0, sizeof info->extendedLimits);
  const ContainerCount c = containerCountOf(context);
  info->highestContainerNumber = c.count - 1;
  info->maxContainers = c.maxContainers;
  info->maxSimpleVolumes = c.maxSimpleVolumes;
  std::memcpy(info->extendedLimits, c.limits, sizeof info->extendedLimits);
  // The container layer keeps the same count in the context and reads it
  // only while it is 0: the count just read serves it, so the firmware is
  // not asked again within the same open or refresh.
  if (c.count != 0) context->containerCount = c.count;
  if (!atOpen) return;
  // The controller-mode value is the dynamic properties' functional mode,
  // which the open has not read yet: the plain range check applies then.
  const bool simpleVolumeMode = (info->supportedOptions2 & fsa_bits::kSo2SimpleVolumeMode) &&
                                (info->functionalMode == 1 || info->functionalMode == 4);
  const bool tooMany = simpleVolumeMode ? c.count > kHighestContainerNumber
                                        : c.count - 1u > kHighestContainerNumber;  // 0 wraps: too many
  if (tooMany) FsaRaise(88);
}

void FsaRefreshSupportedRAIDFeatures(FsaHandle handle) {
  FSAAPI_CONTEXT* context = UtilGetContextFromHandle(handle);
  if (context == nullptr) return;
  FSA_GENERAL_INFO2& info = fsaAdapterRecord(*context).info;
  applyRaidLimits(&info, readRaidLimits(context));
  readContainerCount(context, &info, false);
}

FSA_STATUS FsaGetContainerOptions(FsaHandle handle, FSA_CONTAINER_OPTIONS* out) {
  return FsaRunPublic("FsaGetContainerOptions", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) {
    uint8_t bytes[sizeof(ContainerParametersT)] = {};
    unsigned p1 = 0, p2 = 0, p3 = 0;
    FSA_STATUS status = CT_SendReceiveFIB(&c, kCtContainerOptions, &p1, &p2, &p3, nullptr, 0, bytes,
                                          sizeof bytes, 0);
    if (status == 1) fillContainerOptions(decodeContainerParameters(common::ByteView(bytes, sizeof bytes)), out);
    if (c.supplementFeatureBits & fsa_bits::kFeatContainerOptions500) {
      ExtendedContainerParametersT extended{};
      status = readExtendedContainerParameters(&c, &extended);
      if (status == 1) fillExtendedContainerOptions(extended, out);
    }
    return status;
  });
}

FSA_STATUS FsaApiInternalGetRaid6Options(FSAAPI_CONTEXT* context, FSA_RAID6_OPTIONS* out) {
  if (context == nullptr || out == nullptr) return fsa_status::kBadParameter;
  return FsaCatch([&] { return readRaid6Options(context, out); });
}

FSA_STATUS FsaGetRaid6Options(FsaHandle handle, FSA_RAID6_OPTIONS* out) {
  if (out == nullptr) return fsa_status::kBadParameter;
  return FsaRunPublic("FsaGetRaid6Options", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) {
    copyRaid6Options(fsaAdapterRecord(c).raid6Options, out);
    return 1;
  });
}

FSA_STATUS FsaStartGetConfig(FsaHandle handle) {
  return FsaRunPublic("FsaStartGetConfig", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) {
    // The configuration read decides the call: a caller must never take a
    // cache the firmware did not fill for the configuration. An adapter
    // without the logical/physical device command set has no such cache.
    const FSA_STATUS read = GetVelkIoConfig(&c);
    // Synchronising the adapter's clock belongs to the device layer, which
    // does not offer it yet.
    return read == fsa_status::kNotSupported ? 1 : read;
  });
}

FSA_STATUS FsaIsAdapterPaused(FsaHandle handle, int* paused) {
  return FsaRunPublic(
      "FsaIsAdapterPaused", handle, kFsaReadAccess,
      [&](FSAAPI_CONTEXT& c) {
        *paused = FsaIsAdapterPaused(&c) ? 1 : 0;
        return 1;
      },
      FsaPausedCheck::Skip);
}

FSA_STATUS FsaIsAdapterPausedEx(FsaHandle handle, int* paused) {
  return FsaRunPublic(
      "FsaIsAdapterPausedEx", handle, kFsaReadAccess,
      [&](FSAAPI_CONTEXT& c) {
        *paused = 0;
        for (uint32_t i = 0; i < c.adapterListCount && i < c.adapterList.size(); ++i) {
          const FSA_STATUS status = FsaIsAdapterPaused(c.adapterList[i].handle, paused);
          if (status != 1) return status;
          if (*paused) break;
        }
        return 1;
      },
      FsaPausedCheck::Skip);
}

FSA_STATUS FsaGetAdapterOemId(FSAAPI_CONTEXT* context, uint32_t* oemId) {
  return FsaCatch([&] {
    CT_GetOemId(context, oemId);
    return FSA_STATUS{1};
  });
}

FSA_STATUS FsaGetAdapterOemId(FsaHandle handle, uint32_t* oemId) {
  return FsaRunPublic("FsaGetAdapterOemId", handle, kFsaReadAccess,
                      [&](FSAAPI_CONTEXT& c) { return FsaGetAdapterOemId(&c, oemId); });
}
