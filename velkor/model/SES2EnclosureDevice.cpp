#include "velkor/model/SES2EnclosureDevice.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "velkor/model/SESElement.h"
#include "velkor/model/Writer.h"
#include "velkor/support/SimpleXmlParser.h"

SES2EnclosureDevice::SES2EnclosureDevice() { deviceType_ = PHYSICAL_DEVICE_ENCLOSURE_SERVICES; }

SES2EnclosureDevice::SES2EnclosureDevice(Adapter* adapter, Channel* channel, uint64_t deviceID,
                                         const char* vendor, const char* model,
                                         const char* serialNumber, const char* firmwareLevel,
                                         EnumPhysicalDeviceState state, const char* fruNumber)
    : PhysicalDevice(adapter, channel, deviceID, PHYSICAL_DEVICE_ENCLOSURE_SERVICES, vendor, model,
                     serialNumber, firmwareLevel, state, fruNumber) {}

SES2EnclosureDevice::SES2EnclosureDevice(const SES2EnclosureDevice& o)
    : PhysicalDevice(o),
      activePath(o.activePath),
      redundantPath(o.redundantPath),
      sepDeviceNumber(o.sepDeviceNumber),
      hasDualDomainPath(o.hasDualDomainPath),
      useSASArrayBays_(o.useSASArrayBays_),
      useSASDeviceBays_(o.useSASDeviceBays_),
      useArrayDescriptors_(o.useArrayDescriptors_),
      useDeviceDescriptors_(o.useDeviceDescriptors_),
      useSlotAddresses_(o.useSlotAddresses_),
      knowSlotIDMethod_(o.knowSlotIDMethod_),
      enclosureID_(o.enclosureID_),
      maximumSlots_(o.maximumSlots_),
      connectorID_(o.connectorID_),
      connectorName_(o.connectorName_),
      sesDataValid_(o.sesDataValid_),
      havePage0_(o.havePage0_),
      havePage1_(o.havePage1_),
      havePage2_(o.havePage2_),
      havePage4_(o.havePage4_),
      havePage7_(o.havePage7_),
      havePage10_(o.havePage10_),
      havePage0E_(o.havePage0E_),
      configurationPage_(o.configurationPage_),
      statusPage_(o.statusPage_),
      statusPage2_(o.statusPage2_),
      elementDescriptorPage_(o.elementDescriptorPage_),
      page0E_(o.page0E_) {
  std::memcpy(enclosureLogicalID_, o.enclosureLogicalID_, sizeof enclosureLogicalID_);
  std::memcpy(enclosureKey_, o.enclosureKey_, sizeof enclosureKey_);
}

SES2EnclosureDevice::SES2EnclosureDevice(Adapter*, Channel*, SimpleXmlParser& parser) {
  buildOrRelease([&] { build(parser); });
}

bool SES2EnclosureDevice::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "SES2EnclosureDevice") == 0) return true;
  return PhysicalDevice::isInstanceOf(className);
}

void SES2EnclosureDevice::addChild(RaidObject* child) {
  if (!child) return;
  child->getAddr2().setItemID(nextItemId_++);
  PhysicalDevice::addChild(child);
}

void SES2EnclosureDevice::addChild(RaidObject* child, unsigned long index) {
  if (!child) return;
  child->getAddr2().setItemID(nextItemId_++);
  PhysicalDevice::addChild(child, index);
}

void SES2EnclosureDevice::descendantAdded(RaidObject* d) {
  PhysicalDevice::descendantAdded(d);
  if (!d || !d->isInstanceOf("SESElement")) return;
  auto* e = static_cast<SESElement*>(d);
  elements_.push_back(e);
  if (d->isInstanceOf("SESDevice")) {
    devices_.push_back(static_cast<SESDevice*>(d));
    if (d->isInstanceOf("SESDeviceSAS")) devicesSas_.push_back(static_cast<SESDeviceSAS*>(d));
  } else if (d->isInstanceOf("SESArrayDevice")) {
    arrayDevices_.push_back(static_cast<SESArrayDevice*>(d));
    if (d->isInstanceOf("SESArrayDeviceSAS"))
      arrayDevicesSas_.push_back(static_cast<SESArrayDeviceSAS*>(d));
  } else {
    others_.push_back(e);
  }
}

const SESElement* SES2EnclosureDevice::nthOfType(int type, unsigned short index) const {
  unsigned seen = 0;
  for (const RaidObject* c : childList()) {
    if (!c->isInstanceOf("SESElement")) continue;
    auto* e = static_cast<const SESElement*>(c);
    if (e->getType() != type) continue;
    if (seen++ == index) return e;
  }
  return nullptr;
}

unsigned SES2EnclosureDevice::countOfType(int type) const {
  unsigned n = 0;
  for (const RaidObject* c : childList())
    if (c->isInstanceOf("SESElement") && static_cast<const SESElement*>(c)->getType() == type) ++n;
  return n;
}

uint64_t SES2EnclosureDevice::statusCode(int type, unsigned short index) const {
  const SESElement* e = nthOfType(type, index);
  return e ? (e->getStatus() & 0x0F) : 6;
}

uint64_t SES2EnclosureDevice::getFanSpeed(unsigned short index) const {
  const SESElement* e = nthOfType(3, index);
  if (!e) return 6;
  return (static_cast<uint64_t>(e->statusByte(1) & 7) * 256 + e->statusByte(2)) * 10;
}

uint64_t SES2EnclosureDevice::getCelciusTemperature(unsigned short index) const {
  const SESElement* e = nthOfType(4, index);
  if (!e || e->statusByte(2) == 0) return 0x7FFFFFFF;
  return static_cast<uint64_t>(static_cast<int64_t>(e->statusByte(2)) - 20);
}

bool SES2EnclosureDevice::isTempOutOfRange() const {
  for (const RaidObject* c : childList()) {
    if (!c->isInstanceOf("SESElement")) continue;
    auto* e = static_cast<const SESElement*>(c);
    if (e->getType() != 4) continue;
    if ((e->statusByte(3) & 0x0F) || (e->getStatus() & 0x0F) == 2) return true;
  }
  return false;
}

uint64_t SES2EnclosureDevice::getSpeakerStatus() const {
  const SESElement* e = nthOfType(6, 0);
  return e ? e->getStatus() : 0;
}

void SES2EnclosureDevice::writeTo(Writer* w) const {
  PhysicalDevice::writeTo(w);
  w->writeInt("sesVersionDescriptor", 992);
  w->writeUnformattedString("enclosureLogicalID", enclosureLogicalID_);
  w->writeULong("enclosureId", enclosureID_);
  w->writeULong("connectorID", connectorID_);
  w->writeUnformattedString("connectorName", connectorName_.c_str());
  w->writeUnformattedString("activePath", activePath.c_str());
  w->writeUnformattedString("redundantPath", redundantPath.c_str());
  w->writeBool("hasDualDomainPath", hasDualDomainPath);
  if (sepDeviceNumber != 0x7FFFFFFF)
    w->writeInt("SEPDeviceNumber", static_cast<int>(sepDeviceNumber));
  if (!connectorIDs_.empty()) {
    bool json = w->isInstanceOf("JSONWriter");
    std::string s = json ? "\"connectorIDVec\": [" : " connectorIDVec=\"";
    for (size_t i = 0; i < connectorIDs_.size(); ++i) {
      if (i) s += ',';
      if (json) s += '"';
      s += std::to_string(connectorIDs_[i]);
      if (json) s += '"';
    }
    s += json ? "]," : "\"";
    w->writeRawString(s.c_str());
  }
}

void SES2EnclosureDevice::build(SimpleXmlParser& parser) {
  do {
    const char* element = parser.getElementName();
    if (!element) continue;
    if (std::strcmp(element, "SESEnclosureDevice") == 0) {
      if (parser.isElementEnd()) break;
      if (parser.getAttributeName())
        attributes.Append(parser.getAttributeName(), parser.getAttributeValue());
    } else if (std::strcmp(element, "SESElement") == 0 && parser.getAttributeName() &&
               std::strcmp(parser.getAttributeName(), "typeName") == 0) {
      const char* type = parser.getAttributeValue() ? parser.getAttributeValue() : "";
      if (std::strstr(type, "SESDeviceSAS")) {
        auto e = std::make_unique<SESDeviceSAS>(6, "", 15);
        e->build(parser);
        addChild(e.release());
      } else if (std::strstr(type, "SESArrayDeviceSAS")) {
        auto e = std::make_unique<SESArrayDeviceSAS>(6, "", 15);
        e->build(parser);
        addChild(e.release());
      } else {
        auto e = std::make_unique<SESElement>(0, "", 0);
        e->collectElement(parser, "SESElement");
        e->build();
        addChild(e.release());
      }
    }
  } while (parser.parseNext());
  PhysicalDevice::build();
}

bool SES2EnclosureDevice::quirkVendor() const { return false; }
