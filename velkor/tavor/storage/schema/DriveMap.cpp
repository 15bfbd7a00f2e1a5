#include "velkor/tavor/storage/schema/DriveMap.h"

#include <algorithm>
#include <cstring>

#include "common/ByteView.h"

bool DriveMap::test(std::size_t drive) const {
  return drive / 8 < bits.size() && (bits[drive / 8] >> (drive % 8) & 1) != 0;
}

void DriveMap::set(std::size_t drive, bool value) {
  if (drive / 8 >= bits.size()) return;
  const uint8_t mask = static_cast<uint8_t>(1u << (drive % 8));
  bits[drive / 8] = static_cast<uint8_t>(value ? bits[drive / 8] | mask : bits[drive / 8] & ~mask);
}

std::size_t DriveMap::count() const {
  std::size_t n = 0;
  for (uint8_t b : bits) n += static_cast<std::size_t>(__builtin_popcount(b));
  return n;
}

void DriveMap::InitializeDriveMap() { bits.assign(length, 0); }

bool DriveMap::locate(const uint8_t* buffer, std::size_t capacity, std::size_t& at) const {
  if (indirectWidth == 0) {
    at = offset;
  } else {
    if (offset + indirectWidth > capacity) return false;
    at = common::ByteView(buffer, capacity).uintLe(offset, indirectWidth).value_or(0);
  }
  return at + length <= capacity;
}

PhysicalDriveDriveMap3::PhysicalDriveDriveMap3(BMICDevice& device, const Layout& layout,
                                               const uint8_t* buffer, std::size_t capacity)
    : layout_(layout) {
  choose(device);
  std::size_t at = 0;
  if (!locate(buffer, capacity, at)) {
    valid_ = false;
    return;
  }
  std::memcpy(bits.data(), buffer + at, length);
}

PhysicalDriveDriveMap3::PhysicalDriveDriveMap3(BMICDevice& device, const Layout& layout,
                                               const DriveMap& from)
    : layout_(layout) {
  choose(device);
  std::copy_n(from.bits.begin(), std::min<std::size_t>(from.bits.size(), length), bits.begin());
  valid_ = from.valid() && from.bits.size() >= length;
}

void PhysicalDriveDriveMap3::choose(BMICDevice& device) {
  offset = 0;
  length = 0;
  scalar = false;
  indirectWidth = 0;
  const uint16_t units = device.maxPhysicalUnits();
  if (units > 128) {
    offset = layout_.o3;
    indirectWidth = static_cast<uint8_t>(layout_.l3);
    length = (static_cast<uint64_t>(units) + 7) / 8;
  } else {
    offset = layout_.o2;
    length = layout_.l2;
  }
  InitializeDriveMap();
}

bool PhysicalDriveDriveMap3::WriteToPreProcess(uint8_t* buffer, std::size_t capacity) const {
  const std::size_t end = std::max<std::size_t>({static_cast<std::size_t>(layout_.o1) + layout_.l1,
                                                 static_cast<std::size_t>(layout_.o2) + layout_.l2,
                                                 static_cast<std::size_t>(layout_.o3) + layout_.l3});
  if (end > capacity) return false;
  std::memset(buffer + layout_.o1, 0, layout_.l1);
  if (indirectWidth != 0)
    std::memset(buffer + layout_.o2, 0, layout_.l2);
  else
    std::memset(buffer + layout_.o3, 0, layout_.l3);
  return true;
}

bool PhysicalDriveDriveMap3::WriteTo(uint8_t* buffer, std::size_t capacity) const {
  std::size_t at = 0;
  if (!valid_ || !locate(buffer, capacity, at)) return false;
  if (!WriteToPreProcess(buffer, capacity)) return false;
  std::memcpy(buffer + at, bits.data(), length);
  return true;
}

DriveMap2::DriveMap2(uint16_t units, const Layout& layout, const uint8_t* buffer, std::size_t capacity)
    : layout_(layout) {
  if (units > 8u * layout.l1) {
    offset = layout.o2;
    indirectWidth = static_cast<uint8_t>(layout.l2);
    length = (static_cast<uint64_t>(units) + 7) / 8;
  } else {
    offset = layout.o1;
    length = layout.l1;
  }
  InitializeDriveMap();
  std::size_t at = 0;
  if (buffer == nullptr || !locate(buffer, capacity, at)) {
    valid_ = buffer == nullptr;
    return;
  }
  std::memcpy(bits.data(), buffer + at, length);
}

bool DriveMap2::WriteToPreProcess(uint8_t* buffer, std::size_t capacity) const {
  if (indirectWidth == 0) return true;
  if (static_cast<std::size_t>(layout_.o1) + layout_.l1 > capacity) return false;
  std::memset(buffer + layout_.o1, 0, layout_.l1);
  return true;
}

bool DriveMap2::WriteTo(uint8_t* buffer, std::size_t capacity) const {
  std::size_t at = 0;
  if (!valid_ || !locate(buffer, capacity, at) || !WriteToPreProcess(buffer, capacity)) return false;
  std::memcpy(buffer + at, bits.data(), length);
  return true;
}

DriveMap1::DriveMap1(BMICDevice& device, uint16_t o, uint16_t l, const uint8_t* buffer, std::size_t capacity) {
  offset = o;
  indirectWidth = static_cast<uint8_t>(l);
  length = (static_cast<uint64_t>(device.maxPhysicalUnits()) + 7) / 8;
  InitializeDriveMap();
  std::size_t at = 0;
  if (buffer == nullptr || !locate(buffer, capacity, at)) {
    valid_ = buffer == nullptr;
    return;
  }
  std::memcpy(bits.data(), buffer + at, length);
}

bool DriveMap1::WriteTo(uint8_t* buffer, std::size_t capacity) const {
  std::size_t at = 0;
  if (!valid_ || !locate(buffer, capacity, at)) return false;
  std::memcpy(buffer + at, bits.data(), length);
  return true;
}
