// The parts of a SAF-TE enclosure as children of the enclosure: drive slots,
// power supplies, fans, temperature sensors and any other element it reports.
// An item attaches itself to its enclosure once fully constructed, so the
// enclosure lists it under its final kind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "velkor/model/RaidObject.h"

class Enclosure;
class SimpleXmlParser;

// Field-replaceable-unit information of an enclosure item.
class QbxFruInfo {
 public:
  const char* getPartNum() const { return partNum.c_str(); }
  const char* getSerialNum() const { return serialNum.c_str(); }
  const char* getVendor() const { return vendor.c_str(); }
  const char* getDateOfManufacture() const { return dateOfManufacture.c_str(); }
  const char* getType() const { return type.c_str(); }
  void setPartNum(const char* text) { partNum = text ? text : ""; }
  void setSerialNum(const char* text) { serialNum = text ? text : ""; }
  void setVendor(const char* text) { vendor = text ? text : ""; }
  void setDateOfManufacture(const char* text) { dateOfManufacture = text ? text : ""; }
  void setType(const char* text) { type = text ? text : ""; }

 private:
  std::string partNum, serialNum, vendor, dateOfManufacture, type;
};

class EnclosureItem : public RaidObject {
 public:
  // Numbered as the SES element type codes; other codes are kept unchanged.
  enum ITEM_TYPE : int32_t {
    ITEM_DEVICE_SLOT = 1,
    ITEM_POWER_SUPPLY = 2,
    ITEM_FAN = 3,
    ITEM_TEMPERATURE_SENSOR = 4,
  };

  // Makes the item and adds it to the enclosure's children.
  EnclosureItem(Enclosure* enclosure, ITEM_TYPE itemType, uint64_t itemNum);
  EnclosureItem(const EnclosureItem&) = delete;
  EnclosureItem& operator=(const EnclosureItem&) = delete;
  ~EnclosureItem() override;

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "EnclosureItem"; }
  const char* serializedName() const override { return "EnclosureItem"; }
  void writeTo(Writer* writer) const override;
  // The saved form carries no item attributes.
  void writeToXML(Writer*) const override {}
  // Applies the collected attributes.
  virtual void build();

  Enclosure* getEnclosure() const { return enclosure_; }
  ITEM_TYPE getItemType() const { return itemType_; }
  uint64_t getItemNum() const { return itemNum_; }
  QbxFruInfo* getQbxFruInfo() const { return fruInfo_.get(); }
  // Takes over the record.
  void setQbxFruInfo(QbxFruInfo* info) { fruInfo_.reset(info); }

 protected:
  struct NoAttach {};
  // For subclasses, which attach the item at the end of their own constructor.
  EnclosureItem(Enclosure* enclosure, ITEM_TYPE itemType, uint64_t itemNum, NoAttach);
  void attachToEnclosure();
  // Collects the element's attributes and applies the common ones.
  void readElement(SimpleXmlParser& parser, const char* element);

 private:
  Enclosure* enclosure_;
  ITEM_TYPE itemType_;
  uint64_t itemNum_;
  std::unique_ptr<QbxFruInfo> fruInfo_;
};

class SafteFan : public EnclosureItem {
 public:
  enum STATUS : int32_t {
    FAN_OPERATIONAL = 0x00,
    FAN_MALFUNCTIONING = 0x01,
    FAN_NOT_INSTALLED = 0x02,
    FAN_UNKNOWN = 0x80,
  };
  SafteFan(Enclosure* enclosure, STATUS status, uint64_t itemNum);
  SafteFan(Enclosure* enclosure, uint64_t itemNum, SimpleXmlParser& parser);

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "SafteFan"; }
  const char* serializedName() const override { return "Fan"; }
  void writeTo(Writer* writer) const override;
  void writeToXML(Writer*) const override {}
  void build() override { EnclosureItem::build(); }
  virtual void build(SimpleXmlParser& parser);

  STATUS getStatus() const { return status_; }

 private:
  STATUS status_ = FAN_UNKNOWN;
};

class SaftePowerSupply : public EnclosureItem {
 public:
  enum STATUS : int32_t {
    POWER_OPERATIONAL_ON = 0x00,
    POWER_OPERATIONAL_OFF = 0x01,
    POWER_MALFUNCTIONING_ON = 0x10,
    POWER_MALFUNCTIONING_OFF = 0x11,
    POWER_NOT_PRESENT = 0x20,
    POWER_PRESENT = 0x21,
    POWER_UNKNOWN = 0x80,
  };
  SaftePowerSupply(Enclosure* enclosure, STATUS status, uint64_t itemNum);
  SaftePowerSupply(Enclosure* enclosure, uint64_t itemNum, SimpleXmlParser& parser);

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "SaftePowerSupply"; }
  const char* serializedName() const override { return "PowerSupply"; }
  void writeTo(Writer* writer) const override;
  void writeToXML(Writer*) const override {}
  void build() override { EnclosureItem::build(); }
  virtual void build(SimpleXmlParser& parser);

  STATUS getStatus() const { return status_; }

 private:
  STATUS status_ = POWER_UNKNOWN;
};

class SafteSlot : public EnclosureItem {
 public:
  SafteSlot(Enclosure* enclosure, uint64_t scsiID, unsigned char slotStatus, uint64_t itemNum);
  SafteSlot(Enclosure* enclosure, uint64_t itemNum, SimpleXmlParser& parser);

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "SafteSlot"; }
  const char* serializedName() const override { return "Slot"; }
  void writeTo(Writer* writer) const override;
  void writeToXML(Writer*) const override {}
  void build() override { EnclosureItem::build(); }
  virtual void build(SimpleXmlParser& parser);

  // Bit 0 inserted, bit 1 ready for insertion or removal, bit 2 prepared for
  // operation; the other bits are ignored.
  void setSlotStatus(unsigned char status);
  uint64_t getScsiID() const { return scsiID_; }
  bool isDeviceInserted() const { return deviceInserted_; }
  bool isReadyForInsertionRemoval() const { return readyForInsertionRemoval_; }
  bool isPreparedForOperation() const { return preparedForOperation_; }

 private:
  uint64_t scsiID_ = 0;
  bool deviceInserted_ = false;
  bool readyForInsertionRemoval_ = false;
  bool preparedForOperation_ = false;
};

class SafteTempSensor : public EnclosureItem {
 public:
  SafteTempSensor(Enclosure* enclosure, int32_t temperature, bool outOfRange, uint64_t itemNum);
  SafteTempSensor(Enclosure* enclosure, uint64_t itemNum, SimpleXmlParser& parser);

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "SafteTempSensor"; }
  const char* serializedName() const override { return "TempSensor"; }
  void writeTo(Writer* writer) const override;
  void writeToXML(Writer*) const override {}
  void build() override { EnclosureItem::build(); }
  virtual void build(SimpleXmlParser& parser);

  // The raw SAF-TE temperature byte, which counts from -10 degrees.
  void setTemperature(unsigned char raw) { temperature_ = static_cast<int32_t>(raw) - 10; }
  int32_t getTemperature() const { return temperature_; }
  bool isOutOfRange() const { return outOfRange_; }

 private:
  int32_t temperature_ = 0;
  bool outOfRange_ = false;
};
