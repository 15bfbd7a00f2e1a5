#include "velkor/model/SESElement.h"

#include <cstring>
#include <memory>

#include "velkor/model/SASPhy.h"
#include "velkor/model/SES2EnclosureDevice.h"
#include "velkor/model/Writer.h"
#include "velkor/support/SimpleXmlParser.h"

namespace {
bool isName(const char* className, const char* name) {
  return className && std::strcmp(className, name) == 0;
}

void writeSas(Writer* w, const SESSasDetails& s) {
  w->writeBool("notAllPhys", s.notAllPhys);
  w->writeBool("eip", s.eip);
  w->writeBool("invalid", s.invalid);
  w->writeULong("elementIndex", s.elementIndex);
  w->writeUShort("descriptorType", static_cast<unsigned short>(s.descriptorType));
  w->writeULong("bayNumber", s.bayNumber);
}

void readSas(const XmlAttributeList_C& l, SESSasDetails& s) {
  if (l.Exists("notAllPhys")) s.notAllPhys = l.GetBool("notAllPhys");
  if (l.Exists("eip")) s.eip = l.GetBool("eip");
  if (l.Exists("invalid")) s.invalid = l.GetBool("invalid");
  if (l.Exists("elementIndex")) s.elementIndex = l.GetULong("elementIndex");
  if (l.Exists("descriptorType"))
    s.descriptorType = static_cast<int32_t>(l.GetLong("descriptorType"));
  if (l.Exists("bayNumber")) s.bayNumber = l.GetULong("bayNumber");
}

// Collects the attributes of the slot's element and builds its phys.
void collectSasElement(RaidObject& self, XmlAttributeList_C& list, SimpleXmlParser& parser) {
  do {
    const char* element = parser.getElementName();
    if (!element) continue;
    if (std::strcmp(element, "SESElement") == 0) {
      if (parser.isElementEnd()) break;
      if (parser.getAttributeName())
        list.Append(parser.getAttributeName(), parser.getAttributeValue());
    } else if (std::strcmp(element, "SASPhy") == 0 && parser.isElementStart()) {
      auto phy = std::make_unique<SASPhy>(parser);
      self.addChild(phy.release());
    }
  } while (parser.parseNext());
}
}  // namespace

SESElement::SESElement(uint64_t rawStatus, const char* descriptor, int32_t type)
    : rawStatus_(rawStatus), descriptor_(descriptor ? descriptor : ""), type_(type) {}

bool SESElement::isInstanceOf(const char* n) const { return isName(n, "SESElement"); }

uint64_t SESElement::getStatus() const {
  if (type_ != 6) return rawStatus_;
  int code = statusByte(0) & 0x0F;
  if (code >= 1 && code <= 4) {
    if (statusByte(0) & 0x20) return 2;
    if (statusByte(3) & 0x40) return 3;
    return (statusByte(3) & 0x0F) ? 4 : 1;
  }
  if (code == 0 || (code >= 6 && code <= 8)) return 2;
  return 0;
}

void SESElement::writeTo(Writer* w) const {
  RaidObject::writeTo(w);
  w->writeULong("status", getStatus());
  w->writeString("descriptor", descriptor_.c_str());
  w->writeInt("elementType", type_);
}

void SESElement::descendantAdded(RaidObject* d) {
  RaidObject::descendantAdded(d);
  if (d) d->getAddr2().setItemID(addr.getItemID());
}

void SESElement::build() {
  const XmlAttributeList_C& l = attributes;
  if (l.Exists("status")) rawStatus_ = l.GetULong("status");
  if (l.Exists("descriptor")) descriptor_ = l.GetValue("descriptor");
  if (l.Exists("elementType")) type_ = static_cast<int32_t>(l.GetLong("elementType"));
}

Ret SESElement::setControlBytes(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
  RaidObject* p = getParent();
  if (!p || !p->isInstanceOf("SES2EnclosureDevice")) return Ret(Ret::kNotSupported);
  return static_cast<SES2EnclosureDevice*>(p)->setElementControlBytes(*this, b0, b1, b2, b3);
}

SESDevice::SESDevice(uint64_t rawStatus, const char* descriptor, int32_t protocolIdentifier)
    : SESElement(rawStatus, descriptor, 1), protocolIdentifier_(protocolIdentifier) {}

bool SESDevice::isInstanceOf(const char* n) const {
  return isName(n, "SESDevice") || SESElement::isInstanceOf(n);
}

uint64_t SESDevice::getSlotAddress() const { return rawStatus_ == 6 ? 0x7FFFFFFF : statusByte(1); }

void SESDevice::writeTo(Writer* w) const {
  SESElement::writeTo(w);
  w->writeInt("protocolIdentifier", protocolIdentifier_);
}

void SESDevice::build() {
  SESElement::build();
  if (attributes.Exists("protocolIdentifier"))
    protocolIdentifier_ = static_cast<int32_t>(attributes.GetLong("protocolIdentifier"));
}

SESArrayDevice::SESArrayDevice(uint64_t rawStatus, const char* descriptor,
                               int32_t protocolIdentifier)
    : SESElement(rawStatus, descriptor, 23), protocolIdentifier_(protocolIdentifier) {}

bool SESArrayDevice::isInstanceOf(const char* n) const {
  return isName(n, "SESArrayDevice") || SESElement::isInstanceOf(n);
}

void SESArrayDevice::writeTo(Writer* w) const {
  SESElement::writeTo(w);
  w->writeInt("protocolIdentifier", protocolIdentifier_);
}

void SESArrayDevice::build() {
  SESElement::build();
  if (attributes.Exists("protocolIdentifier"))
    protocolIdentifier_ = static_cast<int32_t>(attributes.GetLong("protocolIdentifier"));
}

bool SESDeviceSAS::isInstanceOf(const char* n) const {
  return isName(n, "SESDeviceSAS") || SESDevice::isInstanceOf(n);
}

void SESDeviceSAS::writeTo(Writer* w) const {
  SESDevice::writeTo(w);
  writeSas(w, sas);
}

void SESDeviceSAS::descendantAdded(RaidObject* d) {
  SESDevice::descendantAdded(d);
  if (d && d->isInstanceOf("SASPhy")) phys_.push_back(static_cast<SASPhy*>(d));
}

void SESDeviceSAS::build(SimpleXmlParser& parser) {
  sas = SESSasDetails{};
  sas.elementIndex = 0;
  sas.bayNumber = 0;
  collectSasElement(*this, attributes, parser);
  SESDevice::build();
  readSas(attributes, sas);
}

bool SESArrayDeviceSAS::isInstanceOf(const char* n) const {
  return isName(n, "SESArrayDeviceSAS") || SESArrayDevice::isInstanceOf(n);
}

void SESArrayDeviceSAS::writeTo(Writer* w) const {
  SESArrayDevice::writeTo(w);
  writeSas(w, sas);
}

void SESArrayDeviceSAS::descendantAdded(RaidObject* d) {
  SESArrayDevice::descendantAdded(d);
  if (d && d->isInstanceOf("SASPhy")) phys_.push_back(static_cast<SASPhy*>(d));
}

void SESArrayDeviceSAS::build(SimpleXmlParser& parser) {
  sas = SESSasDetails{};
  sas.elementIndex = 0;
  sas.bayNumber = 0;
  collectSasElement(*this, attributes, parser);
  SESArrayDevice::build();
  readSas(attributes, sas);
}
