// The values that mark an id or a number the controller has not reported.
#pragma once

#include <cstdint>

inline constexpr uint64_t kModelIdUnset = 0x7FFFFFFF;
inline constexpr uint64_t kModelChunkIdUnset = 0x7FFFFFFFFFFFFFFFULL;
