// The drive error-handling record (296 bytes) carried in a container-command
// FIB under VM command 31 (read a profile's parameter list), 32 (set) or 33
// (read the profile in force).
//
// Offers:
//   kErrorTunableRecordSize, kErrorTunableProfileOffset, kVmErrorTunable...
//   SendErrorTunableFib    sends the record (once more after a transport
//                          failure), copies the answer over it and maps the
//                          controller's result word: 1, 690, 691, 692 or 693
#pragma once

#include <cstddef>
#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr size_t kErrorTunableRecordSize = 296;
inline constexpr size_t kErrorTunableProfileOffset = 28;
inline constexpr uint32_t kVmErrorTunableReadList = 31;
inline constexpr uint32_t kVmErrorTunableSet = 32;
inline constexpr uint32_t kVmErrorTunableReadProfile = 33;

FSA_STATUS SendErrorTunableFib(FSAAPI_CONTEXT* context, uint8_t* record296, uint32_t vmCommand);
