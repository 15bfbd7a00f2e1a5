#include "velkor/model/EnclosureItem.h"

#include <cstring>

#include "velkor/model/Enclosure.h"
#include "velkor/model/Writer.h"
#include "velkor/support/SimpleXmlParser.h"

EnclosureItem::EnclosureItem(Enclosure* enclosure, ITEM_TYPE itemType, uint64_t itemNum)
    : EnclosureItem(enclosure, itemType, itemNum, NoAttach{}) {
  attachToEnclosure();
}

EnclosureItem::EnclosureItem(Enclosure* enclosure, ITEM_TYPE itemType, uint64_t itemNum, NoAttach)
    : enclosure_(enclosure), itemType_(itemType), itemNum_(itemNum) {}

EnclosureItem::~EnclosureItem() = default;

void EnclosureItem::attachToEnclosure() {
  if (enclosure_ != nullptr) enclosure_->addChild(this);
}

bool EnclosureItem::isInstanceOf(const char* className) const {
  if (className != nullptr && std::strcmp(className, "EnclosureItem") == 0) return true;
  return RaidObject::isInstanceOf(className);
}

void EnclosureItem::writeTo(Writer* w) const {
  RaidObject::writeTo(w);
  w->writeInt("itemType", itemType_);
  w->writeULong("itemNum", itemNum_);
  if (fruInfo_) {
    w->writeUnformattedString("fruPartNum", fruInfo_->getPartNum());
    w->writeUnformattedString("fruSerialNum", fruInfo_->getSerialNum());
    w->writeString("fruDateOfMfr", fruInfo_->getDateOfManufacture());
    w->writeUnformattedString("fruVendor", fruInfo_->getVendor());
    w->writeUnformattedString("fruType", fruInfo_->getType());
  }
}

void EnclosureItem::build() {
  initBaseAttributes();
  const XmlAttributeList_C& l = attributes;
  if (l.Exists("itemType")) itemType_ = static_cast<ITEM_TYPE>(l.GetLong("itemType"));
  if (l.Exists("itemNum")) itemNum_ = l.GetU64("itemNum");
  // The vendor is not read back.
  const struct {
    const char* name;
    void (QbxFruInfo::*set)(const char*);
  } kFruTexts[] = {
      {"fruPartNum", &QbxFruInfo::setPartNum},
      {"fruSerialNum", &QbxFruInfo::setSerialNum},
      {"fruDateOfMfr", &QbxFruInfo::setDateOfManufacture},
      {"fruType", &QbxFruInfo::setType},
  };
  for (const auto& text : kFruTexts) {
    if (!l.Exists(text.name)) continue;
    if (!fruInfo_) fruInfo_ = std::make_unique<QbxFruInfo>();
    (fruInfo_.get()->*text.set)(l.GetValue(text.name));
  }
}

void EnclosureItem::readElement(SimpleXmlParser& parser, const char* element) {
  collectElement(parser, element);
  EnclosureItem::build();
}

// Fans.

SafteFan::SafteFan(Enclosure* enclosure, STATUS status, uint64_t itemNum)
    : EnclosureItem(enclosure, ITEM_FAN, itemNum, NoAttach{}), status_(status) {
  attachToEnclosure();
}

SafteFan::SafteFan(Enclosure* enclosure, uint64_t itemNum, SimpleXmlParser& parser)
    : EnclosureItem(enclosure, ITEM_FAN, itemNum, NoAttach{}) {
  build(parser);
  attachToEnclosure();
}

bool SafteFan::isInstanceOf(const char* className) const {
  if (className != nullptr && std::strcmp(className, "SafteFan") == 0) return true;
  return EnclosureItem::isInstanceOf(className);
}

void SafteFan::writeTo(Writer* w) const {
  EnclosureItem::writeTo(w);
  w->writeInt("fanStatus", status_);
}

void SafteFan::build(SimpleXmlParser& parser) {
  readElement(parser, "Fan");
  if (attributes.Exists("fanStatus"))
    status_ = static_cast<STATUS>(attributes.GetULong("fanStatus"));
}

// Power supplies.

SaftePowerSupply::SaftePowerSupply(Enclosure* enclosure, STATUS status, uint64_t itemNum)
    : EnclosureItem(enclosure, ITEM_POWER_SUPPLY, itemNum, NoAttach{}), status_(status) {
  attachToEnclosure();
}

SaftePowerSupply::SaftePowerSupply(Enclosure* enclosure, uint64_t itemNum, SimpleXmlParser& parser)
    : EnclosureItem(enclosure, ITEM_POWER_SUPPLY, itemNum, NoAttach{}) {
  build(parser);
  attachToEnclosure();
}

bool SaftePowerSupply::isInstanceOf(const char* className) const {
  if (className != nullptr && std::strcmp(className, "SaftePowerSupply") == 0) return true;
  return EnclosureItem::isInstanceOf(className);
}

void SaftePowerSupply::writeTo(Writer* w) const {
  EnclosureItem::writeTo(w);
  w->writeInt("powerSupplyStatus", status_);
}

void SaftePowerSupply::build(SimpleXmlParser& parser) {
  readElement(parser, "PowerSupply");
  if (attributes.Exists("powerSupplyStatus"))
    status_ = static_cast<STATUS>(attributes.GetULong("powerSupplyStatus"));
}

// Slots.

SafteSlot::SafteSlot(Enclosure* enclosure, uint64_t scsiID, unsigned char slotStatus,
                     uint64_t itemNum)
    : EnclosureItem(enclosure, ITEM_DEVICE_SLOT, itemNum, NoAttach{}), scsiID_(scsiID) {
  setSlotStatus(slotStatus);
  attachToEnclosure();
}

SafteSlot::SafteSlot(Enclosure* enclosure, uint64_t itemNum, SimpleXmlParser& parser)
    : EnclosureItem(enclosure, ITEM_DEVICE_SLOT, itemNum, NoAttach{}) {
  build(parser);
  attachToEnclosure();
}

bool SafteSlot::isInstanceOf(const char* className) const {
  if (className != nullptr && std::strcmp(className, "SafteSlot") == 0) return true;
  return EnclosureItem::isInstanceOf(className);
}

void SafteSlot::setSlotStatus(unsigned char status) {
  deviceInserted_ = (status & 0x01) != 0;
  readyForInsertionRemoval_ = (status & 0x02) != 0;
  preparedForOperation_ = (status & 0x04) != 0;
}

void SafteSlot::writeTo(Writer* w) const {
  EnclosureItem::writeTo(w);
  w->writeULong("scsiID", scsiID_);
  w->writeULong("deviceInserted", deviceInserted_ ? 1 : 0);
  w->writeULong("readyForInsertionRemoval", readyForInsertionRemoval_ ? 1 : 0);
  w->writeULong("preparedForOperation", preparedForOperation_ ? 1 : 0);
}

void SafteSlot::build(SimpleXmlParser& parser) {
  readElement(parser, "Slot");
  const XmlAttributeList_C& l = attributes;
  if (l.Exists("scsiID")) scsiID_ = l.GetU64("scsiID");
  if (l.Exists("deviceInserted")) deviceInserted_ = l.GetBool("deviceInserted");
  if (l.Exists("readyForInsertionRemoval"))
    readyForInsertionRemoval_ = l.GetBool("readyForInsertionRemoval");
  if (l.Exists("preparedForOperation")) preparedForOperation_ = l.GetBool("preparedForOperation");
}

// Temperature sensors.

SafteTempSensor::SafteTempSensor(Enclosure* enclosure, int32_t temperature, bool outOfRange,
                                 uint64_t itemNum)
    : EnclosureItem(enclosure, ITEM_TEMPERATURE_SENSOR, itemNum, NoAttach{}),
      temperature_(temperature),
      outOfRange_(outOfRange) {
  attachToEnclosure();
}

SafteTempSensor::SafteTempSensor(Enclosure* enclosure, uint64_t itemNum, SimpleXmlParser& parser)
    : EnclosureItem(enclosure, ITEM_TEMPERATURE_SENSOR, itemNum, NoAttach{}) {
  build(parser);
  attachToEnclosure();
}

bool SafteTempSensor::isInstanceOf(const char* className) const {
  if (className != nullptr && std::strcmp(className, "SafteTempSensor") == 0) return true;
  return EnclosureItem::isInstanceOf(className);
}

void SafteTempSensor::writeTo(Writer* w) const {
  EnclosureItem::writeTo(w);
  w->writeInt("temperature", temperature_);
  w->writeBool("outOfRange", outOfRange_);
}

void SafteTempSensor::build(SimpleXmlParser& parser) {
  readElement(parser, "TempSensor");
  const XmlAttributeList_C& l = attributes;
  if (l.Exists("temperature")) temperature_ = static_cast<int32_t>(l.GetLong("temperature"));
  if (l.Exists("outOfRange")) outOfRange_ = l.GetBool("outOfRange");
}
