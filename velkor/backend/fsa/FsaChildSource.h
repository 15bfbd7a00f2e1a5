// The controller-interface calls the child build of a first-family
// controller makes, in one place: the build asks them of a source, which on
// a running system is the controller interface itself with the
// controller's open handle.
#pragma once

#include <cstdint>
#include <memory>

#include "velkor/fsa/adapter/FsaGeneralInfo.h"
#include "velkor/fsa/adapter/SasPhy.h"
#include "velkor/fsa/containers/ContainerCache.h"
#include "velkor/fsa/containers/ContainerInfo.h"
#include "velkor/fsa/devices/Battery.h"
#include "velkor/fsa/devices/Channels.h"
#include "velkor/fsa/devices/Enclosure.h"
#include "velkor/fsa/devices/PreservedCache.h"
#include "velkor/fsa/devices/SmartInfo.h"
#include "velkor/fsa/devices/StorageDevice.h"
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

class FsaChildSource {
 public:
  virtual ~FsaChildSource() = default;

  virtual void refreshSupportedRaidFeatures() = 0;
  virtual FSA_STATUS getGeneralInformation(FSA_GENERAL_INFO2* out) = 0;
  virtual uint32_t physicalDeviceCount() = 0;
  virtual uint32_t logicalDeviceCount() = 0;
  virtual FSA_STATUS startGetConfig() = 0;
  virtual FSA_STATUS alarm(FSA_ALARM_SETTING* setting) = 0;
  virtual FSA_STATUS battery(FSA_BATTERY_INFO* info) = 0;
  virtual FSA_STATUS enumChannels(void* context, FsaChannelCallback callback) = 0;
  virtual FSA_STATUS enclosureMgt(FSA_ENCLOSURE_MGT* request) = 0;
  virtual FSA_STATUS storageDeviceInfo(const FSA_STORAGE_DEVICE* previous, FSA_STORAGE_DEVICE_INFO* out) = 0;
  virtual FSA_STATUS smartDeviceInfo(const FSA_STORAGE_DEVICE* device, FSA_SMART_DATA* out) = 0;
  virtual FSA_STATUS failoverSpace(const tag_FSA_CONTAINER* container, int32_t operation, uint32_t* count,
                                   FSA_STORAGE_DEVICE* devices) = 0;
  virtual FSA_STATUS containerInfo(const tag_FSA_CONTAINER* previous, FSA_CONTAINER_INFO_EXTND* out,
                                   uint32_t size) = 0;
  virtual FSA_STATUS cacheParams(const FSA_CONTAINER_INFO_EXTND* record, tag_FSA_CONTAINER_PARAMS* out,
                                 uint32_t sectorSize) = 0;
  virtual FSA_STATUS cacheMode(const FSA_CONTAINER_INFO_EXTND* record, tag_FSA_CONTAINER_PARAMS* out) = 0;
  virtual FSA_STATUS preservedCache(FSA_PRESERVED_CACHE_INFO* out) = 0;
  virtual FSA_STATUS errorTunableProfile(uint32_t* profile) = 0;
  virtual FSA_STATUS adapterSasPhy(uint32_t phy, _FSA_SAS_PHY_ENTITY* out) = 0;
  virtual FSA_STATUS connectorMapSize(unsigned* size) = 0;
  virtual FSA_STATUS connectorMap(void* buffer) = 0;
  virtual FSA_STATUS expanderCount(uint32_t* count) = 0;
  virtual FSA_STATUS expanderSasAddress(uint32_t expander, uint32_t length, uint8_t* out) = 0;
  virtual FSA_STATUS sendSmp(uint32_t expander, const uint8_t* request, uint32_t length, uint8_t* response,
                             uint32_t capacity) = 0;
};

// The controller interface itself, through the handle.
std::unique_ptr<FsaChildSource> fsaLibrarySource(FsaHandle handle);
