// The adapter's bus information (EnhancedGetBusInfo, 156 bytes; the older
// GetBusInfo layout in its first 32 bytes): the open takes the number of
// buses and the targets per bus from it.
#pragma once

#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr unsigned kBusInfoSize = 156;
inline constexpr unsigned kOldBusInfoSize = 32;

struct EnhancedGetBusInfo_CSS {
  uint8_t bytes[kBusInfoSize];
  uint32_t busCount() const;       // u32 at 4
  uint32_t targetsPerBus() const;  // u32 at 8
  uint32_t version() const;        // u32 at 32
};

// 7 without a context or record; else the device command's status: control
// command 12, or 9 with the first 32 bytes when 12 is not supported (72).
FSA_STATUS SCSI_GetBusInfo(FSAAPI_CONTEXT* context, EnhancedGetBusInfo_CSS* record);
