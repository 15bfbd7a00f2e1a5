#include "velkor/model/OtherDevices.h"

#include <cstring>
#include <memory>

#include "velkor/model/SASPhy.h"
#include "velkor/support/SimpleXmlParser.h"

namespace {

// Reads a device element named element (or, when null, the element the
// parser stands on) with its SAS phys.
void readDevice(PhysicalDevice& device, SimpleXmlParser& parser, const char* element) {
  std::string own = element ? element : (parser.getElementName() ? parser.getElementName() : "");
  do {
    const char* name = parser.getElementName();
    if (!name) continue;
    if (own == name) {
      if (parser.isElementEnd()) break;
      if (parser.getAttributeName())
        device.getAttributes().Append(parser.getAttributeName(), parser.getAttributeValue());
    } else if (std::strcmp(name, "SASPhy") == 0 && parser.isElementStart()) {
      auto phy = std::make_unique<SASPhy>(parser);
      device.addChild(phy.release());
    }
  } while (parser.parseNext());
  device.build();
}

const EnumPhysicalDeviceState kNotReady = PHYSICAL_DEVICE_STANDBY;

}  // namespace

CDROMDrive::CDROMDrive()
    : PhysicalDevice(nullptr, nullptr, 0, PHYSICAL_DEVICE_CDROM, nullptr, nullptr, nullptr, nullptr,
                     kNotReady, nullptr) {}
CDROMDrive::CDROMDrive(Adapter* adapter, Channel* channel, uint64_t deviceID, const char* vendor,
                       const char* model, const char* serialNumber, const char* firmwareLevel,
                       const char* fruNumber)
    : PhysicalDevice(adapter, channel, deviceID, PHYSICAL_DEVICE_CDROM, vendor, model, serialNumber,
                     firmwareLevel, kNotReady, fruNumber) {}
CDROMDrive::CDROMDrive(const CDROMDrive& o)
    : PhysicalDevice(o.getAdapter(), o.getChannel(), o.getAddr().getDeviceID(), o.getDeviceType(),
                     o.getVendor(), o.getModel(), o.getSerialNumber(), o.getFirmwareLevel(),
                     kNotReady, o.getFruNumber()) {}
CDROMDrive::CDROMDrive(Adapter* adapter, Channel* channel, SimpleXmlParser& parser) : CDROMDrive() {
  adapter_ = adapter;
  channel_ = channel;
  attributes.setInitElements(35);
  buildOrRelease([&] { build(parser); });
}
bool CDROMDrive::isInstanceOf(const char* n) const {
  return (n && std::strcmp(n, "CDROMDrive") == 0) || PhysicalDevice::isInstanceOf(n);
}
void CDROMDrive::build(SimpleXmlParser& parser) { readDevice(*this, parser, serializedName()); }

TapeDrive::TapeDrive()
    : PhysicalDevice(nullptr, nullptr, 0, PHYSICAL_DEVICE_TAPE, nullptr, nullptr, nullptr, nullptr,
                     kNotReady, nullptr) {}
TapeDrive::TapeDrive(Adapter* adapter, Channel* channel, uint64_t deviceID, const char* vendor,
                     const char* model, const char* serialNumber, const char* firmwareLevel,
                     const char* fruNumber)
    : PhysicalDevice(adapter, channel, deviceID, PHYSICAL_DEVICE_TAPE, vendor, model, serialNumber,
                     firmwareLevel, kNotReady, fruNumber) {}
TapeDrive::TapeDrive(const TapeDrive& o)
    : PhysicalDevice(o.getAdapter(), o.getChannel(), o.getAddr().getDeviceID(), o.getDeviceType(),
                     o.getVendor(), o.getModel(), o.getSerialNumber(), o.getFirmwareLevel(),
                     kNotReady, o.getFruNumber()) {}
TapeDrive::TapeDrive(Adapter* adapter, Channel* channel, SimpleXmlParser& parser) : TapeDrive() {
  adapter_ = adapter;
  channel_ = channel;
  attributes.setInitElements(35);
  buildOrRelease([&] { build(parser); });
}
bool TapeDrive::isInstanceOf(const char* n) const {
  return (n && std::strcmp(n, "TapeDrive") == 0) || PhysicalDevice::isInstanceOf(n);
}
void TapeDrive::build(SimpleXmlParser& parser) { readDevice(*this, parser, serializedName()); }

OtherDevice::OtherDevice(EnumPhysicalDeviceType type)
    : PhysicalDevice(nullptr, nullptr, 0, type, nullptr, nullptr, nullptr, nullptr, kNotReady,
                     nullptr) {}
OtherDevice::OtherDevice(Adapter* adapter, Channel* channel, uint64_t deviceID,
                         EnumPhysicalDeviceType type, const char* vendor, const char* model,
                         const char* serialNumber, const char* firmwareLevel, const char* fruNumber)
    : PhysicalDevice(adapter, channel, deviceID, type, vendor, model, serialNumber, firmwareLevel,
                     kNotReady, fruNumber) {}
OtherDevice::OtherDevice(const OtherDevice& o)
    : PhysicalDevice(o.getAdapter(), o.getChannel(), o.getAddr().getDeviceID(), o.getDeviceType(),
                     o.getVendor(), o.getModel(), o.getSerialNumber(), o.getFirmwareLevel(),
                     kNotReady, o.getFruNumber()) {}
OtherDevice::OtherDevice(Adapter* adapter, Channel* channel, SimpleXmlParser& parser)
    : OtherDevice() {
  adapter_ = adapter;
  channel_ = channel;
  attributes.setInitElements(35);
  buildOrRelease([&] { build(parser); });
}
bool OtherDevice::isInstanceOf(const char* n) const {
  return (n && std::strcmp(n, "OtherDevice") == 0) || PhysicalDevice::isInstanceOf(n);
}
const char* OtherDevice::serializedName() const {
  switch (deviceType_) {
    case 0:
      return "RemovableDrive";
    case 2:
      return "Printer";
    case 4:
      return "WormDrive";
    case 6:
      return "Scanner";
    case 7:
      return "OpticalDrive";
    case 8:
      return "MediaChanger";
    case 9:
      return "CommDevice";
    default:
      return "UnknownDevice";
  }
}
// The element is the one the channel hands over, whatever its name, so that
// every name an other device is written under reads back.
void OtherDevice::build(SimpleXmlParser& parser) { readDevice(*this, parser, nullptr); }
