// One box's SENSE BUS PARAMETERS record, read field by field: a field that
// lies past the bytes the controller returned reads as zero (the record
// starts zero-filled), and every indexed field checks its index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/ByteView.h"

namespace Operations {

class BusParameters {
 public:
  static constexpr std::size_t kSize = 1536;
  // The per-path tables hold eight entries.
  static constexpr unsigned kPaths = 8;
  static constexpr unsigned kSepTypes = 16;

  explicit BusParameters(common::ByteView record) : m_record(record) {}

  uint8_t u8(std::size_t at) const { return m_record.u8(at).value_or(0); }
  uint16_t u16(std::size_t at) const { return m_record.u16le(at).value_or(0); }
  uint32_t u32(std::size_t at) const { return m_record.u32le(at).value_or(0); }
  // The characters of a fixed-width field up to its first NUL.
  std::string text(std::size_t at, std::size_t width) const;

  bool inquiryValid() const { return u8(36) != 0; }
  std::string vendorId() const { return text(8, 8); }
  std::string productId() const { return text(16, 16); }
  std::string productRevision() const { return text(32, 4); }
  uint8_t physicalBox() const { return u8(105); }
  uint8_t alarmStatus() const { return u8(107); }
  uint8_t temperatureStatus() const { return u8(108); }
  uint8_t validAlarmBits() const { return u8(109); }
  uint16_t connectionFlags() const { return u16(128); }
  std::string physicalPort() const { return text(214, 2); }
  uint8_t bayCount() const { return u8(266); }
  uint8_t expanderCount() const { return u8(267); }
  // The first 24 of the serial field's 40 characters.
  std::string chassisSerial() const { return text(268, 24); }
  uint8_t sepCount() const { return u8(324); }
  uint8_t sepType(unsigned n) const { return n < kSepTypes ? u8(325 + n) : 0; }
  uint8_t pathPresentMap() const { return u8(423); }
  uint8_t pathFailureMap() const { return u8(424); }
  uint8_t activePathNumber() const { return u8(425); }
  // The active path's bit; none when the number names no path of the record.
  uint8_t activePathBit() const {
    return activePathNumber() < kPaths ? static_cast<uint8_t>(1u << activePathNumber()) : 0;
  }
  std::string multiPathPort(unsigned n) const { return n < kPaths ? text(426 + 2 * n, 2) : std::string(); }
  uint8_t multiPathBox(unsigned n) const { return n < kPaths ? u8(442 + n) : 0; }
  uint32_t fixedStructureLength() const { return u32(482); }
  std::string longConnectorName(unsigned n) const { return n < kPaths ? text(1210 + 8 * n, 8) : std::string(); }
  // Valid when the fixed part reaches past them.
  uint8_t activeConnectorMap() const { return u8(1274); }
  uint8_t connectorMap() const { return u8(1275); }
  bool connectorMapsValid() const { return fixedStructureLength() > 1275; }

  // The backplane controllers' sub-records.
  static constexpr std::size_t kHollin = 1190;
  static constexpr std::size_t kUbm = 1276;

 private:
  common::ByteView m_record;
};

}  // namespace Operations
