// One SAS connector (port) of a controller, with the lanes that run through
// it and the drives and enclosures reached through it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velkor/model/RaidObject.h"
#include "velkor/model/SASPhy.h"
#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Device.h"

class HardDrive;
class SES2EnclosureDevice;
class SimpleXmlParser;

// 0 RAID (Expose RAW), 1 HBA, 2 RAID (Hide RAW), 3 Mixed; 4 is none of them.
enum EnumConnFunctionalMode : int32_t {
  CONN_MODE_RAID_EXPOSE_RAW = 0,
  CONN_MODE_HBA = 1,
  CONN_MODE_RAID_HIDE_RAW = 2,
  CONN_MODE_MIXED = 3,
  CONN_MODE_UNKNOWN = 4,
};

class SASConnector : public RaidObject {
 public:
  SASConnector();
  SASConnector(const SASConnector& other);
  explicit SASConnector(SimpleXmlParser& parser);

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "SASConnector"; }
  const char* serializedName() const override { return "SASConnector"; }
  void writeTo(Writer* writer) const override;
  void writeToXML(Writer* writer) const override;
  void descendantAdded(RaidObject* descendant) override;

  SASLaneInfo* getSASLaneInfo(uint32_t index) const;
  size_t getNumSASLaneInfo() const { return lanes_.size(); }
  bool getSupportedMode(EnumConnFunctionalMode mode) const;
  bool isConnectorInDualPath() const { return connectorIsInDualPath; }
  bool isConnectorModeChangeOperationAvailable() const {
    return connectorModeChangeOperationSupport;
  }
  void setPendingFunctionalMode(EnumConnFunctionalMode mode) { pendingFunctionalMode = mode; }
  void setConnectorModeChanged(bool changed) { bConnectorModeChanged = changed; }
  void addHardDriveVector(HardDrive* drive) { hardDrives_.push_back(drive); }
  void addEnclosureVector(SES2EnclosureDevice* enclosure) { enclosures_.push_back(enclosure); }
  const std::vector<HardDrive*>& getHardDrives() const { return hardDrives_; }
  const std::vector<SES2EnclosureDevice*>& getEnclosures() const { return enclosures_; }

  int32_t channelID = 0x7FFFFFFF;
  int32_t deviceID = 0x7FFFFFFF;
  int32_t laneID = 0x7FFFFFFF;
  char SASaddress[SASPhy::kAddressSize] = {};
  int32_t phyID = 0x7FFFFFFF;
  int32_t connectorID = 0x7FFFFFFF;
  int32_t connectorType = 0x7FFFFFFF;
  char connectorName[SASPhy::kAddressSize] = {};
  bool bHBACapable = false;
  bool bRAIDCapable = false;
  bool bTransitMode = false;
  EnumConnFunctionalMode functionalMode = CONN_MODE_UNKNOWN;
  EnumConnFunctionalMode pendingFunctionalMode = CONN_MODE_UNKNOWN;
  bool bConnectorModeChanged = false;
  uint8_t supportedBitmap = 0;
  std::string connectorLocation = "Unknown";
  bool connectorIsInDualPath = false;
  bool bootConnector = false;
  bool connectorModeChangeOperationSupport = false;
  int32_t defaultDiscoveryProtocol = 3;
  int32_t currentDiscoveryProtocol = 3;
  int32_t pendingDiscoveryProtocol = 3;
  bool discoveryProtocolChangeOperationSupport = false;
  bool backPlaneDiscoveryProtocolAutoDetectSupport = false;
  bool backPlaneDiscoveryProtocolUBMSasStataSupport = false;
  bool backPlaneDiscoveryProtocolSGPIOSupport = false;
  Common::shared_ptr<Core::Device> device;

 private:
  void writeCommon(Writer* w, bool full) const;

  std::vector<HardDrive*> hardDrives_;
  std::vector<SES2EnclosureDevice*> enclosures_;
  std::vector<SASLaneInfo*> lanes_;
};
