// The adapter name given to the open call, split into its adapter, host and
// third parts.
//
// Offers:
//   FsaParseAdapterName   "ADAPTER", "\\HOST\ADAPTER" or
//                         "\\\THIRD\\HOST\ADAPTER" (upper-cased); 233 for a
//                         name of 1035 characters or more, 8 when it is not
//                         well formed.
//   kFsaAdapterNameMax... the capacities the open call passes
#pragma once

#include <cstddef>

#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr size_t kFsaAdapterNameLimit = 1035;
inline constexpr size_t kFsaAdapterPartCapacity = 132;
inline constexpr size_t kFsaHostPartCapacity = 259;
inline constexpr size_t kFsaThirdPartCapacity = 256;
inline constexpr FSA_STATUS kFsaNameTooLong = 233;
inline constexpr FSA_STATUS kFsaNameMalformed = 8;

// Each output receives at most its capacity characters and a terminator, so
// it must hold capacity + 1 wide characters. Outputs are written only on
// success.
FSA_STATUS FsaParseAdapterName(const wchar_t* name, wchar_t* adapter, size_t adapterCapacity, wchar_t* host,
                               size_t hostCapacity, wchar_t* third, size_t thirdCapacity);
