// A container command's answer (FIB 500, VM 2), from the data area: VM
// status 0 at 0, the command echo at 4, the command status at 8, answer
// words 1 and 2 at 12 and 16, the transfer handle at 20 and the data from
// 32. Data that fits the FIB's room (its sender size less 64) is a single
// answer (handle 0xFFFFFFFF); longer data is answered in pieces: status 200,
// word 1 the total length, word 2 the command's status, a transfer handle,
// the piece size at 24 and piece 0; the program asks for the others with
// container command 83 and may end the transfer with 84.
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
