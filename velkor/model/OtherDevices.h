// The devices on a channel that are neither disks nor enclosures: CD and DVD
// drives, tape drives and every other kind.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/model/PhysicalDevice.h"

class SimpleXmlParser;

class CDROMDrive : public PhysicalDevice {
 public:
  CDROMDrive();
  CDROMDrive(Adapter* adapter, Channel* channel, uint64_t deviceID, const char* vendor,
             const char* model, const char* serialNumber, const char* firmwareLevel,
             const char* fruNumber);
  CDROMDrive(const CDROMDrive& other);
  CDROMDrive(Adapter* adapter, Channel* channel, SimpleXmlParser& parser);
  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "CDROMDrive"; }
  const char* serializedName() const override { return "CDROMDrive"; }
  virtual void build(SimpleXmlParser& parser);
};

class TapeDrive : public PhysicalDevice {
 public:
  TapeDrive();
  TapeDrive(Adapter* adapter, Channel* channel, uint64_t deviceID, const char* vendor,
            const char* model, const char* serialNumber, const char* firmwareLevel,
            const char* fruNumber);
  TapeDrive(const TapeDrive& other);
  TapeDrive(Adapter* adapter, Channel* channel, SimpleXmlParser& parser);
  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "TapeDrive"; }
  const char* serializedName() const override { return "TapeDrive"; }
  virtual void build(SimpleXmlParser& parser);

  uint64_t getEnclosureID() const { return enclosureID_; }
  void setEnclosureID(uint64_t v) { enclosureID_ = v; }
  uint64_t getSlotID() const { return slotID_; }
  void setSlotID(uint64_t v) { slotID_ = v; }
  const char* getVantleArrayTDStatus() const { return statusText.c_str(); }

  // Filled by the back end of the second line.
  bool eraseInProgress = false;
  std::string productId;
  std::string port;
  std::string statusText;

 private:
  uint64_t enclosureID_ = 0x7FFFFFFF;
  uint64_t slotID_ = 0x7FFFFFFF;
};

class OtherDevice : public PhysicalDevice {
 public:
  explicit OtherDevice(EnumPhysicalDeviceType type = PHYSICAL_DEVICE_UNCLASSIFIED);
  OtherDevice(Adapter* adapter, Channel* channel, uint64_t deviceID, EnumPhysicalDeviceType type,
              const char* vendor, const char* model, const char* serialNumber,
              const char* firmwareLevel, const char* fruNumber);
  OtherDevice(const OtherDevice& other);
  // Reads the element the parser stands on, whatever its name.
  OtherDevice(Adapter* adapter, Channel* channel, SimpleXmlParser& parser);
  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "OtherDevice"; }
  // Named after the device type ("Scanner", "OpticalDrive"...).
  const char* serializedName() const override;
  virtual void build(SimpleXmlParser& parser);
};
