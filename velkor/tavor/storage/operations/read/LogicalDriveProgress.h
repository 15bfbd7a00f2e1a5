// Rebuild and expansion progress of a logical drive from its status buffer,
// shared by the full logical-drive read and the narrow progress read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "velkor/tavor/core/Device.h"

namespace Operations::logical_drive_progress {

using Bytes = std::vector<uint8_t>;

// Blocks left to rebuild or expand: the 32-bit count, or the 64-bit one
// behind its FFFFFFFFh marker; none when the marker comes with no 64-bit
// count (the controller gives no figure).
std::optional<uint64_t> blocksLeft(const Bytes& status);
// (T - left) x 100 / T over the drive's attribute `totalName`; none when T is
// 0 or absent, or smaller than the blocks left.
std::optional<double> progressOver(const Core::Device& drive, const char* totalName, uint64_t left);
// The replacement-drive map: 16 bytes at 811 (up to 128 drives) or
// (drives + 7) / 8 bytes at the offset held at 1006, cut at the buffer's end.
std::vector<bool> replacementMap(const Bytes& status, uint16_t maxPhysicalUnits);
// The share of fault tolerance restored, P / F + (F - N) x 100 / F, at most
// 100; none when F is 0 or N exceeds F.
std::optional<double> faultTolerancePercent(double progress, uint16_t faultToleranceDrives, std::size_t replacements);
// "%f".
std::string percentText(double value);

}  // namespace Operations::logical_drive_progress
