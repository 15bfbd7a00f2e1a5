// The container commands the adapter open and the general-information
// refresh use, through the container layer's commands, with their answers
// decoded here: the container parameters (73), the extended container
// parameters (217), the RAID-6 options (219), the miscellaneous status (87)
// and the container count (4).
#pragma once

#include <cstdint>
#include <vector>

#include "velkor/fsa/adapter/RaidLevels.h"
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr unsigned kCtContainerOptions = 73;

// The container layer's CT_ContainerParams (288 bytes; raises 117 unless the
// command status is 192, or the transport's status), decoded.
ContainerParametersT readContainerParameters(FSAAPI_CONTEXT* context);
// The container layer's CT_ContainerParams500 and CT_GetRaid6Options500
// decoded: the send's status (1 on success, out filled) without raising.
FSA_STATUS readExtendedContainerParameters(FSAAPI_CONTEXT* context, ExtendedContainerParametersT* out);
FSA_STATUS readRaid6Options(FSAAPI_CONTEXT* context, FSA_RAID6_OPTIONS* out);
// The first word of the container layer's CT_GetMiscStatus (raises 118
// unless the command status is 205).
uint32_t miscStatusWord(FSAAPI_CONTEXT* context);
// The container layer's CT_GetContainerCount with its words named: the
// count, maxContainers and maxSimpleVolumes from answer words 1 and 3, the
// 46-byte extended-limits block into limits. Raises on failure.
struct ContainerCount {
  uint32_t count = 0;
  uint32_t maxContainers = 0;
  uint32_t partitionLimit = 0;
  uint32_t maxSimpleVolumes = 0;
  uint8_t limits[46] = {};
};
ContainerCount containerCountOf(FSAAPI_CONTEXT* context);
