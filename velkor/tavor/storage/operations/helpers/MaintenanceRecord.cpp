#include "velkor/tavor/storage/operations/helpers/MaintenanceRecord.h"

#include <algorithm>
#include <cstring>

#include "common/ByteView.h"

namespace maintenance {


FlagView::FlagView(uint16_t maxPhysicalUnits)
    : flags_(maxPhysicalUnits > 128 ? maxPhysicalUnits : std::min<std::size_t>(maxPhysicalUnits, kLegacyFlagsCapacity),
             0),
      extended_(maxPhysicalUnits > 128) {}

// The extended array's offset when the record names one that holds every
// flag byte past the header; 0 in `offset` when it names none.
bool FlagView::extendedPlace(const uint8_t* record, std::size_t length, std::size_t& offset) const {
  offset = 0;
  if (length < kFixedLength) return false;
  offset = common::ByteView(record, length).u16le(kExtendedOffsetField).value_or(0);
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
