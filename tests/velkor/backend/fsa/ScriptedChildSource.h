// A scripted controller for the child build: it answers the build's
// controller-interface calls from the records a test puts in it and keeps
// the names of the calls in the order they came.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "velkor/backend/fsa/FsaChildSource.h"

namespace testsupport {

// One enclosure processor as the enclosure management describes it.
struct ScriptedEnclosure {
  FSA_STATUS infoStatus = 1;
  uint32_t type = 0;  // 80: SES-2
  uint32_t bus = 0, target = 0, lun = 0;
  std::vector<uint8_t> config = std::vector<uint8_t>(168, 0);
  std::vector<uint8_t> status = std::vector<uint8_t>(908, 0);
};

// One SAS expander: its address, its manufacturer answer, its PHY count and
// what each PHY is attached to.
struct ScriptedExpander {
  std::array<uint8_t, 8> address{};
  std::vector<uint8_t> manufacturer = std::vector<uint8_t>(64, 0);
  uint8_t phys = 0;
  std::map<uint8_t, std::array<uint8_t, 8>> attached;
};

class ScriptedChildSource : public FsaChildSource {
 public:
  ScriptedChildSource() { std::memset(&info, 0, sizeof info); }

  FSA_GENERAL_INFO2 info;
  FSA_STATUS generalStatus = 1;
  std::vector<_tagFSA_CHANNEL_ENUM_INFO> channels;
  FSA_STATUS empCountStatus = 1;
  std::vector<ScriptedEnclosure> enclosures;
  // Answers of the device walk in order; then `afterDevices` for ever.
  std::deque<std::pair<FSA_STATUS, FSA_STORAGE_DEVICE_INFO>> devices;
  FSA_STATUS afterDevices = 10;
  FSA_STATUS globalSpareStatus = 1;
  std::vector<FSA_STORAGE_DEVICE> globalSpares;
  uint32_t globalSpareCountOverride = 0;  // a count beyond the list when set
  std::map<uint32_t, std::vector<FSA_STORAGE_DEVICE>> dedicatedSpares;
  std::vector<std::shared_ptr<FSA_CONTAINER_INFO_EXTND>> containers;
  FSA_STATUS afterContainers = 17;
  FSA_STATUS cacheModeStatus = 1;
  FSA_STATUS preservedStatus = 1;
  FSA_PRESERVED_CACHE_INFO preserved{};
  FSA_STATUS errorTunableStatus = 1;
  uint32_t errorTunable = 0;
  FSA_STATUS startConfigStatus = 1;

  std::vector<std::string> calls;
  unsigned deviceCalls = 0;
  std::vector<uint32_t> failoverCapacities;

  void refreshSupportedRaidFeatures() override { calls.push_back("FsaRefreshSupportedRAIDFeatures"); }
  FSA_STATUS getGeneralInformation(FSA_GENERAL_INFO2* out) override {
    calls.push_back("FsaGetGeneralInformation2Ex");
    if (generalStatus == 1) *out = info;
    return generalStatus;
  }
  uint32_t physicalDeviceCount() override {
    calls.push_back("FsaGetPhysicalDeviceCount");
    return static_cast<uint32_t>(devices.size());
  }
  uint32_t logicalDeviceCount() override {
    calls.push_back("FsaGetLogicalDeviceCount");
    return static_cast<uint32_t>(containers.size());
  }
  FSA_STATUS startGetConfig() override {
    calls.push_back("FsaStartGetConfig");
    return startConfigStatus;
  }
  FSA_STATUS alarm(FSA_ALARM_SETTING* setting) override {
    calls.push_back("FsaAlarm");
    setting->state = 1;
    return 1;
  }
  FSA_STATUS battery(FSA_BATTERY_INFO*) override {
    calls.push_back("FsaBattery");
    return kFsaNoBattery;
  }
  FSA_STATUS enumChannels(void* context, FsaChannelCallback callback) override {
    calls.push_back("FsaEnumChannels");
    for (const auto& c : channels) callback(static_cast<uint32_t>(channels.size()), &c, context);
    return 1;
  }
  FSA_STATUS enclosureMgt(FSA_ENCLOSURE_MGT* r) override {
    calls.push_back("FsaEnclosureMgt " + std::to_string(r->functionCode) + "/" + std::to_string(r->subCommand));
    if (r->functionCode == FSA_ECM_GET_EMP_COUNT) {
      if (empCountStatus != 1) return empCountStatus;
      const auto n = static_cast<uint32_t>(enclosures.size());
      std::memcpy(r->inlineData.data(), &n, 4);
      return 1;
    }
    const uint32_t i = r->parameters[0];
    if (i >= enclosures.size()) return 7;
    const ScriptedEnclosure& e = enclosures[i];
    if (r->functionCode == FSA_ECM_GET_EMP_INFO) {
      r->parameters = {e.bus, e.target, e.lun, e.type, i};
      return e.infoStatus;
    }
    if (r->subCommand == kEcmReadConfig) std::memcpy(r->inlineData.data(), e.config.data(), 168);
    if (r->subCommand == kEcmReadStatus) std::memcpy(r->inlineData.data(), e.status.data(), 908);
    return 1;
  }
  FSA_STATUS storageDeviceInfo(const FSA_STORAGE_DEVICE*, FSA_STORAGE_DEVICE_INFO* out) override {
    ++deviceCalls;
    if (devices.empty()) return afterDevices;
    auto [status, record] = devices.front();
    devices.pop_front();
    if (status == 1) *out = record;
    return status;
  }
  FSA_STATUS smartDeviceInfo(const FSA_STORAGE_DEVICE*, FSA_SMART_DATA*) override {
    calls.push_back("FsaGetSmartDeviceInfo");
    return 1;
  }
  FSA_STATUS failoverSpace(const tag_FSA_CONTAINER* container, int32_t operation, uint32_t* count,
                           FSA_STORAGE_DEVICE* out) override {
    calls.push_back("FsaFailoverSpace " + std::to_string(operation));
    failoverCapacities.push_back(*count);
    if (operation == 5) {
      if (globalSpareStatus != 1) return globalSpareStatus;
      const uint32_t n = std::min<uint32_t>(*count, static_cast<uint32_t>(globalSpares.size()));
      for (uint32_t i = 0; i < n; ++i) out[i] = globalSpares[i];
      *count = globalSpareCountOverride != 0 ? globalSpareCountOverride : static_cast<uint32_t>(globalSpares.size());
      return 1;
    }
    const auto& list = dedicatedSpares[container->number];
    const uint32_t n = std::min<uint32_t>(*count, static_cast<uint32_t>(list.size()));
    for (uint32_t i = 0; i < n; ++i) out[i] = list[i];
    *count = static_cast<uint32_t>(list.size());
    return 1;
  }
  FSA_STATUS containerInfo(const tag_FSA_CONTAINER* previous, FSA_CONTAINER_INFO_EXTND* out, uint32_t) override {
    calls.push_back("FsaGetContainerInfo2");
    size_t next = 0;
    if (previous != nullptr) {
      while (next < containers.size() && containers[next]->container.number != previous->number) ++next;
      ++next;
    }
    if (next >= containers.size()) return afterContainers;
    *out = *containers[next];
    return 1;
  }
  FSA_STATUS cacheParams(const FSA_CONTAINER_INFO_EXTND*, tag_FSA_CONTAINER_PARAMS* out, uint32_t) override {
    calls.push_back("FsaContainerGetCacheParams");
    out->readSetting = 1;
    out->writeSetting = 2;
    return 1;
  }
  FSA_STATUS cacheMode(const FSA_CONTAINER_INFO_EXTND*, tag_FSA_CONTAINER_PARAMS* out) override {
    calls.push_back("FsaContainerGetCacheMode");
    out->readSetting = 3;
    out->writeSetting = 4;
    return cacheModeStatus;
  }
  FSA_STATUS preservedCache(FSA_PRESERVED_CACHE_INFO* out) override {
    calls.push_back("FsaGetPreservedLogicalDriveInfo");
    *out = preserved;
    return preservedStatus;
  }
  FSA_STATUS errorTunableProfile(uint32_t* profile) override {
    calls.push_back("FsaGetErrorTunableProfileID");
    *profile = errorTunable;
    return errorTunableStatus;
  }
  FSA_STATUS adapterSasPhy(uint32_t phy, _FSA_SAS_PHY_ENTITY* out) override {
    calls.push_back("FsaGetAdapterSasPhyInfo");
    out->bytes[20] = static_cast<uint8_t>(phy);  // the PHY identifier
    return 1;
  }
  std::vector<uint8_t> connectorMapBytes;
  FSA_STATUS connectorMapSize(unsigned* size) override {
    calls.push_back("FsaGetConnectorMapSize");
    *size = static_cast<unsigned>(connectorMapBytes.size());
    return 1;
  }
  FSA_STATUS connectorMap(void* buffer) override {
    calls.push_back("FsaGetConnectorMap");
    std::memcpy(buffer, connectorMapBytes.data(), connectorMapBytes.size());
    return 1;
  }
  std::vector<ScriptedExpander> expanders;
  std::vector<std::pair<uint32_t, uint8_t>> smpRequests;  // expander, function

  FSA_STATUS expanderCount(uint32_t* count) override {
    calls.push_back("FsaGetExpanderCount");
    *count = static_cast<uint32_t>(expanders.size());
    return 1;
  }
  FSA_STATUS expanderSasAddress(uint32_t e, uint32_t, uint8_t* out) override {
    if (e >= expanders.size()) return 7;
    std::memcpy(out, expanders[e].address.data(), 8);
    return 1;
  }
  FSA_STATUS sendSmp(uint32_t e, const uint8_t* request, uint32_t, uint8_t* response, uint32_t capacity) override {
    if (e >= expanders.size()) return 7;
    const ScriptedExpander& x = expanders[e];
    smpRequests.emplace_back(e, request[1]);
    switch (request[1]) {
      case 0x01:
        std::memcpy(response, x.manufacturer.data(), std::min<size_t>(capacity, x.manufacturer.size()));
        break;
      case 0x00:
        response[9] = x.phys;
        break;
      case 0x10: {
        const auto it = x.attached.find(request[9]);
        if (it != x.attached.end()) std::memcpy(response + 24, it->second.data(), 8);
        break;
      }
      default:
        return 6;
    }
    response[2] = 0;  // function result: accepted
    return 1;
  }
};

// A device record: bus, target, FSA device type, size in blocks.
inline FSA_STORAGE_DEVICE_INFO deviceRecord(uint32_t bus, uint32_t target, uint32_t type, uint64_t blocks = 0,
                                            bool removable = false) {
  FSA_STORAGE_DEVICE_INFO d{};
  d.device.storageDeviceType = 3;
  d.device.busNumber = bus;
  d.device.target = target;
  d.stdDevType = type;
  d.removableMedia = removable ? 1 : 0;
  d.numBlocks = static_cast<uint32_t>(blocks);
  d.numBlocksHigh = static_cast<uint32_t>(blocks >> 32);
  d.bytesPerBlock = 512;
  // All but the controller's 128 blocks are usable: no metadata at the end.
  d.numUsableBlocks = static_cast<uint32_t>(blocks >= 128 ? blocks - 128 : 0);
  std::memcpy(d.vendorId.data(), "VNDR    ", 8);
  std::memcpy(d.productId.data(), "DISK-1T         ", 16);
  return d;
}

inline FSA_STORAGE_DEVICE deviceAt(uint32_t bus, uint32_t target) {
  FSA_STORAGE_DEVICE d{};
  d.storageDeviceType = 3;
  d.busNumber = bus;
  d.target = target;
  return d;
}

// A container record: number, FSA container type, size in bytes and its
// drive members (bus 0, the given targets), each as large as the container.
inline std::shared_ptr<FSA_CONTAINER_INFO_EXTND> containerRecord(uint32_t number, int32_t type, uint64_t bytes,
                                                                 std::vector<uint32_t> members = {},
                                                                 uint32_t sector = 512) {
  auto r = std::make_shared<FSA_CONTAINER_INFO_EXTND>();
  FsaInitContainerInfo(r.get());
  r->container.number = number;
  r->containerType = type;
  r->extendedContainerType = type;
  r->sizeInBytes = bytes;
  r->blockSize = sector;
  r->hasDeviceMembers = members.empty() ? 0 : 1;
  r->numberOfElements = static_cast<uint32_t>(members.size());
  for (size_t i = 0; i < members.size(); ++i) {
    r->members[i].device = deviceAt(0, members[i]);
    r->members[i].offset = 0;
    r->members[i].length = bytes;
  }
  std::snprintf(r->name, sizeof r->name, "ld%u", number);
  return r;
}

inline _tagFSA_CHANNEL_ENUM_INFO channelRecord(int32_t number, int32_t type = 12, int32_t speed = 1200) {
  _tagFSA_CHANNEL_ENUM_INFO c;
  c.channelNumber = number;
  c.physicalType = type;
  c.maxSpeedInMbps = speed;
  return c;
}

}  // namespace testsupport
