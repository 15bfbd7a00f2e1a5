// A container command's single answer (FIB 500, VM 2), from the data area:
// VM status 0 at 0, the command echo at 4, the command status at 8, answer
// words 1 and 2 at 12 and 16, the transfer handle 0xFFFFFFFF at 20 (the
// answer is complete) and the data from 32, cut to the answer's room.
#pragma once

#include <cstdint>
#include <vector>

#include "emulator/core/Reply.h"
#include "emulator/fsa/Command.h"

namespace emulator::fsa {

inline constexpr std::size_t kCtRequestParams = 8;    // parameter 1 at data offset 8
inline constexpr std::size_t kCtRequestPayload = 32;  // request payload at data offset 32

void ctAnswer(Command& c, core::Reply& r, std::uint32_t status, std::uint32_t word1,
              std::uint32_t word2, const std::vector<std::uint8_t>& data);

// Parameter n (1 to 3) of the container command.
std::uint32_t ctParameter(const Command& c, int n);

}  // namespace emulator::fsa
