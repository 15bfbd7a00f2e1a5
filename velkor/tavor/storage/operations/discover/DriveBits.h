// A set of a controller's physical drive numbers for one discovery: L bytes,
// bit n mod 8 of byte n div 8. Every set of one discovery has the same
// length; a number past it is not set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "velkor/tavor/command/bmic/BmicCommand.h"
#include "velkor/tavor/storage/schema/DriveMap.h"

namespace Operations {

class DriveBits {
 public:
  explicit DriveBits(std::size_t length) : bytes_(length, 0) {}
  // The length a controller's maps have: 16 bytes up to 128 physical units,
  // one bit per unit above.
  static std::size_t lengthFor(BMICDevice& device);
  // The map of a reply in the form the device's unit count picks. A map that
  // the reply does not hold wholly (an offset past its end) reads as empty
  // and says so.
  static DriveBits read(BMICDevice& device, const PhysicalDriveDriveMap3::Layout& layout, const uint8_t* reply,
                        std::size_t capacity, std::size_t length, bool* valid = nullptr);

  std::size_t size() const { return bytes_.size() * 8; }
  bool test(std::size_t n) const { return n / 8 < bytes_.size() && (bytes_[n / 8] >> (n % 8) & 1) != 0; }
  void set(std::size_t n) {
    if (n / 8 < bytes_.size()) bytes_[n / 8] |= static_cast<uint8_t>(1u << (n % 8));
  }
  bool any() const;
  DriveBits& operator|=(const DriveBits& other);
  DriveBits& operator-=(const DriveBits& other);
  // From a map of another length, as far as both reach.
  DriveBits& operator|=(const DriveMap& other);

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace Operations
