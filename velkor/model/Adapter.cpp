#include "velkor/model/Adapter.h"

#include <cstring>

#include "velkor/model/ModelIds.h"
#include "velkor/model/SASConnector.h"
#include "velkor/support/StorDebug.h"

Adapter::Adapter() {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020, "Adapter::Adapter()");
  initProperties();
}

void Adapter::initProperties() {
#define ADAPTER_VAL(type, getter, member, init, copied) member = static_cast<type>(init);
#define ADAPTER_TEXT(size, getter, member, init, copied) setText(member, init);
#define ADAPTER_STR(type, getter, member, init, copied) member = init;
#define ADAPTER_ALIAS(getter, member)
#include "velkor/model/AdapterProperties.inc"
#undef ADAPTER_VAL
#undef ADAPTER_TEXT
#undef ADAPTER_STR
#undef ADAPTER_ALIAS
}

Adapter::Adapter(const Adapter& other) : RaidObject() {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020, "Adapter::Adapter(const Adapter &)");
  initProperties();
  addr.setAdapterID(other.addr.getAdapterID());
  addr.setKestlibType(other.addr.getKestlibType());
#define ADAPTER_VAL(type, getter, member, init, copied) \
  if (copied) member = other.member;
#define ADAPTER_TEXT(size, getter, member, init, copied) \
  if (copied) std::memcpy(member, other.member, size);
#define ADAPTER_STR(type, getter, member, init, copied) \
  if (copied) member = other.member;
#define ADAPTER_ALIAS(getter, member)
#include "velkor/model/AdapterProperties.inc"
#undef ADAPTER_VAL
#undef ADAPTER_TEXT
#undef ADAPTER_STR
#undef ADAPTER_ALIAS
  maxLogicalDrives_ = other.maxLogicalDrives_;
  maxArrays_ = other.maxArrays_;
  maxSpannedArrays_ = other.maxSpannedArrays_;
  maxChannels_ = other.maxChannels_;
  maxDevicesPerArray_ = other.maxDevicesPerArray_;
  maxControllers_ = other.maxControllers_;
  maxGlobalSpares_ = other.maxGlobalSpares_;
  maxParallelConsistencyChecks_ = other.maxParallelConsistencyChecks_;
  std::memcpy(extendedLimits_, other.extendedLimits_, sizeof extendedLimits_);
  device_ = other.device_;
  controllerSasPhys_ = other.controllerSasPhys_;
  identifyList_ = other.identifyList_;
  std::memcpy(onBoardExpandersWWN_, other.onBoardExpandersWWN_, sizeof onBoardExpandersWWN_);
}

Adapter::~Adapter() { StorDebugTracer trace(addr.getKestlibType(), 0x4020, "Adapter::~Adapter()"); }

bool Adapter::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "Adapter") == 0) return true;
  return RaidObject::isInstanceOf(className);
}

void Adapter::descendantAdded(RaidObject* d) {
  RaidObject::descendantAdded(d);
  if (!d) return;
  d->getAddr2().setAdapterID(addr.getAdapterID());
  d->getAddr2().setKestlibType(addr.getKestlibType());
  if (d->isInstanceOf("Channel")) {
    channels_.push_back(d);
    if (d->isInstanceOf("SCSIChannel")) {
      scsiChannels_.push_back(d);
    } else if (d->isInstanceOf("SASChannel")) {
      sasChannels_.push_back(d);
    } else if (d->isInstanceOf("SATAChannel")) {
      sataChannels_.push_back(d);
    }
  } else if (d->isInstanceOf("LogicalDrive")) {
    if (!d->getParent() || !d->getParent()->isInstanceOf("LogicalDrive"))
      logicalDrives_.push_back(d);
  } else if (d->isInstanceOf("PhysicalDevice")) {
    physicalDevices_.push_back(d);
    if (d->isInstanceOf("HardDrive")) {
      hardDrives_.push_back(d);
    } else if (d->isInstanceOf("Enclosure")) {
      enclosures_.push_back(d);
    } else if (d->isInstanceOf("SES2EnclosureDevice")) {
      ses2Enclosures_.push_back(d);
    } else {
      otherDevices_.push_back(d);
    }
  } else if (d->isInstanceOf("SASConnector")) {
    sasConnectors_.push_back(d);
  } else if (d->isInstanceOf("TemperatureSensor")) {
    temperatureSensors_.push_back(d);
  }
}

int Adapter::getFeature(FeatureEnum feature) const {
  return features_ ? features_->getFeature(feature) : 0;
}

void Adapter::setFeature(FeatureEnum feature, int value) {
  if (features_) features_->setFeature(feature, value);
}

int Adapter::getLimit(Limit limit) const {
  int n = static_cast<int>(limit);
  switch (n) {
    case kLimitMaxLogicalDrives:
      return maxLogicalDrives_;
    case kLimitMaxArrays:
      return maxArrays_;
    case kLimitMaxSpannedArrays:
      return maxSpannedArrays_;
    case kLimitMaxChannels:
      return maxChannels_;
    case kLimitMaxTargetID:
      return maxTargetID_;
    case kLimitMaxDevicesPerArray:
      return maxDevicesPerArray_;
    case kLimitMaxControllers:
      return maxControllers_;
    case kLimitMaxGlobalSpares:
      return maxGlobalSpares_;
    case kLimitMaxParallelConsistencyChecks:
      return maxParallelConsistencyChecks_;
    default:
      break;
  }
  bool extended = extendedLimitVersion_ == 1;
  if (n == kLimitMaxSimpleVolumes) return extended ? maxSimpleVolumes_ : 0;
  if (n >= kLimitFirstExtended && n <= kLimitMaxArraysPerDrive) {
    if (extended) return extendedLimits_[n - kLimitFirstExtended];
    return n == kLimitMaxArraysPerDrive ? 4 : 0;
  }
  return 0;
}

void Adapter::setLimit(Limit limit, int value) {
  switch (static_cast<int>(limit)) {
    case kLimitMaxLogicalDrives:
      maxLogicalDrives_ = value;
      break;
    case kLimitMaxArrays:
      maxArrays_ = value;
      break;
    case kLimitMaxSpannedArrays:
      maxSpannedArrays_ = value;
      break;
    case kLimitMaxChannels:
      maxChannels_ = value;
      break;
    case kLimitMaxTargetID:
      maxTargetID_ = value;
      break;
    case kLimitMaxDevicesPerArray:
      maxDevicesPerArray_ = value;
      break;
    case kLimitMaxControllers:
      maxControllers_ = value;
      break;
    case kLimitMaxGlobalSpares:
      maxGlobalSpares_ = value;
      break;
    default:
      break;
  }
}

bool Adapter::isRedundantRaidLevelSupported() const {
  static const FeatureEnum redundant[] = {featRaid1,  featRaid4,   featRaid5,   featRaid10,
                                          featRaid50, featRaid5EE, featRaid1E,  featRaid6,
                                          featRaid60, featRaid6RS, featRaid60RS};
  for (FeatureEnum f : redundant)
    if (getFeature(f) != 0) return true;
  return false;
}

void Adapter::setAdapterType(EnumAdapterType type) {
  adapterType_ = type;
  int t = static_cast<int>(type);
  int library = 0;
  if ((t >= 1 && t <= 17) || t == 0x20) {
    library = 5;
  } else if (t >= 0x101 && t <= 0x103) {
    library = 6;
  } else {
    switch (t) {
      case 0x200:
        library = 7;
        break;
      case 0x300:
        library = 10;
        break;
      case 0x400:
        library = 8;
        break;
      case 0x500:
        library = 9;
        break;
      case 0x600:
        library = 11;
        break;
      case 0x700:
        library = 12;
        break;
      case 0x800:
        library = 13;
        break;
      default:
        library = 0;
        break;
    }
  }
  addr.setKestlibType(static_cast<EnumKestlibType>(library));
}

const uint8_t* Adapter::getOnBoardExpandersWWN(int index) const {
  return index == 0 || index == 1 ? onBoardExpandersWWN_[index] : nullptr;
}

void Adapter::setOnBoardExpandersWWN(int index, const uint8_t* bytes) {
  if ((index == 0 || index == 1) && bytes) std::memcpy(onBoardExpandersWWN_[index], bytes, 8);
}

void Adapter::setFirmwareVersion(const char* text) { setText(firmwareVersion_, text); }

void Adapter::setVantleArrayAdapterDevicePtr(const Common::shared_ptr<Core::Device>& device) {
  device_ = device;
}

bool Adapter::operator==(const Adapter& other) const {
  return adapterType_ == other.adapterType_ && addr.getAdapterID() == other.addr.getAdapterID() &&
         adapterStatus_ == other.adapterStatus_ &&
         std::strcmp(biosVersion_, other.biosVersion_) == 0 &&
         std::strcmp(firmwareVersion_, other.firmwareVersion_) == 0 &&
         std::strcmp(deviceDriverVersion_, other.deviceDriverVersion_) == 0 &&
         physicalSlot_ == other.physicalSlot_;
}

namespace {
const SASConnector* connectorNumbered(const std::vector<RaidObject*>& connectors, int64_t id) {
  for (RaidObject* o : connectors) {
    if (!o) continue;
    auto* c = static_cast<const SASConnector*>(o);
    if (c->connectorID == id) return c;
  }
  return nullptr;
}
}  // namespace

int Adapter::getConnectorFuncMode(unsigned connector) const {
  const SASConnector* c = connectorNumbered(sasConnectors_, connector);
  return c ? c->functionalMode : CONN_MODE_UNKNOWN;
}

int Adapter::getConnectorPendingFuncMode(unsigned connector) const {
  const SASConnector* c = connectorNumbered(sasConnectors_, connector);
  return c ? c->pendingFunctionalMode : CONN_MODE_UNKNOWN;
}

bool Adapter::isConnectorInTransitMode(int connector) const {
  const SASConnector* c = connectorNumbered(sasConnectors_, connector);
  return c && c->bTransitMode;
}
