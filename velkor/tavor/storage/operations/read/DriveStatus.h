// One drive's IDENTIFY PHYSICAL DRIVE record (3072 bytes), read field by
// field: a field past the bytes the controller returned reads as zero, and
// every per-path or per-connector field checks its index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteView.h"

namespace Operations {

class DriveStatus {
 public:
  static constexpr std::size_t kSize = 3072;
  static constexpr unsigned kPaths = 8;
  static constexpr unsigned kConnectors = 4;

  explicit DriveStatus(const std::vector<uint8_t>& record) : m_bytes(record), m_view(m_bytes) {}
  DriveStatus(const DriveStatus& other) : m_bytes(other.m_bytes), m_view(m_bytes) {}
  DriveStatus& operator=(const DriveStatus&) = delete;

  const std::vector<uint8_t>& bytes() const { return m_bytes; }
  uint8_t u8(std::size_t at) const { return m_view.u8(at).value_or(0); }
  uint16_t u16(std::size_t at) const { return m_view.u16le(at).value_or(0); }
  uint32_t u32(std::size_t at) const { return m_view.u32le(at).value_or(0); }
  uint64_t u64(std::size_t at) const { return m_view.u64le(at).value_or(0); }
  // The characters of a fixed-width field up to its first NUL.
  std::string text(std::size_t at, std::size_t width) const;
  // The bytes as upper-case hexadecimal digits, two per byte.
  std::string hex(std::size_t at, std::size_t width) const;

  uint16_t blockSize() const { return u16(2); }
  uint32_t totalBlocks32() const { return u32(4); }
  uint32_t reservedBlocks() const { return u32(8); }
  uint8_t stamped() const { return u8(101); }
  uint8_t lastFailureReason() const { return u8(102); }
  uint8_t deviceFlags() const { return u8(103); }
  uint8_t moreDeviceFlags() const { return u8(104); }
  uint8_t evenMoreDeviceFlags() const { return u8(107); }
  std::string physicalPort() const { return text(112, 2); }
  uint8_t physicalBox() const { return u8(114); }
  uint8_t physicalBay() const { return u8(115); }
  uint32_t rpm() const { return u32(116); }
  uint8_t deviceType() const { return u8(120); }
  uint64_t bigTotalBlocks() const { return u64(122); }
  uint16_t phyCount() const { return u16(194); }
  uint8_t qrbSupport() const { return u8(1221); }
  uint16_t extraDeviceFlags() const { return u16(1222); }
  uint8_t pathPresentMap() const { return u8(1736); }
  uint8_t pathFailureMap() const { return u8(1737); }
  uint8_t activePathNumber() const { return u8(1738); }
  std::string multiPathPort(unsigned j) const { return j < kPaths ? text(1739 + 2 * j, 2) : std::string(); }
  uint8_t multiPathBox(unsigned j) const { return j < kPaths ? u8(1755 + j) : 0; }
  std::string longConnectorName(unsigned j) const { return j < kPaths ? text(1951 + 8 * j, 8) : std::string(); }
  uint8_t currentTemperature() const { return u8(1792); }
  uint8_t temperatureThreshold() const { return u8(1793); }
  uint8_t maximumTemperature() const { return u8(1794); }
  uint8_t blockExponent() const { return u8(1795); }
  uint16_t powerOnHours() const { return u16(1858); }
  uint16_t percentEnduranceUsed() const { return u16(1860); }
  uint8_t encryptionFlags() const { return u8(1867); }
  uint32_t miscDriveFlags() const { return u32(1932); }
  uint16_t driveEncryptionFlags() const { return u16(1938); }
  uint8_t connectorMode() const { return u8(1946); }
  uint8_t connectorInfo(unsigned k) const { return k < kConnectors ? u8(1947 + k) : 0xFF; }
  uint32_t driveFeatureFlags() const { return u32(2554); }
  uint16_t unsupportedReason() const { return u16(2558); }
  uint8_t extendedDriveDataOemId() const { return u8(2608); }

 private:
  std::vector<uint8_t> m_bytes;
  common::ByteView m_view;
};

}  // namespace Operations
