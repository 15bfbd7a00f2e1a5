// The container commands the adapter open and the general-information
// refresh send, each over the container-command transport: the container
// parameters (73, 217), the RAID-6 options (219), the SCSI method (64), the
// miscellaneous status (87), the container count (4), the OEM id (193), the
// alarm state (190) and the controller's device cache policy (239).
#pragma once

#include <cstdint>
#include <vector>

#include "velkor/fsa/adapter/RaidLevels.h"
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr unsigned kCtContainerOptions = 73;
inline constexpr unsigned kCtGetMiscStatus = 87;
inline constexpr unsigned kCtAlarmGetState = 190;
inline constexpr unsigned kCtContainerOptions500 = 217;
inline constexpr unsigned kCtGetRaid6Options500 = 219;

// The container layer's CT_ContainerParams (288 bytes; raises 117 unless the
// command status is 192, or the transport's status), decoded.
ContainerParametersT readContainerParameters(FSAAPI_CONTEXT* context);
// 216 bytes; the send's status (1 on success) without raising.
FSA_STATUS CT_ContainerParams500(FSAAPI_CONTEXT* context, ExtendedContainerParametersT* out);
// 340 bytes; the send's status (1 on success) without raising.
FSA_STATUS CT_GetRaid6Options500(FSAAPI_CONTEXT* context, FSA_RAID6_OPTIONS* out);
// The first word of the 48-byte status; raises 118 unless the command status is 205.
uint32_t CT_GetMiscStatus(FSAAPI_CONTEXT* context);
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
// The first byte of the alarm state; raises 7 (status 2), 604 (status 4) or 6.
uint8_t CT_AlarmGetState(FSAAPI_CONTEXT* context);
