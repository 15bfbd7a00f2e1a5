#include "velkor/model/PhysicalDevice.h"

#include <cstdio>
#include <cstring>

#include "velkor/model/Adapter.h"
#include "velkor/model/Channel.h"
#include "velkor/model/FixedText.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/SASConnector.h"
#include "velkor/model/SASPhy.h"
#include "velkor/model/Writer.h"

PhysicalDevice::PhysicalDevice() = default;

PhysicalDevice::PhysicalDevice(Adapter* adapter, Channel* channel, uint64_t deviceID,
                               EnumPhysicalDeviceType type, const char* vendor, const char* model,
                               const char* serialNumber, const char* firmwareLevel,
                               EnumPhysicalDeviceState state, const char* fruNumber)
    : adapter_(adapter), channel_(channel), deviceType_(type), state_(state) {
  addr.setDeviceID(deviceID);
  setVendor(vendor);
  setModel(model);
  setSerialNumber(serialNumber);
  setFirmwareLevel(firmwareLevel);
  setFruNumber(fruNumber);
  interfaceType_ = channel ? channel->getChannelType() : CHANNEL_SCSI;
}

PhysicalDevice::PhysicalDevice(const PhysicalDevice& o)
    : RaidObject(),
      adapter_(o.adapter_),
      channel_(o.channel_),
      deviceType_(o.deviceType_),
      state_(o.state_),
      setSpeed_(o.setSpeed_),
      negotiatedSpeed_(o.negotiatedSpeed_),
      enumSetSpeed_(o.enumSetSpeed_),
      enumNegotiatedSpeed_(o.enumNegotiatedSpeed_),
      enumProgrammedMaxSpeed_(o.enumProgrammedMaxSpeed_),
      itNexusLossTime_(o.itNexusLossTime_),
      itNexusLossTimeChangeable_(o.itNexusLossTimeChangeable_),
      interfaceType_(o.interfaceType_),
      sataPort_(o.sataPort_),
      sataMultiplierPort_(o.sataMultiplierPort_),
      unsupportedDeviceReason_(o.unsupportedDeviceReason_),
      zonedType_(o.zonedType_),
      connectorIds_(o.connectorIds_),
      controllerPhyIds_(o.controllerPhyIds_) {
  addr.setDeviceID(o.addr.getDeviceID());
  setVendor(o.vendor_);
  setModel(o.model_);
  setSerialNumber(o.serialNumber_);
  setFirmwareLevel(o.firmwareLevel_);
  setFruNumber(o.fruNumber_);
  setWWNString(o.wwn_);
  wwn0_ = o.wwn0_;
  wwn1_ = o.wwn1_;
  updateWWN();
}

PhysicalDevice& PhysicalDevice::operator=(const PhysicalDevice& o) {
  if (this == &o) return *this;
  adapter_ = o.adapter_;
  channel_ = o.channel_;
  addr.setDeviceID(o.addr.getDeviceID());
  deviceType_ = o.deviceType_;
  state_ = o.state_;
  setVendor(o.vendor_);
  setModel(o.model_);
  setSerialNumber(o.serialNumber_);
  setFirmwareLevel(o.firmwareLevel_);
  setFruNumber(o.fruNumber_);
  wwn0_ = o.wwn0_;
  wwn1_ = o.wwn1_;
  updateWWN();
  itNexusLossTime_ = o.itNexusLossTime_;
  itNexusLossTimeChangeable_ = o.itNexusLossTimeChangeable_;
  interfaceType_ = o.interfaceType_;
  connectorIds_ = o.connectorIds_;
  controllerPhyIds_ = o.controllerPhyIds_;
  return *this;
}

bool PhysicalDevice::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "PhysicalDevice") == 0) return true;
  return RaidObject::isInstanceOf(className);
}

bool PhysicalDevice::operator==(const PhysicalDevice& o) const {
  return adapter_ == o.adapter_ && channel_ == o.channel_ &&
         addr.getDeviceID() == o.addr.getDeviceID() && deviceType_ == o.deviceType_ &&
         std::strcmp(vendor_, o.vendor_) == 0 && std::strcmp(model_, o.model_) == 0 &&
         std::strcmp(serialNumber_, o.serialNumber_) == 0 &&
         std::strcmp(firmwareLevel_, o.firmwareLevel_) == 0 &&
         std::strcmp(fruNumber_, o.fruNumber_) == 0 && state_ == o.state_;
}

void PhysicalDevice::setVendor(const char* t) { setFixedText(vendor_, t); }
void PhysicalDevice::setModel(const char* t) { setFixedText(model_, t); }
void PhysicalDevice::setSerialNumber(const char* t) { setFixedText(serialNumber_, t); }
void PhysicalDevice::setFirmwareLevel(const char* t) { setFixedText(firmwareLevel_, t); }
void PhysicalDevice::setFruNumber(const char* t) { setFixedText(fruNumber_, t); }
void PhysicalDevice::setWWNString(const char* t) { setFixedText(wwn_, t); }

void PhysicalDevice::setWWN0(uint64_t v) {
  wwn0_ = v;
  updateWWN();
}

void PhysicalDevice::setWWN1(uint64_t v) {
  wwn1_ = v;
  updateWWN();
}

void PhysicalDevice::updateWWN() {
  // The four low-order bytes of each number, least significant byte first.
  char text[kWwnSize];
  for (int i = 0; i < 4; ++i)
    std::snprintf(text + 2 * i, 3, "%02X", static_cast<unsigned>((wwn0_ >> (8 * i)) & 0xFF));
  for (int i = 0; i < 4; ++i)
    std::snprintf(text + 8 + 2 * i, 3, "%02X", static_cast<unsigned>((wwn1_ >> (8 * i)) & 0xFF));
  setFixedText(wwn_, text);
}

SASPhy* PhysicalDevice::getSASPhy(size_t index) const {
  return index < sasPhys_.size() ? sasPhys_[index] : nullptr;
}

void PhysicalDevice::descendantAdded(RaidObject* d) {
  RaidObject::descendantAdded(d);
  if (!d) return;
  d->getAddr2().setDeviceID(addr.getDeviceID());
  if (d->isInstanceOf("SASPhy")) sasPhys_.push_back(static_cast<SASPhy*>(d));
}

Ret PhysicalDevice::setState(EnumPhysicalDeviceState) { return Ret(Ret::kNotSupported); }
Ret PhysicalDevice::setITNexusLossTime(uint16_t) { return Ret(Ret::kNotSupported); }
Ret PhysicalDevice::setDeviceConnectorIdVector(uint32_t) { return Ret(Ret::kNotSupported); }
Ret PhysicalDevice::setDeviceControllerPhyIdVector(uint32_t) { return Ret(Ret::kNotSupported); }
Ret PhysicalDevice::identifyDevice(bool, uint32_t) { return Ret(Ret::kNotSupported); }
Ret PhysicalDevice::upgradeFirmware(const char*, bool) { return Ret(Ret::kNotSupported); }

void PhysicalDevice::writeTo(Writer* w) const {
  RaidObject::writeTo(w);
  w->writeInt("deviceType", deviceType_);
  w->writeUnformattedString("vendor", vendor_);
  w->writeUnformattedString("model", model_);
  w->writeUnformattedString("serialNumber", serialNumber_);
  w->writeUnformattedString("firmwareLevel", firmwareLevel_);
  w->writeUnformattedString("fruNumber", fruNumber_);
  w->writeInt("state", state_);
  w->writeInt("maxSpeed", static_cast<int>(enumSetSpeed_));
  w->writeInt("programmedMaxSpeed", static_cast<int>(enumProgrammedMaxSpeed_));
  w->writeInt("negotiatedSpeed", static_cast<int>(enumNegotiatedSpeed_));
  // The two halves of the name are 64-bit numbers: written in full.
  w->writeU64("wwn0", wwn0_);
  w->writeU64("wwn1", wwn1_);
  w->writeUnformattedString("wwn", wwn_);
  w->writeUShort("I_T_nexusLossTime", itNexusLossTime_);
  w->writeBool("I_T_nexusLossTimeChangeable", itNexusLossTimeChangeable_);
  w->writeInt("interfaceType", interfaceType_);
  w->writeInt("sataPort", sataPort_);
  w->writeInt("sataMultiplierPort", sataMultiplierPort_);
  w->writeU64("unsupportedDeviceReason", unsupportedDeviceReason_);
  w->writeULong("zonedType", static_cast<unsigned long>(zonedType_));
}

void PhysicalDevice::writeToXML(Writer* w) const {
  RaidObject::writeToXML(w);
  w->writeInt("deviceType", deviceType_);
  w->writeInt("state", state_);
  w->writeULong("zonedType", static_cast<unsigned long>(zonedType_));
}

void PhysicalDevice::build() {
  initBaseAttributes();
  const XmlAttributeList_C& l = attributes;
  deviceType_ = static_cast<EnumPhysicalDeviceType>(l.GetLong("deviceType"));
  setVendor(l.GetValue("vendor"));
  setModel(l.GetValue("model"));
  setSerialNumber(l.GetValue("serialNumber"));
  setFirmwareLevel(l.GetValue("firmwareLevel"));
  setFruNumber(l.GetValue("fruNumber"));
  state_ = static_cast<EnumPhysicalDeviceState>(l.GetLong("state"));
  enumSetSpeed_ = static_cast<uint32_t>(l.GetLong("maxSpeed"));
  enumNegotiatedSpeed_ = static_cast<uint32_t>(l.GetLong("negotiatedSpeed"));
  enumProgrammedMaxSpeed_ = static_cast<uint32_t>(l.GetLong("programmedMaxSpeed"));
  wwn0_ = l.GetULong("wwn0");
  wwn1_ = l.GetULong("wwn1");
  setWWNString(l.GetValue("wwn"));
  itNexusLossTime_ = static_cast<uint16_t>(l.GetULong("I_T_nexusLossTime"));
  itNexusLossTimeChangeable_ = l.GetBool("I_T_nexusLossTimeChangeable");
  interfaceType_ = static_cast<EnumChannelType>(l.GetULong("interfaceType"));
  sataPort_ = static_cast<int32_t>(l.GetLong("sataPort"));
  unsupportedDeviceReason_ = l.GetULong("unsupportedDeviceReason");
  zonedType_ = static_cast<EnumSMRDriveZonedType>(l.GetULong("zonedType"));
}

std::string PhysicalDevice::getlocation(const Adapter* adapter, const PhysicalDevice* device) {
  const uint64_t unset = 0x7FFFFFFF;
  char text[256];
  if (!device) return "Unknown";
  if (device->isInstanceOf("HardDrive")) {
    auto* drive = static_cast<const HardDrive*>(device);
    if (drive->getEnclosureID() != unset && drive->getSlotID() != unset) {
      std::snprintf(text, sizeof text, "%s %d  %s %d", "Enclosure ",
                    static_cast<int>(drive->getEnclosureID()), " Slot ",
                    static_cast<int>(drive->getSlotID()));
      return text;
    }
  }
  const Addr& a = device->getAddr();
  if (device->isInstanceOf("SES2EnclosureDevice") && a.getChannelID() != unset &&
      a.getDeviceID() != unset) {
    std::snprintf(text, sizeof text, "%s %d %s %d", "Enclosure ", static_cast<int>(a.getDeviceID()),
                  " Channel ", static_cast<int>(a.getChannelID()));
    return text;
  }
  if (static_cast<uint64_t>(device->getSataPortMultiplierNumber()) != unset) {
    std::snprintf(text, sizeof text, "%s %d %s %d", "Multiplier ",
                  device->getSataPortMultiplierNumber(), " Port ", device->getSataPortNumber());
    return text;
  }
  std::string found = "Unknown";
  if (adapter && device->getChannel()) {
    int64_t channel = static_cast<int64_t>(device->getChannel()->getAddr().getChannelID());
    int64_t id = static_cast<int64_t>(a.getDeviceID());
    for (size_t c = 0; c < adapter->getNumSASConnector(); ++c) {
      auto* connector = static_cast<const SASConnector*>(adapter->getSASConnector(c));
      for (uint32_t l = 0; connector && l < connector->getNumSASLaneInfo(); ++l) {
        const SASLaneInfo* lane = connector->getSASLaneInfo(l);
        if (lane->channelID == channel && lane->deviceID == id) {
          std::snprintf(text, sizeof text, "%s %d %s %d", "Connector ", connector->connectorID,
                        " Device ", lane->laneID);
          found = text;
        }
      }
    }
  }
  return found;
}
