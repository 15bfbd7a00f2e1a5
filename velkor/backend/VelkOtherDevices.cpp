#include "velkor/backend/VelkOtherDevices.h"

#include <cstring>

VelkCDROMDrive::VelkCDROMDrive(Adapter* adapter, Channel* channel, unsigned long id)
    : CDROMDrive(adapter, channel, id, "", "", "", "", "") {}

bool VelkCDROMDrive::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "VelkCDROMDrive") == 0) return true;
  return CDROMDrive::isInstanceOf(className);
}

VelkOtherDevice::VelkOtherDevice(Adapter* adapter, Channel* channel, unsigned long id, EnumPhysicalDeviceType type)
    : OtherDevice(adapter, channel, id, type, "", "", "", "", "") {}

bool VelkOtherDevice::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "VelkOtherDevice") == 0) return true;
  return OtherDevice::isInstanceOf(className);
}

uint32_t FsaEnclosureInfo::word(size_t at) const {
  return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

void FsaEnclosureInfo::setIndex(uint32_t i) {
  for (int k = 0; k < 4; ++k) bytes[4 + k] = static_cast<uint8_t>(i >> (8 * k));
}

unsigned FsaEnclosureInfo::slotCount() const {
  const auto n = static_cast<int32_t>(word(0x14));
  if (n < 0) return 0;
  return n < static_cast<int32_t>(kMaxSlots) ? static_cast<unsigned>(n) : kMaxSlots;
}

VelkEnclosure::VelkEnclosure(const FsaEnclosureInfo& info, Adapter* adapter, Channel* channel, unsigned long id)
    : Enclosure(adapter, channel, id, "", "", "", "", PHYSICAL_DEVICE_READY, ""), info_(info) {
  info_.setTaken();
}

bool VelkEnclosure::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "VelkEnclosure") == 0) return true;
  return Enclosure::isInstanceOf(className);
}
