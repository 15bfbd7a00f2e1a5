#include "velkor/tavor/storage/operations/helpers/MaintenanceRecord.h"

#include <algorithm>
#include <cstring>

namespace maintenance {

namespace {
uint16_t readLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
}  // namespace

uint32_t readLE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void writeLE32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

FlagView::FlagView(uint16_t maxPhysicalUnits)
    : flags_(maxPhysicalUnits > 128 ? maxPhysicalUnits : std::min<std::size_t>(maxPhysicalUnits, kLegacyFlagsCapacity),
             0),
      extended_(maxPhysicalUnits > 128) {}

// The extended array's offset when the record names one that holds every
// flag byte past the header; 0 in `offset` when it names none.
bool FlagView::extendedPlace(const uint8_t* record, std::size_t length, std::size_t& offset) const {
  offset = 0;
  if (length < kFixedLength) return false;
  offset = readLE16(record + kExtendedOffsetField);
  if (offset == 0) return true;
  return offset >= kHeaderEnd && offset + flags_.size() <= length;
}

bool FlagView::ReadFrom(const uint8_t* record, std::size_t length) {
  std::size_t offset = 0;
  if (!extendedPlace(record, length, offset)) return false;
  if (extended_) {
    if (offset == 0) return false;
  } else {
    offset = kLegacyFlagsOffset;
  }
  std::memcpy(flags_.data(), record + offset, flags_.size());
  return true;
}

bool FlagView::WriteTo(uint8_t* record, std::size_t length) const {
  std::size_t offset = 0;
  if (!extendedPlace(record, length, offset)) return false;
  if (extended_ && offset == 0) return false;
  // Clear what the write does not fill.
  if (extended_)
    std::memset(record + kLegacyFlagsOffset, 0, kLegacyFlagsCapacity);
  else if (offset != 0)
    std::memset(record + offset, 0, flags_.size());
  if (offset != 0) std::memcpy(record + offset, flags_.data(), flags_.size());
  if (!extended_) std::memcpy(record + kLegacyFlagsOffset, flags_.data(), flags_.size());
  return true;
}

}  // namespace maintenance
