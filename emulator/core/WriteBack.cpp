#include "emulator/core/WriteBack.h"

#include <algorithm>
#include <cstring>

namespace emulator::core {

std::size_t copyInto(std::span<std::uint8_t> buffer, const std::vector<std::uint8_t>& bytes) {
  std::size_t n = std::min(buffer.size(), bytes.size());
  if (n != 0) std::memcpy(buffer.data(), bytes.data(), n);
  return n;
}

}  // namespace emulator::core
