#include "velkor/model/Channel.h"

#include <cstring>
#include <memory>

#include "velkor/model/Enclosure.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/OtherDevices.h"
#include "velkor/model/PhysicalDevice.h"
#include "velkor/model/SES2EnclosureDevice.h"
#include "velkor/model/Writer.h"
#include "velkor/support/SimpleXmlParser.h"

namespace {
// The names an other device is written under, and the generic one.
bool isOtherDeviceElement(const char* element) {
  static const char* const names[] = {"PhysicalDevice", "RemovableDrive", "Printer",
                                      "WormDrive",      "Scanner",        "OpticalDrive",
                                      "MediaChanger",   "CommDevice",     "UnknownDevice"};
  for (const char* n : names)
    if (std::strcmp(element, n) == 0) return true;
  return false;
}

bool named(const char* className, const char* a, const char* b) {
  return className && (std::strcmp(className, a) == 0 || std::strcmp(className, b) == 0);
}
}  // namespace

Channel::Channel(Adapter* adapter, unsigned long channelNumber, EnumChannelType type,
                 EnumSpeed speed)
    : adapter_(adapter), transferSpeed_(speed), channelType_(type) {
  addr.setChannelID(channelNumber);
}

Channel::Channel(const Channel& o)
    : RaidObject(),
      adapter_(o.adapter_),
      transferSpeed_(o.transferSpeed_),
      channelType_(o.channelType_) {
  addr.setChannelID(o.addr.getChannelID());
}

Channel::Channel(Adapter* adapter, const Channel& o) : Channel(o) { adapter_ = adapter; }

Channel& Channel::operator=(const Channel& o) {
  if (this == &o) return *this;
  adapter_ = o.adapter_;
  addr.setChannelID(o.addr.getChannelID());
  transferSpeed_ = o.transferSpeed_;
  channelType_ = o.channelType_;
  return *this;
}

bool Channel::operator==(const Channel& o) const {
  return adapter_ == o.adapter_ && addr.getChannelID() == o.addr.getChannelID();
}

bool Channel::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "Channel") == 0) return true;
  return RaidObject::isInstanceOf(className);
}

void Channel::descendantAdded(RaidObject* d) {
  RaidObject::descendantAdded(d);
  if (!d) return;
  d->getAddr2().setChannelID(addr.getChannelID());
  if (!d->isInstanceOf("PhysicalDevice")) return;
  auto* device = static_cast<PhysicalDevice*>(d);
  devices_.push_back(device);
  if (d->isInstanceOf("HardDrive")) {
    hardDrives_.push_back(device);
  } else if (d->isInstanceOf("Enclosure")) {
    enclosures_.push_back(device);
  } else if (d->isInstanceOf("SES2EnclosureDevice")) {
    ses2Enclosures_.push_back(device);
  } else {
    others_.push_back(device);
  }
}

Ret Channel::identifyDevice(bool) { return Ret(Ret::kNotSupported); }
Ret Channel::setTransferSpeed(EnumSpeed) { return Ret(Ret::kNotSupported); }

void Channel::writeTo(Writer* w) const {
  RaidObject::writeTo(w);
  w->writeInt("transferSpeed", transferSpeed_);
  w->writeInt("channelSpeed", transferSpeed_);
  w->writeInt("channelType", channelType_);
}

void Channel::build() {
  initBaseAttributes();
  if (attributes.Exists("transferSpeed"))
    transferSpeed_ = static_cast<EnumSpeed>(attributes.GetULong("transferSpeed"));
  if (attributes.Exists("channelType"))
    channelType_ = static_cast<EnumChannelType>(attributes.GetULong("channelType"));
}

void Channel::buildFrom(Adapter* adapter, SimpleXmlParser& parser, bool sasDevices) {
  adapter_ = adapter;
  do {
    const char* element = parser.getElementName();
    if (!element) continue;
    if (std::strcmp(element, "Channel") == 0) {
      if (parser.isElementEnd()) break;
      const char* name = parser.getAttributeName();
      if (!name) continue;
      attributes.Append(name, parser.getAttributeValue());
      if (std::strcmp(name, "channelID") == 0)
        addr.setChannelID(attributes.GetULong(attributes.GetCount() - 1));
    } else if (std::strcmp(element, "HardDrive") == 0) {
      auto drive = std::make_unique<HardDrive>(adapter, this, parser);
      addChild(drive.release());
    } else if (std::strcmp(element, "TapeDrive") == 0) {
      auto device = std::make_unique<TapeDrive>(adapter, this, parser);
      addChild(device.release());
    } else if (std::strcmp(element, "CDROMDrive") == 0) {
      auto device = std::make_unique<CDROMDrive>(adapter, this, parser);
      addChild(device.release());
    } else if (isOtherDeviceElement(element)) {
      auto device = std::make_unique<OtherDevice>(adapter, this, parser);
      addChild(device.release());
    } else if (std::strcmp(element, "Enclosure") == 0) {
      auto enclosure = std::make_unique<Enclosure>(adapter, this, parser);
      addChild(enclosure.release());
    } else if (sasDevices && std::strcmp(element, "SESEnclosureDevice") == 0) {
      auto enclosure = std::make_unique<SES2EnclosureDevice>(adapter, this, parser);
      addChild(enclosure.release());
    }
  } while (parser.parseNext());
  Channel::build();
}

SASChannel::SASChannel() {
  channelType_ = CHANNEL_SAS;
  addr.setChannelID(0);
}
SASChannel::SASChannel(Adapter* adapter, unsigned long channelNumber, EnumSpeed speed)
    : Channel(adapter, channelNumber, CHANNEL_SAS, speed) {}
SASChannel::SASChannel(Adapter* adapter, SimpleXmlParser& parser) : SASChannel() {
  attributes.setInitElements(4);
  buildOrRelease([&] { buildFrom(adapter, parser, true); });
}
bool SASChannel::isInstanceOf(const char* n) const {
  return named(n, "SASChannel", "SasChannel") || Channel::isInstanceOf(n);
}
void SASChannel::writeTo(Writer* w) const {
  Channel::writeTo(w);
  w->writeUnformattedString("type", "sas");
}
bool SASChannel::operator==(const SASChannel& o) const {
  return Channel::operator==(o) && transferSpeed_ == o.transferSpeed_;
}

SATAChannel::SATAChannel() {
  channelType_ = CHANNEL_SATA;
  addr.setChannelID(0);
}
SATAChannel::SATAChannel(Adapter* adapter, unsigned long channelNumber, EnumSpeed speed,
                         unsigned long portCount)
    : Channel(adapter, channelNumber, CHANNEL_SATA, speed), portCount_(portCount) {}
SATAChannel::SATAChannel(Adapter* adapter, SimpleXmlParser& parser) : SATAChannel() {
  attributes.setInitElements(5);
  buildOrRelease([&] { buildFrom(adapter, parser, false); });
  if (attributes.Exists("ports")) portCount_ = static_cast<uint64_t>(attributes.GetLong("ports"));
}
bool SATAChannel::isInstanceOf(const char* n) const {
  return named(n, "SATAChannel", "SataChannel") || Channel::isInstanceOf(n);
}
void SATAChannel::writeTo(Writer* w) const {
  Channel::writeTo(w);
  w->writeUnformattedString("type", "sata");
  w->writeULong("ports", portCount_);
}
bool SATAChannel::operator==(const SATAChannel& o) const {
  return Channel::operator==(o) && portCount_ == o.portCount_;
}

SCSIChannel::SCSIChannel() {
  channelType_ = CHANNEL_SCSI;
  addr.setChannelID(0);
}
SCSIChannel::SCSIChannel(Adapter* adapter, unsigned long channelNumber, unsigned long initiatorID,
                         EnumSpeed speed)
    : Channel(adapter, channelNumber, CHANNEL_SCSI, speed), initiatorID_(initiatorID) {}
SCSIChannel::SCSIChannel(Adapter* adapter, SimpleXmlParser& parser) : SCSIChannel() {
  attributes.setInitElements(7);
  buildOrRelease([&] { buildFrom(adapter, parser, false); });
  if (attributes.Exists("initiatorID"))
    initiatorID_ = static_cast<uint64_t>(attributes.GetLong("initiatorID"));
}
bool SCSIChannel::isInstanceOf(const char* n) const {
  return named(n, "SCSIChannel", "ScsiChannel") || Channel::isInstanceOf(n);
}
void SCSIChannel::writeTo(Writer* w) const {
  Channel::writeTo(w);
  w->writeUnformattedString("type", "scsi");
  w->writeULong("initiatorID", initiatorID_);
}
Ret SCSIChannel::setInitiatorID(unsigned long) { return Ret(Ret::kNotSupported); }
bool SCSIChannel::operator==(const SCSIChannel& o) const {
  return Channel::operator==(o) && initiatorID_ == o.initiatorID_;
}
