// Supported RAID levels and limits as the adapter reports them, the
// container options and RAID-6 options handed to callers, and the small
// public adapter queries.
#pragma once

#include <cstdint>

#include "velkor/fsa/adapter/FsaGeneralInfo.h"
#include "velkor/fsa/adapter/RaidLevels.h"
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

// Reads the container parameters (and the 500-series ones with feature bit
// 4); raises 117 when the firmware refuses the first.
RaidLimits readRaidLimits(FSAAPI_CONTEXT* context);
void applyRaidLimits(FSA_GENERAL_INFO2* info, const RaidLimits& limits);
// The container count and its companions into the record; at open a count
// outside 1..256 raises 88.
void readContainerCount(FSAAPI_CONTEXT* context, FSA_GENERAL_INFO2* info, bool atOpen);

void FsaRefreshSupportedRAIDFeatures(FsaHandle handle);
FSA_STATUS FsaGetContainerOptions(FsaHandle handle, FSA_CONTAINER_OPTIONS* out);
FSA_STATUS FsaApiInternalGetRaid6Options(FSAAPI_CONTEXT* context, FSA_RAID6_OPTIONS* out);
FSA_STATUS FsaGetRaid6Options(FsaHandle handle, FSA_RAID6_OPTIONS* out);
FSA_STATUS FsaStartGetConfig(FsaHandle handle);
FSA_STATUS FsaIsAdapterPaused(FsaHandle handle, int* paused);
FSA_STATUS FsaIsAdapterPausedEx(FsaHandle handle, int* paused);
FSA_STATUS FsaGetAdapterOemId(FsaHandle handle, uint32_t* oemId);
// The context-level query: 1 after the OEM-id command filled oemId, or its status.
FSA_STATUS FsaGetAdapterOemId(FSAAPI_CONTEXT* context, uint32_t* oemId);
