// The base of every device on a controller channel: hard drives, enclosures,
// CD-ROM, tape and other devices. It holds what they share: the owning
// controller and channel, the device type, the identity texts, the state,
// speeds, the world-wide name, the interface and SATA port numbers, and the
// device's SAS phys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velkor/model/DeviceEnums.h"
#include "velkor/model/RaidObject.h"
#include "velkor/support/Buffer.h"
#include "velkor/support/Ret.h"
#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Device.h"

class Adapter;
class Channel;
class SASPhy;
class SCSICommand;
class SATACommand;

class PhysicalDevice : public RaidObject {
 public:
  static constexpr size_t kVendorSize = 33, kModelSize = 41, kSerialSize = 257, kFirmwareSize = 33,
                          kFruSize = 33, kWwnSize = 17;

  PhysicalDevice();
  PhysicalDevice(Adapter* adapter, Channel* channel, uint64_t deviceID, EnumPhysicalDeviceType type,
                 const char* vendor, const char* model, const char* serialNumber,
                 const char* firmwareLevel, EnumPhysicalDeviceState state, const char* fruNumber);
  PhysicalDevice(const PhysicalDevice& other);
  PhysicalDevice& operator=(const PhysicalDevice& other);
  ~PhysicalDevice() override = default;

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "PhysicalDevice"; }
  const char* serializedName() const override { return "PhysicalDevice"; }
  void writeTo(Writer* writer) const override;
  void writeToXML(Writer* writer) const override;
  void descendantAdded(RaidObject* descendant) override;

  // Device operations; the back end overrides what its controller can do.
  virtual Ret setState(EnumPhysicalDeviceState state);
  virtual Ret setITNexusLossTime(uint16_t time);
  virtual Ret setDeviceConnectorIdVector(uint32_t id);
  virtual Ret setDeviceControllerPhyIdVector(uint32_t id);
  virtual Ret scsiPassThruCommand(SCSICommand& command);
  virtual Ret sataPassThruCommand(SATACommand& command);
  virtual Ret identifyDevice(bool start, uint32_t duration);
  virtual Ret upgradeFirmware(const char* path, bool flag);
  // Reads a whole firmware file (a regular file of at most 64 MiB).
  virtual Ret readDriveFirmwareFile(const char* path, Buffer& buffer);
  // Downloads firmware into a SAS drive: chunk by chunk with WRITE BUFFER on
  // the first family.
  virtual Ret upgradeSASDriveFirmware(const char* path, uint64_t chunkSize, uint8_t mode,
                                      uint8_t bufferId);
  virtual Ret requeryPhysicalDevice();
  Ret flashSasDevice(const char* path, uint64_t chunkSize, uint8_t mode);
  // The second line's download through the library's flash operation.
  Ret flashThroughLibrary(const char* path, uint64_t chunkSize, uint8_t mode, uint8_t bufferId);
  // The device's device in the device-management library; the back end's
  // drives of the second line hold one, the model has none.
  virtual Common::shared_ptr<Core::Device> getLibraryDevice() const { return {}; }

  bool operator==(const PhysicalDevice& other) const;
  bool operator!=(const PhysicalDevice& other) const { return !(*this == other); }

  Adapter* getAdapter() const { return adapter_; }
  Channel* getChannel() const { return channel_; }
  EnumPhysicalDeviceType getDeviceType() const { return deviceType_; }
  const char* getVendor() const { return vendor_; }
  const char* getModel() const { return model_; }
  const char* getSerialNumber() const { return serialNumber_; }
  const char* getFirmwareLevel() const { return firmwareLevel_; }
  const char* getFruNumber() const { return fruNumber_; }
  void setVendor(const char* text);
  void setModel(const char* text);
  void setSerialNumber(const char* text);
  void setFirmwareLevel(const char* text);
  void setFruNumber(const char* text);
  EnumPhysicalDeviceState getState() const { return state_; }
  void setStateProperty(EnumPhysicalDeviceState state) { state_ = state; }
  int32_t getSetSpeed() const { return setSpeed_; }
  int32_t getNegotiatedSpeed() const { return negotiatedSpeed_; }
  uint32_t getEnumeratedSetSpeed() const { return enumSetSpeed_; }
  uint32_t getEnumeratedNegotiatedSpeed() const { return enumNegotiatedSpeed_; }
  uint32_t getEnumeratedProgrammedMaxSpeed() const { return enumProgrammedMaxSpeed_; }
  // The speeds a controller reports: the set and negotiated speeds with
  // their enumerated forms, and the enumerated programmed maximum.
  void setSpeeds(int32_t set, int32_t negotiated, uint32_t enumeratedSet, uint32_t enumeratedNegotiated,
                 uint32_t enumeratedProgrammedMax) {
    setSpeed_ = set;
    negotiatedSpeed_ = negotiated;
    enumSetSpeed_ = enumeratedSet;
    enumNegotiatedSpeed_ = enumeratedNegotiated;
    enumProgrammedMaxSpeed_ = enumeratedProgrammedMax;
  }
  uint64_t getWWN0() const { return wwn0_; }
  uint64_t getWWN1() const { return wwn1_; }
  void setWWN0(uint64_t v);
  void setWWN1(uint64_t v);
  const char* getWWN() const { return wwn_; }
  void setWWNString(const char* text);
  void updateWWN();
  uint16_t getITNexusLossTime() const { return itNexusLossTime_; }
  bool isITNexusLossTimeChangeable() const { return itNexusLossTimeChangeable_; }
  EnumChannelType getInterfaceType() const { return interfaceType_; }
  void setInterfaceType(EnumChannelType t) { interfaceType_ = t; }
  int32_t getSataPortNumber() const { return sataPort_; }
  int32_t getSataPortMultiplierNumber() const { return sataMultiplierPort_; }
  uint64_t getUnsupportedDeviceReason() const { return unsupportedDeviceReason_; }
  EnumSMRDriveZonedType getZonedType() const { return zonedType_; }
  void setZonedType(EnumSMRDriveZonedType t) { zonedType_ = t; }
  size_t getNumSASPhy() const { return sasPhys_.size(); }
  size_t getNumSASPhys() const { return sasPhys_.size(); }
  SASPhy* getSASPhy(size_t index) const;
  std::vector<uint32_t> getDeviceConnectorIdVector() const { return connectorIds_; }
  std::vector<uint32_t> getDeviceControllerPhyIdVector() const { return controllerPhyIds_; }
  Buffer& getImageBuffer() { return imageBuffer_; }

  // Reads the fields from the element's attribute list.
  void build();

  // Where the device is: "Enclosure 1  Slot 4", "Multiplier 2 Port 1",
  // "Connector 0 Device 3" and the like, or "Unknown".
  static std::string getlocation(const Adapter* adapter, const PhysicalDevice* device);

 protected:
  Adapter* adapter_ = nullptr;
  Channel* channel_ = nullptr;
  EnumPhysicalDeviceType deviceType_ = PHYSICAL_DEVICE_HARD_DRIVE;
  char vendor_[kVendorSize] = {};
  char model_[kModelSize] = {};
  char serialNumber_[kSerialSize] = {};
  char firmwareLevel_[kFirmwareSize] = {};
  EnumPhysicalDeviceState state_ = PHYSICAL_DEVICE_READY;
  char fruNumber_[kFruSize] = {};
  int32_t setSpeed_ = 0;
  int32_t negotiatedSpeed_ = 0;
  uint32_t enumSetSpeed_ = 0x7FFFFFFF;
  uint32_t enumNegotiatedSpeed_ = 0x7FFFFFFF;
  uint32_t enumProgrammedMaxSpeed_ = 0x7FFFFFFF;
  uint64_t wwn0_ = 0;
  uint64_t wwn1_ = 0;
  char wwn_[kWwnSize] = "0000000000000000";
  uint16_t itNexusLossTime_ = 0;
  bool itNexusLossTimeChangeable_ = false;
  EnumChannelType interfaceType_ = CHANNEL_SCSI;
  int32_t sataPort_ = 0x7FFFFFFF;
  int32_t sataMultiplierPort_ = 0x7FFFFFFF;
  uint64_t unsupportedDeviceReason_ = 0;
  EnumSMRDriveZonedType zonedType_ = SMR_NOT_ZONED;
  std::vector<SASPhy*> sasPhys_;
  std::vector<uint32_t> connectorIds_;
  std::vector<uint32_t> controllerPhyIds_;
  Buffer imageBuffer_;
  Ret sendThroughLibrary(Common::shared_ptr<Core::Device> device, const char* operationName,
                         const char* path, uint64_t chunkSize, uint8_t mode, uint8_t bufferId,
                         bool tape);
  // The file the image buffer was read from.
  std::string imagePath_;
};
