#include "velkor/backend/fsa/FsaChildSource.h"

#include "velkor/fsa/adapter/DeviceCounts.h"
#include "velkor/fsa/adapter/GeneralInfo.h"
#include "velkor/fsa/adapter/RaidQueries.h"
#include "velkor/fsa/devices/ErrorTunable.h"
#include "velkor/fsa/devices/Expanders.h"
#include "velkor/fsa/devices/Spares.h"
#include "velkor/fsa/transport/AdapterCalls.h"

namespace {

class LibrarySource : public FsaChildSource {
 public:
  explicit LibrarySource(FsaHandle handle) : h_(handle) {}

  void refreshSupportedRaidFeatures() override { FsaRefreshSupportedRAIDFeatures(h_); }
  FSA_STATUS getGeneralInformation(FSA_GENERAL_INFO2* out) override {
    return FsaGetGeneralInformation2Ex(h_, 0, out, 0);
  }
  uint32_t physicalDeviceCount() override { return FsaGetPhysicalDeviceCount(h_); }
  uint32_t logicalDeviceCount() override { return FsaGetLogicalDeviceCount(h_); }
  FSA_STATUS startGetConfig() override { return FsaStartGetConfig(h_); }
  FSA_STATUS alarm(FSA_ALARM_SETTING* setting) override { return FsaAlarm(h_, 0, setting); }
  FSA_STATUS battery(FSA_BATTERY_INFO* info) override { return FsaBattery(h_, 2, info); }
  FSA_STATUS enumChannels(void* context, FsaChannelCallback callback) override {
    return FsaEnumChannels(h_, context, callback);
  }
  FSA_STATUS enclosureMgt(FSA_ENCLOSURE_MGT* request) override { return FsaEnclosureMgt(h_, request); }
  FSA_STATUS storageDeviceInfo(const FSA_STORAGE_DEVICE* previous, FSA_STORAGE_DEVICE_INFO* out) override {
    return FsaGetStorageDeviceInfo(h_, true, previous, out);
  }
  FSA_STATUS smartDeviceInfo(const FSA_STORAGE_DEVICE* device, FSA_SMART_DATA* out) override {
    return FsaGetSmartDeviceInfo(h_, 0, device, out);
  }
  FSA_STATUS failoverSpace(const tag_FSA_CONTAINER* container, int32_t operation, uint32_t* count,
                           FSA_STORAGE_DEVICE* devices) override {
    return FsaFailoverSpace(h_, container, operation, count, devices);
  }
  FSA_STATUS containerInfo(const tag_FSA_CONTAINER* previous, FSA_CONTAINER_INFO_EXTND* out,
                           uint32_t size) override {
    return FsaGetContainerInfo2(h_, 1, previous, out, size);
  }
  FSA_STATUS cacheParams(const FSA_CONTAINER_INFO_EXTND* record, tag_FSA_CONTAINER_PARAMS* out,
                         uint32_t sectorSize) override {
    return FsaContainerGetCacheParams(h_, record, out, sectorSize);
  }
  FSA_STATUS cacheMode(const FSA_CONTAINER_INFO_EXTND* record, tag_FSA_CONTAINER_PARAMS* out) override {
    return FsaContainerGetCacheMode(h_, record, out);
  }
  FSA_STATUS preservedCache(FSA_PRESERVED_CACHE_INFO* out) override {
    return FsaGetPreservedLogicalDriveInfo(h_, out);
  }
  FSA_STATUS errorTunableProfile(uint32_t* profile) override { return FsaGetErrorTunableProfileID(h_, profile); }
  FSA_STATUS adapterSasPhy(uint32_t phy, _FSA_SAS_PHY_ENTITY* out) override {
    return FsaGetAdapterSasPhyInfo(h_, phy, out, 0);
  }
  FSA_STATUS connectorMapSize(unsigned* size) override { return FsaGetConnectorMapSize(h_, size); }
  FSA_STATUS connectorMap(void* buffer) override { return FsaGetConnectorMap(h_, buffer); }
  FSA_STATUS expanderCount(uint32_t* count) override { return FsaGetExpanderCount(h_, count); }
  FSA_STATUS expanderSasAddress(uint32_t expander, uint32_t length, uint8_t* out) override {
    return FsaGetSASAddress(h_, expander, &length, out);
  }
  FSA_STATUS sendSmp(uint32_t expander, const uint8_t* request, uint32_t length, uint8_t* response,
                     uint32_t capacity) override {
    return FsaSendSMPCommand(h_, expander, length, request, response, &capacity);
  }

 private:
  FsaHandle h_;
};

}  // namespace

std::unique_ptr<FsaChildSource> fsaLibrarySource(FsaHandle handle) { return std::make_unique<LibrarySource>(handle); }
