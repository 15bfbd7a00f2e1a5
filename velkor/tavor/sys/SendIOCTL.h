// Every ioctl of the OS access layer: a driver that answers busy (EAGAIN,
// EBUSY) is asked again after growing pauses on the seam's clock.
#pragma once

#include <cstdint>

namespace Core {
namespace SysMod {

constexpr int kNvmeAdminCommand = static_cast<int>(0xC0484E41u);
constexpr uint64_t kIoctlTries = 10;
constexpr int kSgIoRequest = 0x2285;
constexpr int kControllerReset = 0x42170;
constexpr int kRegisterNewDisks = 0x420E;

// Issues request on fd (the two-argument form when argument is null) up to
// `tries` times (at least once), sleeping min(2^(k-1), 10) s after the k-th
// busy answer. error: 0, the last errno, or for the NVMe admin command the
// status bits (returned value & 0x7FF). True when the ioctl succeeded (and,
// for the NVMe admin command, the status is 0).
bool SendIOCTL(int fd, int request, void* argument, uint32_t& error, uint64_t tries);

}  // namespace SysMod
}  // namespace Core
