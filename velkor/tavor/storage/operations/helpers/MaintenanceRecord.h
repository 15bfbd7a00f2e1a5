// The controller's maintenance record (BMIC 0x17 reads it, 0x16 writes it):
// the identify (LED blink) duration, the time elapsed, and one flag byte per
// physical drive, in a legacy array at offset 8 or, on controllers with more
// than 128 physical units, in an extended array whose offset the record
// holds at 264. Bit 0 of a flag byte is "blinking"; the other bits
// (power-supply load tests) are the controller's and go back as read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "velkor/tavor/command/bmic/BmicTraits.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"

namespace maintenance {

inline constexpr std::size_t kDurationOffset = 0;
inline constexpr std::size_t kElapsedOffset = 4;
inline constexpr std::size_t kLegacyFlagsOffset = 8;
inline constexpr std::size_t kLegacyFlagsCapacity = 256;
inline constexpr std::size_t kExtendedOffsetField = 264;
inline constexpr std::size_t kFixedLength = 512;
// The header fields end here; an extended array never starts before.
inline constexpr std::size_t kHeaderEnd = 276;
inline constexpr uint8_t kBlinking = 0x01;

using SenseMaintenanceCommand = SenseControllerCommand<SenseMaintenanceTrait>;
using SetMaintenanceCommand = SetControllerCommand<SetMaintenanceTrait>;

// The per-drive flag bytes of one record: where they lie and a copy of them.
class FlagView {
 public:
  explicit FlagView(uint16_t maxPhysicalUnits);

  bool extended() const { return extended_; }
  std::size_t size() const { return flags_.size(); }
  uint8_t& operator[](std::size_t drive) { return flags_[drive]; }
  uint8_t operator[](std::size_t drive) const { return flags_[drive]; }

  // Copies the flag bytes out of the record. False, and nothing read, when
  // they would lie outside the record's bytes (an extended layout without an
  // extended offset, or an offset and count past the end).
  bool ReadFrom(const uint8_t* record, std::size_t length);
  // Clears the flag area the write is not going to fill, then places the
  // flag bytes back (at the extended offset when the record names one, and
  // at offset 8 in the legacy layout). False, and the record untouched, when
  // a place lies outside the record.
  bool WriteTo(uint8_t* record, std::size_t length) const;

 private:
  bool extendedPlace(const uint8_t* record, std::size_t length, std::size_t& offset) const;

  std::vector<uint8_t> flags_;
  bool extended_;
};

}  // namespace maintenance
