// A set of physical drives in a controller buffer: bit k (bit k mod 8 of
// byte k div 8) stands for drive k. Old layouts hold 32 drives in a 32-bit
// field, later ones 128 in a 16-byte field, and controllers of more than 128
// drives put a full-width map elsewhere in the buffer and its offset in a
// 16-bit field. A map reads the form the controller uses and, before a set
// command, clears the forms it does not use.
//
// Every access is checked against the buffer: a map or an offset field that
// would reach past it makes the map invalid and nothing is read or written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "velkor/tavor/command/bmic/BmicCommand.h"

class DriveMap {
 public:
  DriveMap() = default;
  virtual ~DriveMap() = default;

  std::size_t size() const { return length * 8; }
  bool valid() const { return valid_; }
  bool test(std::size_t drive) const;
  void set(std::size_t drive, bool value = true);
  std::size_t count() const;
  void InitializeDriveMap();

  std::vector<uint8_t> bits;
  uint64_t offset = 0;
  uint64_t length = 0;
  bool scalar = false;
  uint8_t indirectWidth = 0;

 protected:
  // Where the map lies in a buffer of `capacity` bytes; false when it would
  // not lie wholly inside.
  bool locate(const uint8_t* buffer, std::size_t capacity, std::size_t& at) const;
  bool valid_ = true;
};

// The three-place form: the 32-drive field at O1 (never read), the 16-byte
// map at O2, and at O3 the 16-bit offset of the full-width map.
class PhysicalDriveDriveMap3 : public DriveMap {
 public:
  struct Layout {
    uint16_t o1, l1, o2, l2, o3, l3;
  };
  // Reads the set out of the buffer in the form the device's drive count picks.
  PhysicalDriveDriveMap3(BMICDevice& device, const Layout& layout, const uint8_t* buffer,
                         std::size_t capacity);
  // Takes the bits of an existing map, ready to be written for this device.
  PhysicalDriveDriveMap3(BMICDevice& device, const Layout& layout, const DriveMap& from);

  // Clears the forms this map does not use: the 32-drive field, and the
  // 16-byte map or the offset field (its two bytes only) of the other form.
  bool WriteToPreProcess(uint8_t* buffer, std::size_t capacity) const;
  // Clears, then writes the bits to their place.
  bool WriteTo(uint8_t* buffer, std::size_t capacity) const;

 private:
  void choose(BMICDevice& device);
  Layout layout_;
};

// The two-place form: a direct map of L1 bytes at O1, and at O2 an offset
// field of L2 bytes naming the full-width map, used when the controller has
// more units than the direct map holds (8 x L1). Units are physical drives,
// or logical drives for the logical form.
class DriveMap2 : public DriveMap {
 public:
  struct Layout {
    uint16_t o1, l1, o2, l2;
  };
  DriveMap2(uint16_t units, const Layout& layout, const uint8_t* buffer, std::size_t capacity);
  // Clears the direct map when the full-width one is in use.
  bool WriteToPreProcess(uint8_t* buffer, std::size_t capacity) const;
  bool WriteTo(uint8_t* buffer, std::size_t capacity) const;

 private:
  Layout layout_;
};

inline DriveMap2 PhysicalDriveDriveMapTemplate2(BMICDevice& device, const DriveMap2::Layout& layout,
                                                const uint8_t* buffer, std::size_t capacity) {
  return DriveMap2(device.maxPhysicalUnits(), layout, buffer, capacity);
}
inline DriveMap2 LogicalDriveDriveMapTemplate2(BMICDevice& device, const DriveMap2::Layout& layout,
                                               const uint8_t* buffer, std::size_t capacity) {
  return DriveMap2(device.maxLogicalUnits(), layout, buffer, capacity);
}

// The one-field form: an offset field of L bytes at O naming a full-width
// map of the controller's physical drives; writing clears nothing else.
class DriveMap1 : public DriveMap {
 public:
  DriveMap1(BMICDevice& device, uint16_t o, uint16_t l, const uint8_t* buffer, std::size_t capacity);
  bool WriteTo(uint8_t* buffer, std::size_t capacity) const;
};

namespace drive_map_layout {
inline constexpr DriveMap2::Layout kStatusTemplate2{1028, 16, 1024, 2};
inline constexpr DriveMap2::Layout kCacheStatusLogical{0, 4, 9, 2};
// The logical-drive configuration's data and spare maps.
inline constexpr PhysicalDriveDriveMap3::Layout kConfigData{46, 4, 98, 16, 250, 2};
inline constexpr PhysicalDriveDriveMap3::Layout kConfigSpare{52, 4, 114, 16, 252, 2};
// The logical-drive status buffer and the identify-controller data.
inline constexpr PhysicalDriveDriveMap3::Layout kStatus1{1, 4, 539, 16, 1004, 2};
inline constexpr PhysicalDriveDriveMap3::Layout kStatus490{490, 4, 811, 16, 1006, 2};
inline constexpr PhysicalDriveDriveMap3::Layout kStatus494{494, 4, 827, 16, 1008, 2};
inline constexpr PhysicalDriveDriveMap3::Layout kStatus531{531, 4, 971, 16, 1010, 2};
inline constexpr PhysicalDriveDriveMap3::Layout kIdentify18{18, 4, 54, 16, 162, 2};
inline constexpr PhysicalDriveDriveMap3::Layout kIdentify22{22, 4, 70, 16, 164, 2};
inline constexpr PhysicalDriveDriveMap3::Layout kIdentify31{31, 4, 86, 16, 166, 2};
inline constexpr uint16_t kIdentifyTemplate1Offset = 238, kIdentifyTemplate1Width = 2;
}  // namespace drive_map_layout
