// A device command's answer (FIB 500, VM 3): the request's 20-byte header
// echoed with the status word at 0, then as much of the answer's data as
// the answer has room for.
#pragma once

#include <cstdint>
#include <vector>

#include "emulator/core/Reply.h"
#include "emulator/fsa/Command.h"

namespace emulator::fsa {

inline constexpr std::size_t kDeviceRequestHeader = 20;  // the request's data from byte 20

void deviceAnswer(Command& c, core::Reply& r, std::uint32_t status, const std::vector<std::uint8_t>& data);

}  // namespace emulator::fsa
