#include "velkor/tavor/storage/operations/read/LogicalDriveProgress.h"

#include <algorithm>
#include <cstdio>

#include "common/ByteView.h"
#include "velkor/tavor/common/Conversion.h"

namespace Operations::logical_drive_progress {

std::optional<uint64_t> blocksLeft(const Bytes& status) {
  const common::ByteView view(status);
  const uint32_t left = view.u32le(421).value_or(0);
  if (left != 0xFFFFFFFFu) return left;
  const uint64_t big = view.u64le(988).value_or(0);
  if (big == 0) return std::nullopt;
  return big;
}

std::optional<double> progressOver(const Core::Device& drive, const char* totalName, uint64_t left) {
  uint64_t total = 0;
  Conversion::toNumber(total, drive.getValueFor(totalName));
  if (total == 0 || left > total) return std::nullopt;
  return static_cast<double>(total - left) * 100.0 / static_cast<double>(total);
}

std::vector<bool> replacementMap(const Bytes& status, uint16_t maxPhysicalUnits) {
  const common::ByteView view(status);
  std::size_t at = 811, bytes = 16;
  if (maxPhysicalUnits > 128) {
    at = view.u16le(1006).value_or(0);
    bytes = (static_cast<std::size_t>(maxPhysicalUnits) + 7) / 8;
  }
  std::vector<bool> map;
  for (std::size_t i = 0; i < bytes; ++i) {
    const std::optional<uint8_t> byte = view.u8(at + i);
    if (!byte) break;
    for (unsigned bit = 0; bit < 8; ++bit) map.push_back((*byte >> bit) & 1u);
  }
  return map;
}

std::optional<double> faultTolerancePercent(double progress, uint16_t faultToleranceDrives, std::size_t replacements) {
  if (faultToleranceDrives == 0 || replacements > faultToleranceDrives) return std::nullopt;
  const double f = faultToleranceDrives;
  return std::min(100.0, progress / f + static_cast<double>(faultToleranceDrives - replacements) * (100.0 / f));
}

std::string percentText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

}  // namespace Operations::logical_drive_progress
