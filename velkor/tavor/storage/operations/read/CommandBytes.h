// The whole reply buffer of a command that was sent, as bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace Operations {

template <class Command>
std::vector<uint8_t> commandBytes(const Command& command) {
  return std::vector<uint8_t>(command.data(), command.data() + command.capacity());
}

}  // namespace Operations
