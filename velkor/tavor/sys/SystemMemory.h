// Physical memory read through /dev/mem.
#pragma once

#include <cstdint>

namespace Core {
namespace SysMod {
namespace System {
namespace Memory {

// Copies `length` bytes of physical memory from `address`; true when all
// were copied. Ranges inside the legacy BIOS area (0xE0000-0xFFFFF) are
// read directly unless forceMapping; others are read at their offset of the
// memory device. At most 1 MiB is read in one call.
bool Read(const uint64_t& address, uint8_t* buffer, const uint64_t& length, bool forceMapping);

}  // namespace Memory
}  // namespace System
}  // namespace SysMod
}  // namespace Core
