#include "velkor/model/Enclosure.h"

#include <cstring>

#include "velkor/model/EnclosureItem.h"
#include "velkor/model/Writer.h"
#include "velkor/support/SimpleXmlParser.h"

Enclosure::Enclosure() = default;

Enclosure::Enclosure(const Enclosure& other) : PhysicalDevice(other) {}

Enclosure::Enclosure(Adapter* adapter, Channel* channel, uint64_t deviceID, const char* vendor,
                     const char* model, const char* serialNumber, const char* firmwareLevel,
                     EnumPhysicalDeviceState state, const char* fruNumber)
    : PhysicalDevice(adapter, channel, deviceID, PHYSICAL_DEVICE_ENCLOSURE, vendor, model,
                     serialNumber, firmwareLevel, state, fruNumber) {}

// The parent attaches the enclosure; the adapter and channel are not kept.
Enclosure::Enclosure(Adapter*, Channel*, SimpleXmlParser& parser) {
  buildOrRelease([&] { build(parser); });
}

Enclosure::~Enclosure() = default;

bool Enclosure::isInstanceOf(const char* className) const {
  if (className != nullptr && std::strcmp(className, "Enclosure") == 0) return true;
  return PhysicalDevice::isInstanceOf(className);
}

void Enclosure::writeTo(Writer* w) const {
  PhysicalDevice::writeTo(w);
  w->writeBool("safteDataValid", safteDataValid_);
}

void Enclosure::addChild(RaidObject* child) {
  if (child != nullptr) child->getAddr2().setItemID(nextItemId_++);
  PhysicalDevice::addChild(child);
}

void Enclosure::addChild(RaidObject* child, unsigned long index) {
  if (child != nullptr) child->getAddr2().setItemID(nextItemId_++);
  PhysicalDevice::addChild(child, index);
}

void Enclosure::descendantAdded(RaidObject* d) {
  PhysicalDevice::descendantAdded(d);
  if (d == nullptr || !d->isInstanceOf("EnclosureItem")) return;
  auto* item = static_cast<EnclosureItem*>(d);
  items_.push_back(item);
  if (auto* fan = dynamic_cast<SafteFan*>(item)) {
    fans_.push_back(fan);
  } else if (auto* supply = dynamic_cast<SaftePowerSupply*>(item)) {
    powerSupplies_.push_back(supply);
  } else if (auto* slot = dynamic_cast<SafteSlot*>(item)) {
    slots_.push_back(slot);
  } else if (auto* sensor = dynamic_cast<SafteTempSensor*>(item)) {
    tempSensors_.push_back(sensor);
  } else {
    otherItems_.push_back(item);
  }
}

Ret Enclosure::setAlarmState(EnumAlarmState) { return Ret(-1); }

uint16_t Enclosure::getFanCount() const {
  return safteDataValid_ && safteConfig_ ? safteConfig_->getFanCount() : 0;
}

uint16_t Enclosure::getPowerSupplyCount() const {
  return safteDataValid_ && safteConfig_ ? safteConfig_->getPowerSupplyCount() : 0;
}

unsigned char Enclosure::getFanStatus(unsigned short i) const {
  if (!safteDataValid_ || !safteStatus_ || i >= SafteStatus::kFans) return SafteStatus::kUnknown;
  return safteStatus_->getFanStatus()[i];
}

unsigned char Enclosure::getPowerSupplyStatus(unsigned short i) const {
  if (!safteDataValid_ || !safteStatus_ || i >= SafteStatus::kPowerSupplies)
    return SafteStatus::kUnknown;
  return safteStatus_->getPowerSupplyStatus()[i];
}

bool Enclosure::isTempOutOfRange() const {
  if (!safteDataValid_ || !safteStatus_) return false;
  const unsigned char* flags = safteStatus_->getTempFlags();
  return flags[0] != 0 || flags[1] != 0;
}

int Enclosure::getSlotNumberFromDeviceID(int id) const {
  if (!safteDataValid_ || !safteStatus_) return kNoSlot;
  return safteStatus_->getSlotNumberFromDeviceID(id);
}

void Enclosure::build(SimpleXmlParser& parser) {
  // Items are numbered per kind in the order they are read.
  uint64_t fans = 0, supplies = 0, slots = 0, sensors = 0;
  do {
    const char* element = parser.getElementName();
    if (element == nullptr) continue;
    if (std::strcmp(element, "Enclosure") == 0) {
      if (parser.isElementEnd()) break;
      const char* name = parser.getAttributeName();
      if (name == nullptr) continue;
      attributes.Append(name, parser.getAttributeValue());
      if (std::strcmp(name, "itemID") == 0)
        addr.setItemID(attributes.GetU64(attributes.GetCount() - 1));
      continue;
    }
    if (!parser.isElementStart()) continue;
    // Each reader below consumes its element up to its end; the items attach
    // themselves to this enclosure.
    if (std::strcmp(element, "SafteConfig") == 0) {
      auto config = std::make_unique<SafteConfig>(this, parser);
      addChild(config.release());
    } else if (std::strcmp(element, "Fan") == 0) {
      new SafteFan(this, fans++, parser);
    } else if (std::strcmp(element, "PowerSupply") == 0) {
      new SaftePowerSupply(this, supplies++, parser);
    } else if (std::strcmp(element, "Slot") == 0) {
      new SafteSlot(this, slots++, parser);
    } else if (std::strcmp(element, "TempSensor") == 0) {
      new SafteTempSensor(this, sensors++, parser);
    }
    // Anything else ("SafteStatus" and plain items among them) is passed over.
  } while (parser.parseNext());
  PhysicalDevice::build();
  if (attributes.Exists("safteDataValid")) safteDataValid_ = attributes.GetBool("safteDataValid");
}
