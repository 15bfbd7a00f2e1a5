// Copying an answer into a program's buffer: never past the buffer's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace emulator::core {

// Copies as much of `bytes` as `buffer` holds; returns the number copied.
std::size_t copyInto(std::span<std::uint8_t> buffer, const std::vector<std::uint8_t>& bytes);

}  // namespace emulator::core
