// The answer a command-table handler gives: the firmware status and the
// bytes for the program's buffers.
#pragma once

#include <cstdint>
#include <vector>

namespace emulator::core {

struct Reply {
  std::uint32_t status = 0;
  // Read by the program: a record, the data read from a device, an SMP response.
  std::vector<std::uint8_t> data;
  // Pass-through to an ATA device: the register FIS returned beside the data.
  std::vector<std::uint8_t> response;
};

}  // namespace emulator::core
