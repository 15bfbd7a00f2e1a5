#include "velkor/backend/VelkOtherDevices.h"

#include <cstring>
#include <memory>
#include <vector>

#include "common/ByteView.h"
#include "velkor/model/EnclosureItem.h"
#include "velkor/model/Safte.h"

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
  return common::ByteView(bytes).u32le(at).value_or(0);
}

void FsaEnclosureInfo::setIndex(uint32_t i) {
  for (int k = 0; k < 4; ++k) bytes[4 + k] = static_cast<uint8_t>(i >> (8 * k));
}

unsigned FsaEnclosureInfo::countAt(size_t at) const {
  const uint32_t n = word(at);
  return n < kMaxSlots ? n : kMaxSlots;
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

namespace {

SafteFan::STATUS fanStatus(uint8_t code) {
  switch (code) {
    case 1: return SafteFan::FAN_OPERATIONAL;
    case 2: return SafteFan::FAN_MALFUNCTIONING;
    case 4: return SafteFan::FAN_NOT_INSTALLED;
    default: return SafteFan::FAN_UNKNOWN;
  }
}

SaftePowerSupply::STATUS powerStatus(uint8_t code) {
  switch (code) {
    case 1: return SaftePowerSupply::POWER_OPERATIONAL_ON;
    case 2: return SaftePowerSupply::POWER_OPERATIONAL_OFF;
    case 4: return SaftePowerSupply::POWER_MALFUNCTIONING_ON;
    case 8: return SaftePowerSupply::POWER_MALFUNCTIONING_OFF;
    case 16: return SaftePowerSupply::POWER_PRESENT;
    case 32: return SaftePowerSupply::POWER_NOT_PRESENT;
    default: return SaftePowerSupply::POWER_UNKNOWN;
  }
}

}  // namespace

void VelkEnclosure::build() {
  const FsaEnclosureInfo& e = info_;
  // The counts as the controller gives them, each as the page byte holds it.
  const unsigned f = e.word(0x0C) & 0xFF, p = e.word(0x10) & 0xFF, s = e.word(0x14) & 0xFF,
                 t = e.word(0x1C) & 0xFF;
  SAFTE_CONFIG page{};
  page.bytes[0] = static_cast<unsigned char>(f);
  page.bytes[1] = static_cast<unsigned char>(p);
  page.bytes[2] = static_cast<unsigned char>(s);
  page.bytes[3] = static_cast<unsigned char>(e.word(0x18) & 0xFF);
  page.bytes[4] = static_cast<unsigned char>(t);
  page.bytes[5] = e.word(0x20) != 0 ? 1 : 0;

  // The status page, laid out as the enclosure's own status page would be;
  // only the first 16 of each kind are in the record.
  std::vector<unsigned char> status(f + p + s + t + 37, 0);
  const auto capped = [](unsigned n) { return n < FsaEnclosureInfo::kMaxSlots ? n : FsaEnclosureInfo::kMaxSlots; };
  size_t at = 0;
  for (unsigned i = 0; i < capped(f); ++i) status[at + i] = e.bytes[0xCC + i];
  at += f;
  for (unsigned i = 0; i < capped(p); ++i) status[at + i] = e.bytes[0xDC + i];
  at += p;
  for (unsigned j = 0; j < capped(s); ++j) status[at + j] = static_cast<unsigned char>(e.slotDeviceId(j) & 0xFF);
  at += s;
  status[at] = e.bytes[0xEC];
  status[at + 1] = e.word(0xB8) != 0 ? 1 : 0;
  at += 2;
  for (unsigned j = 0; j < capped(t); ++j) status[at + j] = e.bytes[0xFC + 2 * j];
  at += t;
  status[at] = static_cast<unsigned char>(e.word(0xC8) & 0xFF);
  status[at + 1] = static_cast<unsigned char>(e.word(0xC8) & 0xFF);

  auto config = std::make_unique<SafteConfig>();
  config->initFieldsFromData(&page);
  auto configChild = std::make_unique<SafteConfig>();
  configChild->initFieldsFromData(&page);
  auto state = std::make_unique<SafteStatus>();
  const bool statusRead = state->initFieldsFromData(*configChild, status.data(), status.size());
  auto stateChild = std::make_unique<SafteStatus>();
  stateChild->initFieldsFromData(*configChild, status.data(), status.size());
  addChild(configChild.release());
  addChild(stateChild.release());
  setSafteRecords(std::move(config), std::move(state));
  safteDataValid_ = statusRead;

  // Each item adds itself to the enclosure, which owns it.
  for (unsigned i = 0; i < e.countAt(0x0C); ++i) new SafteFan(this, fanStatus(e.bytes[0xCC + i]), i);
  for (unsigned i = 0; i < e.countAt(0x1C); ++i) {
    const auto temperature = static_cast<int16_t>(e.bytes[0xFC + 2 * i] | e.bytes[0xFD + 2 * i] << 8);
    new SafteTempSensor(this, temperature, ((e.word(0xC8) >> i) & 1) != 0, i);
  }
  for (unsigned j = 0; j < e.countAt(0x10); ++j) new SaftePowerSupply(this, powerStatus(e.bytes[0xDC + j]), j);
  for (unsigned j = 0; j < e.countAt(0x14); ++j) new SafteSlot(this, e.slotDeviceId(j), e.bytes[0x3FF + 4 * j], j);
}
