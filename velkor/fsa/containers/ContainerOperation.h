// The general one-container call: one sub-command code selects the
// operation (lock, read-only, mirror delay, zero, promote, delete, renumber,
// add a level, user flags, scrub, label, check, restart a morph, re-enable,
// snapshot map); each runs its container checks, then its commands.
//
// Offers:
//   FsaContainer               the public call
//   FSA_CO_...                 the sub-command codes
//   FSA_SNAPSHOT_MAP_REQUEST   the snapshot-map sub-command's record
#pragma once

#include <cstddef>
#include <cstdint>

#include "velkor/fsa/containers/ContainerInfo.h"  // tag_FSA_CONTAINER
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

enum : uint32_t {
  FSA_CO_LOCK = 0,
  FSA_CO_UNLOCK = 1,
  FSA_CO_MAKE_READ_ONLY = 2,
  FSA_CO_MAKE_READ_WRITE = 3,
  FSA_CO_SET_DELAY = 4,
  FSA_CO_ZERO_IF_NO_DATA = 5,
  FSA_CO_ZERO = 6,
  FSA_CO_ZERO_ALWAYS = 7,
  FSA_CO_CLEAR = 8,
  FSA_CO_PROMOTE = 9,
  FSA_CO_DELETE = 10,
  FSA_CO_DELETE_SAFE = 11,
  FSA_CO_DELETE_FORCE = 12,
  FSA_CO_DELETE_UNCONDITIONAL = 13,
  FSA_CO_MOVE = 14,
  FSA_CO_ADD_LEVEL = 18,
  FSA_CO_SET_USER_FLAGS = 19,
  FSA_CO_CLEAR_USER_FLAGS = 20,
  FSA_CO_SCRUB = 21,
  FSA_CO_SET_LABEL = 22,
  FSA_CO_CHECK = 23,
  FSA_CO_RESTART_MORPH = 25,
  FSA_CO_RESTORE_CONTAINER = 26,
  FSA_CO_ZERO_NO_OS_CHECK = 29,
  FSA_CO_GET_SNAPSHOT_MAP = 30,
};

// The event sent when a mirror delay changed.
inline constexpr uint32_t kFsaEventMirrorDelay = 0x200000;

// FSA_CO_GET_SNAPSHOT_MAP: in, the snapshot container; out, bit i of mask
// set when entry i of its map is in use.
struct FSA_SNAPSHOT_MAP_REQUEST {
  uint32_t container = 0;
  uint8_t reserved[12] = {};
  uint64_t mask = 0;
};
static_assert(offsetof(FSA_SNAPSHOT_MAP_REQUEST, mask) == 16);

// data: null, a u32 (delay, target number), a u16 (user flags), a 16-byte
// name or an FSA_SNAPSHOT_MAP_REQUEST, as the sub-command asks. A sub-command
// that needs data and gets none: 7.
FSA_STATUS FsaContainer(FsaHandle handle, tag_FSA_CONTAINER* container, uint32_t subCommand, void* data);
