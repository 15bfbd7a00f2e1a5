// A bus or port group of a controller to which devices are attached: the
// common base and the SAS, SATA and SCSI kinds, all written as "Channel".
#pragma once

#include <cstdint>
#include <vector>

#include "velkor/model/DeviceEnums.h"
#include "velkor/model/RaidObject.h"
#include "velkor/support/Ret.h"

class Adapter;
class PhysicalDevice;
class SimpleXmlParser;

// Values supplied by the back end.
enum EnumSpeed : int32_t {};

class Channel : public RaidObject {
 public:
  Channel() = default;
  Channel(Adapter* adapter, unsigned long channelNumber, EnumChannelType type, EnumSpeed speed);
  Channel(const Channel& other);
  Channel(Adapter* adapter, const Channel& other);
  Channel& operator=(const Channel& other);

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "Channel"; }
  const char* serializedName() const override { return "Channel"; }
  void writeTo(Writer* writer) const override;
  void descendantAdded(RaidObject* descendant) override;
  virtual Ret identifyDevice(bool start);
  virtual Ret setTransferSpeed(EnumSpeed speed);
  // Reads the common attributes, the transfer speed and the channel type.
  virtual void build();

  bool operator==(const Channel& other) const;
  bool operator!=(const Channel& other) const { return !(*this == other); }

  Adapter* getAdapter() const { return adapter_; }
  EnumSpeed getTransferSpeed() const { return transferSpeed_; }
  EnumChannelType getChannelType() const { return channelType_; }
  size_t getNumHardDrives() const { return hardDrives_.size(); }
  size_t getNumDrives() const { return hardDrives_.size(); }
  PhysicalDevice* getHardDrive(size_t i) const { return at(hardDrives_, i); }
  PhysicalDevice* getDrive(size_t i) const { return at(hardDrives_, i); }
  size_t getNumEnclosures() const { return enclosures_.size(); }
  PhysicalDevice* getEnclosure(size_t i) const { return at(enclosures_, i); }
  size_t getNumSES2EnclosureDevices() const { return ses2Enclosures_.size(); }
  size_t getNumSES2Enclosures() const { return ses2Enclosures_.size(); }
  PhysicalDevice* getSES2EnclosureDevice(size_t i) const { return at(ses2Enclosures_, i); }
  PhysicalDevice* getSES2Enclosure(size_t i) const { return at(ses2Enclosures_, i); }
  size_t getNumPhysicalDevices() const { return devices_.size(); }
  size_t getNumDevices() const { return devices_.size(); }
  PhysicalDevice* getPhysicalDevice(size_t i) const { return at(devices_, i); }
  PhysicalDevice* getDevice(size_t i) const { return at(devices_, i); }
  size_t getNumOtherPhysicalDevices() const { return others_.size(); }
  size_t getNumOtherDevices() const { return others_.size(); }
  PhysicalDevice* getOtherPhysicalDevice(size_t i) const { return at(others_, i); }
  PhysicalDevice* getOtherDevice(size_t i) const { return at(others_, i); }

 protected:
  static PhysicalDevice* at(const std::vector<PhysicalDevice*>& v, size_t i) {
    return i < v.size() ? v[i] : nullptr;
  }
  // Reads the channel element and the devices in it; sasDevices admits
  // SES enclosure devices.
  void buildFrom(Adapter* adapter, SimpleXmlParser& parser, bool sasDevices);

  Adapter* adapter_ = nullptr;
  EnumSpeed transferSpeed_ = static_cast<EnumSpeed>(0x7FFFFFFF);
  EnumChannelType channelType_ = CHANNEL_SCSI;

 private:
  std::vector<PhysicalDevice*> hardDrives_, enclosures_, ses2Enclosures_, devices_, others_;
};

class SASChannel : public Channel {
 public:
  SASChannel();
  SASChannel(Adapter* adapter, unsigned long channelNumber, EnumSpeed speed);
  SASChannel(Adapter* adapter, const SASChannel& other) : Channel(adapter, other) {}
  SASChannel(Adapter* adapter, SimpleXmlParser& parser);
  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "SASChannel"; }
  void writeTo(Writer* writer) const override;
  bool operator==(const SASChannel& other) const;
};

class SATAChannel : public Channel {
 public:
  SATAChannel();
  SATAChannel(Adapter* adapter, unsigned long channelNumber, EnumSpeed speed,
              unsigned long portCount);
  SATAChannel(Adapter* adapter, const SATAChannel& other)
      : Channel(adapter, other), portCount_(other.portCount_) {}
  SATAChannel(Adapter* adapter, SimpleXmlParser& parser);
  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "SATAChannel"; }
  void writeTo(Writer* writer) const override;
  bool operator==(const SATAChannel& other) const;
  uint64_t getPortCount() const { return portCount_; }

 private:
  uint64_t portCount_ = 0;
};

class SCSIChannel : public Channel {
 public:
  SCSIChannel();
  SCSIChannel(Adapter* adapter, unsigned long channelNumber, unsigned long initiatorID,
              EnumSpeed speed);
  SCSIChannel(Adapter* adapter, const SCSIChannel& other)
      : Channel(adapter, other), initiatorID_(other.initiatorID_) {}
  SCSIChannel(Adapter* adapter, SimpleXmlParser& parser);
  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "SCSIChannel"; }
  void writeTo(Writer* writer) const override;
  virtual Ret setInitiatorID(unsigned long id);
  bool operator==(const SCSIChannel& other) const;
  uint64_t getInitiatorID() const { return initiatorID_; }

 private:
  uint64_t initiatorID_ = 0;
};
