// The back end's optical drives, other devices and SAF-TE enclosures of a
// first-family controller, each built from the device's channel and id.
#pragma once

#include <array>
#include <cstdint>

#include "velkor/model/Enclosure.h"
#include "velkor/model/OtherDevices.h"

class VelkCDROMDrive : public CDROMDrive {
 public:
  VelkCDROMDrive(Adapter* adapter, Channel* channel, unsigned long id);
  bool isInstanceOf(const char* className) const override;
};

// A device the back end has no class of its own for, shown with its type.
class VelkOtherDevice : public OtherDevice {
 public:
  VelkOtherDevice(Adapter* adapter, Channel* channel, unsigned long id, EnumPhysicalDeviceType type);
  bool isInstanceOf(const char* className) const override;
};

// The record of one SAF-TE enclosure processor (1088 bytes, little-endian):
// the taken flag at 0, the enclosure index at 4, the configuration answer
// from 8 (168 bytes: slot count at 0x14, the device's bus, target and lun at
// 0x28, 0x2C and 0x30) and the status answer from 0xB0 (908 bytes: sixteen
// 44-byte slot records from 0x120 whose first word is the slot's device id).
struct FsaEnclosureInfo {
  static constexpr size_t kSize = 1088;
  static constexpr size_t kConfigAt = 0x08, kConfigSize = 168;
  static constexpr size_t kStatusAt = 0xB0, kStatusSize = 908;
  static constexpr unsigned kMaxSlots = 16;

  std::array<uint8_t, kSize> bytes{};

  bool taken() const { return bytes[0] != 0; }
  void setTaken() { bytes[0] = 1; }
  uint32_t index() const { return word(0x04); }
  void setIndex(uint32_t i);
  uint32_t bus() const { return word(0x28); }
  uint32_t target() const { return word(0x2C); }
  uint32_t lun() const { return word(0x30); }
  // The slot count, at most 16 (none when the firmware gives a negative one).
  unsigned slotCount() const;
  // The device id of slot j (below 16).
  uint32_t slotDeviceId(unsigned slot) const { return word(0x120 + 44 * static_cast<size_t>(slot)); }
  // A count of the configuration (fans at 0x0C, power supplies 0x10, slots
  // 0x14, temperature sensors 0x1C), at most 16.
  unsigned countAt(size_t at) const;
  uint32_t word(size_t at) const;
};

// A SAF-TE enclosure of a first-family controller, built on its enclosure
// record (which it keeps).
class VelkEnclosure : public Enclosure {
 public:
  VelkEnclosure(const FsaEnclosureInfo& info, Adapter* adapter, Channel* channel, unsigned long id);
  bool isInstanceOf(const char* className) const override;
  const FsaEnclosureInfo& enclosureInfo() const { return info_; }
  // Makes the enclosure's SAF-TE configuration and status records and its
  // fans, temperature sensors, power supplies and slots from the record.
  void build();
  uint32_t getEnclosureIndex() const { return info_.index(); }

 private:
  FsaEnclosureInfo info_;
};
