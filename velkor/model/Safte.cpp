#include "velkor/model/Safte.h"

#include <cstdio>
#include <cstring>

#include "velkor/model/Writer.h"
#include "velkor/support/SimpleXmlParser.h"

SafteConfig::SafteConfig(const SafteConfig& other)
    : RaidObject(other),
      fanCount(other.fanCount),
      powerSupplyCount(other.powerSupplyCount),
      deviceSlotCount(other.deviceSlotCount),
      doorLockPresent(other.doorLockPresent),
      tempSensorCount(other.tempSensorCount),
      audibleAlarmPresent(other.audibleAlarmPresent),
      vendorUniqueBytes(other.vendorUniqueBytes),
      celsius(other.celsius) {}

SafteConfig::SafteConfig(Enclosure*, SimpleXmlParser& parser) { build(parser); }

bool SafteConfig::isInstanceOf(const char* className) const {
  if (className != nullptr && strcmp(className, "SafteConfig") == 0) return true;
  return RaidObject::isInstanceOf(className);
}

void SafteConfig::initFieldsFromData(const SAFTE_CONFIG* data) {
  if (data == nullptr) return;
  fanCount = data->bytes[0];
  powerSupplyCount = data->bytes[1];
  deviceSlotCount = data->bytes[2];
  doorLockPresent = data->bytes[3];
  tempSensorCount = data->bytes[4];
  audibleAlarmPresent = data->bytes[5];
  celsius = (data->bytes[6] & 0x80) != 0;
  vendorUniqueBytes = data->bytes[63];
}

uint32_t SafteConfig::getStatusLength() const {
  return static_cast<uint32_t>(fanCount) + powerSupplyCount + deviceSlotCount + tempSensorCount + 5;
}

void SafteConfig::setReserved(const unsigned char* bytes) {
  if (bytes == nullptr) return;
  const size_t n = strnlen(reinterpret_cast<const char*>(bytes), kReservedSize);
  memcpy(reserved, bytes, n);
}

void SafteConfig::writeTo(Writer* w) const {
  RaidObject::writeTo(w);
  w->writeInt("fanCount", fanCount);
  w->writeInt("powerSupplyCount", powerSupplyCount);
  w->writeInt("slotCount", deviceSlotCount);
  w->writeInt("doorLockPresent", doorLockPresent);
  w->writeInt("tempSensorCount", tempSensorCount);
  w->writeInt("speakerPresent", audibleAlarmPresent);
  w->writeBool("celsius", celsius);
}

void SafteConfig::build(SimpleXmlParser& parser) {
  collectElement(parser, "SafteConfig");
  initBaseAttributes();
  const XmlAttributeList_C& l = attributes;
  const auto read = [&](const char* name, uint16_t& field) {
    if (l.Exists(name)) field = static_cast<uint16_t>(l.GetLong(name));
  };
  read("fanCount", fanCount);
  read("powerSupplyCount", powerSupplyCount);
  read("slotCount", deviceSlotCount);
  read("doorLockPresent", doorLockPresent);
  read("tempSensorCount", tempSensorCount);
  read("speakerPresent", audibleAlarmPresent);
  if (l.Exists("celsius")) celsius = l.GetBool("celsius");
}

SafteStatus::SafteStatus(const SafteStatus& other) : RaidObject(other) {
  memcpy(fanStatus, other.fanStatus, sizeof fanStatus);
  memcpy(powerSupplyStatus, other.powerSupplyStatus, sizeof powerSupplyStatus);
  memcpy(slotDeviceId, other.slotDeviceId, sizeof slotDeviceId);
  doorLockStatus = other.doorLockStatus;
  speakerStatus = other.speakerStatus;
  memcpy(tempSensorValue, other.tempSensorValue, sizeof tempSensorValue);
  tempFlags[0] = other.tempFlags[0];
  tempFlags[1] = other.tempFlags[1];
  tempFlags[2] = 0;
  tempFlags[3] = 0;
  fanCount = other.fanCount;
  powerSupplyCount = other.powerSupplyCount;
  slotCount = other.slotCount;
  tempSensorCount = other.tempSensorCount;
}

bool SafteStatus::isInstanceOf(const char* className) const {
  if (className != nullptr && strcmp(className, "SafteStatus") == 0) return true;
  return RaidObject::isInstanceOf(className);
}

void SafteStatus::clearFields() {
  memset(fanStatus, kUnknown, sizeof fanStatus);
  memset(powerSupplyStatus, kUnknown, sizeof powerSupplyStatus);
  memset(slotDeviceId, kUnknown, sizeof slotDeviceId);
  doorLockStatus = kUnknown;
  speakerStatus = 0;
  memset(tempSensorValue, 0, sizeof tempSensorValue);
  memset(tempFlags, 0, sizeof tempFlags);
  fanCount = powerSupplyCount = slotCount = tempSensorCount = -1;
}

namespace {

// Takes count bytes from the data into a table of the given capacity; bytes
// beyond the capacity are passed over so that later groups stay aligned.
void takeSafteGroup(const unsigned char* data, size_t& pos, int count, unsigned char* table,
                    int capacity) {
  for (int i = 0; i < count; ++i) {
    if (i < capacity) table[i] = data[pos];
    ++pos;
  }
}

}  // namespace

bool SafteStatus::initFieldsFromData(const SafteConfig& config, const unsigned char* data,
                                     size_t length) {
  if (data == nullptr || length < config.getStatusLength()) return false;
  size_t pos = 0;
  takeSafteGroup(data, pos, config.getFanCount(), fanStatus, kFans);
  takeSafteGroup(data, pos, config.getPowerSupplyCount(), powerSupplyStatus, kPowerSupplies);
  takeSafteGroup(data, pos, config.getDeviceSlotCount(), slotDeviceId, kSlots);
  doorLockStatus = data[pos++];
  speakerStatus = data[pos++];
  takeSafteGroup(data, pos, config.getTempSensorCount(), tempSensorValue, kTempSensors);
  tempFlags[0] = data[pos++];
  tempFlags[1] = data[pos++];
  tempFlags[2] = data[pos++];
  fanCount = config.getFanCount();
  powerSupplyCount = config.getPowerSupplyCount();
  slotCount = config.getDeviceSlotCount();
  tempSensorCount = config.getTempSensorCount();
  return true;
}

int SafteStatus::getSlotNumberFromDeviceID(int id) const {
  for (int slot = 0; slot < kSlots; ++slot) {
    if (slotDeviceId[slot] == id) return slot;
  }
  return kNotFound;
}

int SafteStatus::getDeviceIDFromSlotNumber(int slot) const {
  return static_cast<unsigned>(slot) < static_cast<unsigned>(kSlots) ? slotDeviceId[slot]
                                                                     : kNotFound;
}

namespace {

void writeSafteGroup(Writer* w, const char* pattern, int count, int capacity,
                     const unsigned char* table) {
  const int n = (count < 0 || count > capacity) ? capacity : count;
  for (int i = 0; i < n; ++i) {
    char name[32];
    snprintf(name, sizeof name, pattern, i);
    w->writeInt(name, table[i]);
  }
}

}  // namespace

void SafteStatus::writeTo(Writer* w) const {
  RaidObject::writeTo(w);
  writeSafteGroup(w, "fan%d", fanCount, kFans, fanStatus);
  writeSafteGroup(w, "powerSupply%d", powerSupplyCount, kPowerSupplies, powerSupplyStatus);
  writeSafteGroup(w, "slot%d", slotCount, kSlots, slotDeviceId);
  w->writeInt("doorLock", doorLockStatus);
  w->writeInt("speaker", speakerStatus);
  writeSafteGroup(w, "tempSensor%d", tempSensorCount, kTempSensors, tempSensorValue);
  w->writeInt("tempFlags1", tempFlags[0]);
  w->writeInt("tempFlags2", tempFlags[1]);
}
