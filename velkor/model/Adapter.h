// One RAID controller in the object tree. It carries every property a
// command may want to know about the controller, keeps index lists of the
// objects below it by kind, and declares the controller operations that the
// back end overrides; the base class talks to no hardware.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "velkor/model/AdapterEnums.h"
#include "velkor/model/AdapterFeatures.h"
#include "velkor/model/AdapterOperationTypes.h"
#include "velkor/model/RaidObject.h"
#include "velkor/support/Buffer.h"
#include "velkor/support/LogicalDriveSpec.h"
#include "velkor/support/Progress.h"
#include "velkor/support/Ret.h"
#include "velkor/support/SmpCommand.h"
#include "velkor/support/StorEvent.h"
#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Device.h"

class SimpleXmlParser;
class AddrCollection;
enum EnumConnFunctionalMode : int32_t;

// One Quickstow algorithm record; type -1 means no record.
struct QuickstowAlgoInfo {
  int32_t type = -1;
  uint8_t maxDataVolumeSizeBits = 0;
  uint8_t maxCacheVolumeSizeBits = 0;
  uint64_t fixedHeaderSize = 0;
  uint8_t bytesPerCacheLine = 0;
  uint8_t dataVolumesPerCacheVolume = 0;
};

class Adapter : public RaidObject {
 public:
  static constexpr int kExtendedLimitCount = 17;

  Adapter();
  Adapter(const Adapter& other);
  Adapter& operator=(const Adapter&) = delete;
  // Reads the controller's element and everything below it from a saved
  // configuration; the parser stands on the element.
  explicit Adapter(SimpleXmlParser& parser);
  ~Adapter() override;

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "Adapter"; }
  const char* serializedName() const override { return "Controller"; }
  void writeTo(Writer* writer) const override;
  void writeToXML(Writer* writer) const override;
  // True for a controller whose own writeTo writes the feature table after
  // its rows: the model's rows then leave it out, so that no attribute is
  // written twice in one element.
  virtual bool writesFeatureTableLast() const { return false; }
  void descendantAdded(RaidObject* descendant) override;
  virtual void build(SimpleXmlParser& parser);
  void writeToReadableFormat(Writer* writer) const;

  // Features and limits.
  virtual int getFeature(FeatureEnum feature) const;
  virtual void setFeature(FeatureEnum feature, int value);
  virtual int getLimit(Limit limit) const;
  virtual void setLimit(Limit limit, int value);
  virtual bool isRedundantRaidLevelSupported() const;
  AdapterFeatures* getFeatures() const { return features_.get(); }
  // Gives the controller a feature table (replacing one it had).
  void setFeatures(std::unique_ptr<AdapterFeatures> features) { features_ = std::move(features); }

  // Asks getProgress for one record and adds it when the answer is success.
  virtual Ret getProgress(ProgressCollection& progress);

  // The operations the back end carries out; the model answers each with
  // "not supported" and changes nothing.
#define ADAPTER_OPERATION(name, params) virtual Ret name params;
#include "velkor/model/AdapterOperations.inc"
#undef ADAPTER_OPERATION

  void setAdapterType(EnumAdapterType type);
  virtual uint64_t getDeviceMemberCount() const { return 0; }
  virtual uint64_t getCacheMemory() const { return 0; }
  virtual uint64_t getInstalledMemory() const { return 0; }
  // Modes of the connector numbered connector: 4 when there is none.
  int getConnectorFuncMode(unsigned connector) const;
  int getConnectorPendingFuncMode(unsigned connector) const;
  bool isConnectorInTransitMode(int connector) const;
  const uint8_t* getOnBoardExpandersWWN(int index) const;
  void setOnBoardExpandersWWN(int index, const uint8_t* bytes);
  void setPrimaryBootVolume(const char* text) { primaryBootVolume_ = text ? text : ""; }
  void setSecondaryBootVolume(const char* text) { secondaryBootVolume_ = text ? text : ""; }
  void setNumOfEncryptedLogicalDrivesCountWithoutKey() { ++numEncryptedLogicalDrivesWithoutKey_; }
  void setNumOfEncryptedLogicalDrivesCountwithOffSealvault() {
    ++numEncryptedLogicalDrivesWithOffSealvault_;
  }
  void SetClustered() { clustered_ = true; }
  void setRescanPending(bool pending) { asyncRescanActive_ = pending; }
  void setAdapterStatus(EnumControllerStatus v) { adapterStatus_ = v; }
  void setAdapterState(EnumControllerState v) { adapterState_ = v; }
  void setSasHDCacheMode(EnumHardDriveCacheMode v) { sasHDCacheMode_ = v; }
  void setSataHDCacheMode(EnumHardDriveCacheMode v) { sataHDCacheMode_ = v; }
  void setCacheStatus(EnumCacheStatus v) { cacheStatus_ = v; }
  void setTotalDDRCachePreservedPercentage(int v) { totalDDRCachePreservedPercentage_ = v; }
  void setFirmwareVersion(const char* text);
  Common::shared_ptr<Core::Device> getVantleArrayAdapterDevicePtr() const { return device_; }
  void setVantleArrayAdapterDevicePtr(const Common::shared_ptr<Core::Device>& device);
  virtual bool operator==(const Adapter& other) const;

  // Index lists of the objects below the controller (not owned).
  void addArray(RaidObject* array) { arrays_.push_back(array); }
  RaidObject* getChannel(size_t i) const { return at(channels_, i); }
  size_t getNumChannels() const { return channels_.size(); }
  RaidObject* getSCSIChannel(size_t i) const { return at(scsiChannels_, i); }
  size_t getNumSCSIChannels() const { return scsiChannels_.size(); }
  RaidObject* getSASChannel(size_t i) const { return at(sasChannels_, i); }
  size_t getNumSASChannels() const { return sasChannels_.size(); }
  RaidObject* getSATAChannel(size_t i) const { return at(sataChannels_, i); }
  size_t getNumSATAChannels() const { return sataChannels_.size(); }
  RaidObject* getHardDrive(size_t i) const { return at(hardDrives_, i); }
  RaidObject* getDrive(size_t i) const { return getHardDrive(i); }
  size_t getNumHardDrives() const { return hardDrives_.size(); }
  size_t getNumDrives() const { return getNumHardDrives(); }
  RaidObject* getLogicalDrive(size_t i) const { return at(logicalDrives_, i); }
  RaidObject* getLogical(size_t i) const { return getLogicalDrive(i); }
  size_t getNumLogicalDrives() const { return logicalDrives_.size(); }
  size_t getNumLogicals() const { return getNumLogicalDrives(); }
  RaidObject* getEnclosure(size_t i) const { return at(enclosures_, i); }
  size_t getNumEnclosures() const { return enclosures_.size(); }
  RaidObject* getSES2EnclosureDevice(size_t i) const { return at(ses2Enclosures_, i); }
  RaidObject* getSES2Enclosure(size_t i) const { return getSES2EnclosureDevice(i); }
  size_t getNumSES2EnclosureDevices() const { return ses2Enclosures_.size(); }
  size_t getNumSES2Enclosures() const { return getNumSES2EnclosureDevices(); }
  RaidObject* getPhysicalDevice(size_t i) const { return at(physicalDevices_, i); }
  RaidObject* getDevice(size_t i) const { return getPhysicalDevice(i); }
  size_t getNumPhysicalDevices() const { return physicalDevices_.size(); }
  size_t getNumDevices() const { return getNumPhysicalDevices(); }
  RaidObject* getOtherPhysicalDevice(size_t i) const { return at(otherDevices_, i); }
  RaidObject* getOtherDevice(size_t i) const { return getOtherPhysicalDevice(i); }
  size_t getNumOtherPhysicalDevices() const { return otherDevices_.size(); }
  size_t getNumOtherDevices() const { return getNumOtherPhysicalDevices(); }
  RaidObject* getSASConnector(size_t i) const { return at(sasConnectors_, i); }
  size_t getNumSASConnector() const { return sasConnectors_.size(); }
  RaidObject* getArray(size_t i) const { return at(arrays_, i); }
  RaidObject* getTemperatureSensor(size_t i) const { return at(temperatureSensors_, i); }
  std::vector<RaidObject*> getAllArrays() const { return arrays_; }
  std::vector<RaidObject*> getAllLogicalDrives() const { return logicalDrives_; }
  std::vector<RaidObject*> getAllHardDrives() const { return hardDrives_; }
  std::vector<RaidObject*> getTemperatureSensorVec() const { return temperatureSensors_; }
  std::vector<RaidObject*> getControllerSASPhyInfo() const { return controllerSasPhys_; }

  std::vector<uint64_t> getDriveIDBlinking() const { return identifyList_; }
  std::vector<uint64_t> getInvalidDwordPhyCount() const { return invalidDwordCounts_; }
  std::vector<uint64_t> getRunningDisparityCount() const { return runningDisparityCounts_; }
  std::vector<uint64_t> getLossOfDwordSyncCount() const { return lossOfDwordSyncCounts_; }
  std::vector<uint64_t> getPhyResetProblemCount() const { return phyResetProblemCounts_; }
  Buffer& getSMPResponseBuffer() { return smpResponse_; }

  // Property getters.
#define ADAPTER_VAL(type, getter, member, init, copied) \
  type getter() const { return member; }
#define ADAPTER_TEXT(size, getter, member, init, copied) \
  const char* getter() const { return member; }
#define ADAPTER_STR(type, getter, member, init, copied) \
  const char* getter() const { return member.c_str(); }
#define ADAPTER_ALIAS(getter, member) \
  auto getter() const { return member; }
#include "velkor/model/AdapterProperties.inc"
#undef ADAPTER_VAL
#undef ADAPTER_TEXT
#undef ADAPTER_STR
#undef ADAPTER_ALIAS

 protected:
  static RaidObject* at(const std::vector<RaidObject*>& list, size_t i) {
    return i < list.size() ? list[i] : nullptr;
  }
  // Copies a text into a fixed field, cut to its capacity.
  template <size_t N>
  static void setText(char (&field)[N], const char* text) {
    size_t i = 0;
    for (; text && text[i] && i + 1 < N; ++i) field[i] = text[i];
    field[i] = '\0';
  }
  void initProperties();
  // Builds the child element the parser stands on (channels, arrays, logical
  // drives, SAS phys and connectors) and adds it below the controller.
  void buildChild(const char* element, SimpleXmlParser& parser);
  void readOnBoardExpanders(const char* value);

  // The properties; the back end fills them directly.
#define ADAPTER_VAL(type, getter, member, init, copied) type member;
#define ADAPTER_TEXT(size, getter, member, init, copied) char member[size];
#define ADAPTER_STR(type, getter, member, init, copied) type member;
#define ADAPTER_ALIAS(getter, member)
#include "velkor/model/AdapterProperties.inc"
#undef ADAPTER_VAL
#undef ADAPTER_TEXT
#undef ADAPTER_STR
#undef ADAPTER_ALIAS

  // Limits (numbers 1 to 7, 10, 13 to 29 and 30 of getLimit).
  int32_t maxLogicalDrives_ = 0;
  int32_t maxArrays_ = 0;
  int32_t maxSpannedArrays_ = 0;
  int32_t maxChannels_ = 0;
  int32_t maxDevicesPerArray_ = 0;
  int32_t maxControllers_ = 0;
  int32_t maxGlobalSpares_ = 0;
  int32_t maxParallelConsistencyChecks_ = 0;
  uint16_t extendedLimits_[kExtendedLimitCount] = {};

  std::unique_ptr<AdapterFeatures> features_;
  Common::shared_ptr<Core::Device> device_;
  Buffer smpResponse_;
  uint8_t onBoardExpandersWWN_[2][8] = {};
  QuickstowAlgoInfo quickstowAlgoInfo_[3];
  std::vector<uint64_t> identifyList_;
  std::vector<uint64_t> invalidDwordCounts_;
  std::vector<uint64_t> runningDisparityCounts_;
  std::vector<uint64_t> lossOfDwordSyncCounts_;
  std::vector<uint64_t> phyResetProblemCounts_;

  std::vector<RaidObject*> channels_, scsiChannels_, sasChannels_, sataChannels_;
  std::vector<RaidObject*> hardDrives_, logicalDrives_, enclosures_, ses2Enclosures_;
  std::vector<RaidObject*> physicalDevices_, otherDevices_, sasConnectors_, arrays_;
  std::vector<RaidObject*> temperatureSensors_, controllerSasPhys_;
};
