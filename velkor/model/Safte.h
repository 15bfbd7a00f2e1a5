// The decoded configuration and status blocks of a SAF-TE enclosure
// processor. Both are model objects, written with the configuration.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velkor/model/RaidObject.h"

class Enclosure;
class SimpleXmlParser;

// The raw 64-byte Read Enclosure Configuration block.
struct SAFTE_CONFIG {
  unsigned char bytes[64];
};

class SafteConfig : public RaidObject {
 public:
  static constexpr size_t kReservedSize = 58;

  SafteConfig() = default;
  // Copies the counts and the flags; the reserved area is not copied.
  SafteConfig(const SafteConfig& other);
  SafteConfig(Enclosure* enclosure, SimpleXmlParser& parser);
  SafteConfig& operator=(const SafteConfig&) = delete;
  ~SafteConfig() override = default;

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "SafteConfig"; }
  const char* serializedName() const override { return "SafteConfig"; }
  void writeTo(Writer* writer) const override;
  virtual void build(SimpleXmlParser& parser);

  void initFieldsFromData(const SAFTE_CONFIG* data);
  // Bytes of status data that this configuration describes.
  uint32_t getStatusLength() const;

  uint16_t getFanCount() const { return fanCount; }
  uint16_t getPowerSupplyCount() const { return powerSupplyCount; }
  uint16_t getDeviceSlotCount() const { return deviceSlotCount; }
  uint16_t getDoorLockPresent() const { return doorLockPresent; }
  uint16_t getTempSensorCount() const { return tempSensorCount; }
  uint16_t getAudibleAlarmPresent() const { return audibleAlarmPresent; }
  const unsigned char* getReserved() const { return reserved; }
  uint16_t getVendorUniqueBytes() const { return vendorUniqueBytes; }
  bool isCelsius() const { return celsius; }
  void setFanCount(uint16_t v) { fanCount = v; }
  void setPowerSupplyCount(uint16_t v) { powerSupplyCount = v; }
  void setDeviceSlotCount(uint16_t v) { deviceSlotCount = v; }
  void setDoorLockPresent(uint16_t v) { doorLockPresent = v; }
  void setTempSensorCount(uint16_t v) { tempSensorCount = v; }
  void setAudibleAlarmPresent(uint16_t v) { audibleAlarmPresent = v; }
  void setVendorUniqueBytes(uint16_t v) { vendorUniqueBytes = v; }
  void setCelsius(bool v) { celsius = v; }
  // Copies the bytes up to the first zero byte, at most 58.
  void setReserved(const unsigned char* bytes);

 private:
  uint16_t fanCount = 0;
  uint16_t powerSupplyCount = 0;
  uint16_t deviceSlotCount = 0;
  uint16_t doorLockPresent = 0;
  uint16_t tempSensorCount = 0;
  uint16_t audibleAlarmPresent = 0;
  unsigned char reserved[kReservedSize] = {};
  uint16_t vendorUniqueBytes = 0;
  bool celsius = false;
};

class SafteStatus : public RaidObject {
 public:
  static constexpr int kFans = 32;
  static constexpr int kPowerSupplies = 32;
  static constexpr int kSlots = 64;
  static constexpr int kTempSensors = 32;
  static constexpr unsigned char kUnknown = 0x80;
  static constexpr int kNotFound = 0x7FFFFFFF;

  SafteStatus() { clearFields(); }
  SafteStatus(const SafteStatus& other);
  SafteStatus& operator=(const SafteStatus&) = delete;
  ~SafteStatus() override = default;

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "SafteStatus"; }
  const char* serializedName() const override { return "SafteStatus"; }
  void writeTo(Writer* writer) const override;

  void clearFields();
  // Decodes raw status data of length bytes laid out as the configuration
  // describes. Data shorter than the configuration's status length is
  // refused (false) and leaves the record as it was.
  bool initFieldsFromData(const SafteConfig& config, const unsigned char* data, size_t length);
  int getSlotNumberFromDeviceID(int id) const;
  int getDeviceIDFromSlotNumber(int slot) const;

  const unsigned char* getFanStatus() const { return fanStatus; }
  const unsigned char* getPowerSupplyStatus() const { return powerSupplyStatus; }
  unsigned char getDoorLockStatus() const { return doorLockStatus; }
  unsigned char getSpeakerStatus() const { return speakerStatus; }
  const unsigned char* getTempSensorValues() const { return tempSensorValue; }
  const unsigned char* getTempFlags() const { return tempFlags; }
  int32_t getFanCount() const { return fanCount; }
  int32_t getPowerSupplyCount() const { return powerSupplyCount; }
  int32_t getSlotCount() const { return slotCount; }
  int32_t getTempSensorCount() const { return tempSensorCount; }

 private:
  unsigned char fanStatus[kFans];
  unsigned char powerSupplyStatus[kPowerSupplies];
  unsigned char slotDeviceId[kSlots];
  unsigned char doorLockStatus;
  unsigned char speakerStatus;
  unsigned char tempSensorValue[kTempSensors];
  unsigned char tempFlags[4];
  int32_t fanCount;
  int32_t powerSupplyCount;
  int32_t slotCount;
  int32_t tempSensorCount;
};
