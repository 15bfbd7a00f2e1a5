#include "velkor/tavor/storage/operations/discover/DriveBits.h"

#include <algorithm>

#include "velkor/tavor/common/DebugLogger.h"

namespace Operations {

std::size_t DriveBits::lengthFor(BMICDevice& device) {
  const uint16_t units = device.maxPhysicalUnits();
  return units > 128 ? (static_cast<std::size_t>(units) + 7) / 8 : 16;
}

DriveBits DriveBits::read(BMICDevice& device, const PhysicalDriveDriveMap3::Layout& layout, const uint8_t* reply,
                          std::size_t capacity, std::size_t length, bool* valid) {
  DriveBits bits(length);
  PhysicalDriveDriveMap3 map(device, layout, reply, capacity);
  if (valid != nullptr) *valid = map.valid();
  if (!map.valid()) {
    Common::DebugLogger::Log(8, "Drive map at offset %u lies outside the %zu-byte reply; read as empty.",
                             static_cast<unsigned>(layout.o3), capacity);
    return bits;
  }
  bits |= map;
  return bits;
}

bool DriveBits::any() const {
  return std::any_of(bytes_.begin(), bytes_.end(), [](uint8_t b) { return b != 0; });
}

DriveBits& DriveBits::operator|=(const DriveBits& other) {
  const std::size_t n = std::min(bytes_.size(), other.bytes_.size());
  for (std::size_t i = 0; i < n; ++i) bytes_[i] |= other.bytes_[i];
  return *this;
}

DriveBits& DriveBits::operator-=(const DriveBits& other) {
  const std::size_t n = std::min(bytes_.size(), other.bytes_.size());
  for (std::size_t i = 0; i < n; ++i) bytes_[i] &= static_cast<uint8_t>(~other.bytes_[i]);
  return *this;
}

DriveBits& DriveBits::operator|=(const DriveMap& other) {
  const std::size_t n = std::min(bytes_.size(), other.bits.size());
  for (std::size_t i = 0; i < n; ++i) bytes_[i] |= other.bits[i];
  return *this;
}

}  // namespace Operations
