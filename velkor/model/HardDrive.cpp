#include "velkor/model/HardDrive.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "velkor/model/AttributeTranslation.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Array.h"
#include "velkor/model/Channel.h"
#include "velkor/model/Chunk.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/model/SASPhy.h"
#include "velkor/model/SpareLinks.h"
#include "velkor/model/Writer.h"
#include "velkor/support/Progress.h"
#include "velkor/support/SimpleXmlParser.h"

HardDrive::HardDrive() {
  unsupportedReason_ = "Not Applicable";
  currentTemperature_ = "Not Available";
  maximumTemperature_ = "Not Available";
}

HardDrive::HardDrive(Adapter* adapter, Channel* channel, unsigned long deviceID,
                     unsigned long long size, EnumPhysicalDeviceState state, const char* vendor,
                     const char* model, const char* serialNumber, const char* firmwareLevel,
                     bool pfaError, EnumHardDriveCacheMode writeCacheEnable,
                     bool writeCacheEnableSupported, bool selfTestSupported, bool osPartition,
                     const char* fruNumber, bool pfaSupported)
    : PhysicalDevice(adapter, channel, deviceID, PHYSICAL_DEVICE_HARD_DRIVE, vendor, model,
                     serialNumber, firmwareLevel, state, fruNumber) {
  size_ = size;
  pfaError_ = pfaError;
  writeCacheEnable_ = writeCacheEnable;
  writeCacheEnableSupported_ = writeCacheEnableSupported;
  selfTestSupported_ = selfTestSupported;
  osPartition_ = osPartition;
  pfaSupported_ = pfaSupported;
  for (std::string* t :
       {&rotationalSpeed_, &currentTemperature_, &maximumTemperature_, &phyCount_,
        &driveAuthenticationStatus_, &usageRemaining_, &estimatedLifeRemaining_, &accessName_})
    *t = "Not Applicable";
  mountPoint_ = "Not Mounted";
}

HardDrive::HardDrive(Adapter* adapter, Channel* channel, SimpleXmlParser& parser) {
  adapter_ = adapter;
  channel_ = channel;
  attributes.setInitElements(44);
  buildOrRelease([&] { build(parser); });
}

HardDrive::~HardDrive() = default;

HardDrive::HardDrive(Adapter* adapter, Channel* channel, const HardDrive& source)
    : PhysicalDevice(adapter, channel, source.getAddr().getDeviceID(), PHYSICAL_DEVICE_HARD_DRIVE,
                     source.getVendor(), source.getModel(), source.getSerialNumber(),
                     source.getFirmwareLevel(), source.getState(), source.getFruNumber()),
      HardDriveProperties(source) {
  negotiatedSpeed_ = source.negotiatedSpeed_;
  setWWNString(source.getWWN());
  interfaceType_ = source.interfaceType_;
  usableBlocks_ = 0;
  maxUsableBlocks_ = 0;
  hasDeadMetaData_ = false;
  spareList_ = source.spareList_;
  connectorIDs_ = source.connectorIDs_;
}

HardDrive& HardDrive::operator=(const HardDrive& o) {
  if (this == &o) return *this;
  PhysicalDevice::operator=(o);
  size_ = o.size_;
  pfaError_ = o.pfaError_;
  writeCacheEnable_ = o.writeCacheEnable_;
  writeCacheEnableSupported_ = o.writeCacheEnableSupported_;
  selfTestSupported_ = o.selfTestSupported_;
  osPartition_ = o.osPartition_;
  pfaSupported_ = o.pfaSupported_;
  pfaEnabled_ = o.pfaEnabled_;
  spareType_ = o.spareType_;
  enclosureID_ = o.enclosureID_;
  slotID_ = o.slotID_;
  jbod_ = o.jbod_;
  rawDevice_ = o.rawDevice_;
  blockSize_ = o.blockSize_;
  risConfig_ = o.risConfig_;
  blinking_ = o.blinking_;
  enclosureChainPosition_ = o.enclosureChainPosition_;
  isEncryptedDrive_ = o.isEncryptedDrive_;
  isVolatileKeysEnabled_ = o.isVolatileKeysEnabled_;
  smartAttributeGivingWarning_ = o.smartAttributeGivingWarning_;
  bootType_ = o.bootType_;
  bootTypePrimary_ = o.bootTypePrimary_;
  bootTypeSecondary_ = o.bootTypeSecondary_;
  onBootConnector_ = o.onBootConnector_;
  for (int i = 0; i < 4; ++i) connectorPhyInformation_[i] = o.connectorPhyInformation_[i];
  return *this;
}

bool HardDrive::operator==(const HardDrive& o) const {
  return PhysicalDevice::operator==(o) && size_ == o.size_ && pfaError_ == o.pfaError_ &&
         writeCacheEnable_ == o.writeCacheEnable_ &&
         writeCacheEnableSupported_ == o.writeCacheEnableSupported_ &&
         selfTestSupported_ == o.selfTestSupported_ && osPartition_ == o.osPartition_;
}

bool HardDrive::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "HardDrive") == 0) return true;
  return PhysicalDevice::isInstanceOf(className);
}

void HardDrive::descendantAdded(RaidObject* d) {
  PhysicalDevice::descendantAdded(d);
  if (d && d->isInstanceOf("Chunk")) chunks_.push_back(d);
}

bool HardDrive::secondLine() const {
  return adapter_ && adapter_->getFeature(featVantleArrayController) == 1;
}

namespace {

std::string joinIds(const std::vector<int64_t>& ids, bool quoted, bool trailingComma) {
  std::string s;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i && !trailingComma) s += ',';
    if (quoted) s += '"';
    s += std::to_string(ids[i]);
    if (quoted) s += '"';
    if (trailingComma) s += ',';
  }
  return s;
}

template <class T>
std::vector<int64_t> asIds(const std::vector<T>& v) {
  return std::vector<int64_t>(v.begin(), v.end());
}

std::vector<int64_t> arrayIds(const std::vector<Array*>& arrays) {
  std::vector<int64_t> ids;
  for (const Array* a : arrays) ids.push_back(static_cast<int64_t>(a->getAddr().getArrayID()));
  return ids;
}

// The assigned list as raw text: a JSON array of quoted ids, or an XML
// attribute.
void writeIdList(Writer* w, const char* name, const std::vector<int64_t>& ids, bool xmlTrailing,
                 const char* jsonSeparator = ":") {
  if (w->isInstanceOf("JSONWriter")) {
    std::string s =
        std::string("\"") + name + "\"" + jsonSeparator + "[" + joinIds(ids, true, false) + "],";
    w->writeRawString(s.c_str());
  } else {
    std::string s = std::string(" ") + name + "=\"" + joinIds(ids, false, xmlTrailing) + "\"";
    w->writeRawString(s.c_str());
  }
}

}  // namespace

void HardDrive::writeTo(Writer* w) const {
  PhysicalDevice::writeTo(w);
  if (w->isInstanceOf("JSONWriter")) {
    w->writeSlashEscapedString("physicalDriveName", accessName_.c_str());
  } else {
    w->writeString("physicalDriveName", accessName_.c_str());
  }
  w->writeBlockT("size", size_);
  w->writeBool("pfaError", pfaError_);
  w->writeBool("pfaSupported", pfaSupported_);
  w->writeBool("pfaEnabled", pfaEnabled_);
  w->writeInt("writeCacheEnable", writeCacheEnable_);
  w->writeBool("writeCacheEnableSupported", writeCacheEnableSupported_);
  w->writeBool("selfTestSupported", selfTestSupported_);
  w->writeBool("OSPartition", osPartition_);
  w->writeInt("spareType", spareType_);
  w->writeBool("jbod", jbod_);
  w->writeBool("rawDevice", rawDevice_);
  w->writeString("hardDriveMountPoint", mountPoint_.c_str());
  w->writeUnformattedString("rotationalSpeed", rotationalSpeed_.c_str());
  w->writeUnformattedString("currentTemperature", currentTemperature_.c_str());
  w->writeUnformattedString("maximumTemperature", maximumTemperature_.c_str());
  w->writeUnformattedString("phyCount", phyCount_.c_str());
  w->writeString("driveAuthenticationStatus", driveAuthenticationStatus_.c_str());
  w->writeUnformattedString("usageRemaining", usageRemaining_.c_str());
  w->writeU64("powerOnHours", powerOnHours_);
  w->writeUnformattedString("estimatedLifeRemainingBasedOnWorkloadToDate",
                            estimatedLifeRemaining_.c_str());
  w->writeBool("ssdSmartTripWearout", ssdSmartTripWearout_);
  w->writeBool("ssdHas56DayWarning", ssdHas56DayWarning_);
  w->writeInt("bootType", bootType_);
  w->writeBlockT("numOfUsableBlocks", numOfUsableBlocks_);
  w->writeInt("driveConfigType", driveConfigType_);
  w->writeString("vantleArrayHDStatus", vantleArrayHDStatus_.c_str());
  w->writeBool("hasRISConfig", risConfig_);
  w->writeBool("isBlinking", blinking_);
  w->writeBool("bHasDeadMetaData", hasDeadMetaData_);
  w->writeBool("hasSSDWearOut", hasSSDWearOut_);
  w->writeULong("enclosureChainPosition", enclosureChainPosition_);
  w->writeBool("isEncryptedDrive", isEncryptedDrive_);
  w->writeBool("isVolatileKeysEnabled", isVolatileKeysEnabled_);
  w->writeUnformattedString("thresholdTemperature", thresholdTemperature_.c_str());
  w->writeUnformattedString("hardDriveUniqueID", uniqueID_.c_str());
  w->writeString("lastFailureReason", lastFailureReason_.c_str());
  w->writeBool("isDriveExposedToOS", isDriveExposedToOS_);
  w->writeBool("SanitizeEraseSupport", sanitizeEraseSupported_);
  w->writeBool("bSanitizeLockFreezeSupport", sanitizeLockFreezeSupported_);
  w->writeBool("bSanitizeLockAntiFreezeSupport", sanitizeLockAntiFreezeSupported_);
  w->writeBool("bSantizeLockFreezeError", sanitizeLockFreezeError_);
  w->writeBool("bSanitizeLockAntiFreezeError", sanitizeLockAntiFreezeError_);
  w->writeInt("sanitizeLockSetting", sanitizeLockSetting_);
  w->writeInt("erasePattern", erasePattern_);
  w->writeBool("bRequiresFirmwareUpdate", firmwareUpdateRequired_);
  w->writeBool("bSanitizeUnrestrictedSupport", sanitizeUnrestricted_);
  w->writeBool("bSedDrive", sedDrive_);
  w->writeInt("sedSecurityAndOwnershipStatus", sedStatus_);
  w->writeBool("physicalDriveHasOnlyReservedPartition", onlyReservedPartition_);
  w->writeUnformattedString("unsupportedReason", unsupportedReason_.c_str());
  std::string methods;
  if (sanitizeEraseSupported_) {
    if (sanitizeCryptoScramble_) methods += "4, ";
    if (sanitizeBlockErase_) methods += "5, ";
    if (sanitizeOverwrite_) methods += "6";
  }
  w->writeUnformattedString("sanitizeMethods", methods.c_str());
  w->writeLong("smartAttributeGivingWarning", smartAttributeGivingWarning_);
  w->writeInt("physicalBlockSize", static_cast<int>(physicalBlockSize_));
  if (secondLine()) {
    if (!assignedArrays_.empty() &&
        (state_ == PHYSICAL_DEVICE_HOT_SPARE || driveConfigType_ == 5))
      writeIdList(w, "assignedTo", arrayIds(assignedArrays_), true);
  } else if (!spareList_.empty()) {
    writeIdList(w, "assignedTo", asIds(spareList_), false);
  }
  if (!connectorIDs_.empty()) writeIdList(w, "connectorIDVec", asIds(connectorIDs_), false, ": ");
  w->writeInt("enclosureID", static_cast<int>(enclosureID_));
  w->writeInt("slotID", static_cast<int>(slotID_));
  w->writeBool("multiLUNDevice", multiLUN_);
  w->writeUInt("numberOfLuns", numberOfLuns_);
  w->writeUInt("temperatureIsSupported", temperatureIsSupported_);
  w->writeInt("recentTemperature", recentTemperature_);
  w->writeUInt("senseKey4Count", senseKey4Count_);
  w->writeUInt("mediumErrorCount", mediumErrorCount_);
  w->writeUInt("parityErrorCount", parityErrorCount_);
  w->writeUInt("linkFailureCount", linkFailureCount_);
  w->writeUInt("abortedCmdCount", abortedCmdCount_);
  w->writeUInt("smartWarningCount", smartWarningCount_);
#define HARD_DRIVE_STAT_WRITE(name, Name) w->writeUInt(#name, name##_);
  HARD_DRIVE_STATISTICS(HARD_DRIVE_STAT_WRITE)
#undef HARD_DRIVE_STAT_WRITE
  w->writeBool("hasDualDomainPath", hasDualDomainPath_);
  w->writeString("activePath", activePath_.c_str());
  w->writeString("redundantPath", redundantPath_.c_str());
  w->writeInt("associatedActiveSpare", static_cast<int>(associatedActiveSpare_));
  std::string phyInfo;
  for (int i = 0; i < 4; ++i) {
    if (i) phyInfo += ';';
    phyInfo += std::to_string(connectorPhyInformation_[i]);
  }
  w->writeString("connectorPhyInformation", phyInfo.c_str());
  if (secondLine() && strcasecmp(adapter_->getAddr2().getAppName(), "velkor") == 0)
    writeToReadableFormat(w);
}

void HardDrive::writeToReadableFormat(Writer* w) const {
  if (spareType_ == SPARE_DEDICATED) {
    w->writeUnformattedString("spareTypeAsString", "Dedicated Hot - Spare");
  } else if (spareType_ == SPARE_AUTO_REPLACE) {
    w->writeUnformattedString("spareTypeAsString", "Auto Replace Hot-Spare");
  }
  w->writeUnformattedString("bootTypeAsString", "None");
  Common::shared_ptr<Core::Device> device = getLibraryDevice();
  if (!device) return;
  struct Readable {
    const char* attribute;
    const char* written;
  };
  static const Readable readable[] = {
      {"ATTR_NAME_DRIVE_TYPE", "driveConfigTypeAsString"},
      {"ATTR_NAME_SANITIZE_LOCK", "sanitizeLockSettingAsString"},
      {"ATTR_NAME_ERASE_PATTERN", "erasePatternAsString"},
      {"ATTR_NAME_DRIVE_SED_SECURITY_STATUS", "sedSecurityAndOwnershipStatusAsString"},
  };
  for (const Readable& r : readable) {
    std::string value;
    if (!GetValueForAttribute(device, r.attribute, value)) continue;
    std::string name, text;
    TranslateAttributesPair(r.attribute, value, name, text);
    if (std::strcmp(r.attribute, "ATTR_NAME_ERASE_PATTERN") == 0) {
      if (value == "ATTR_VALUE_ERASE_PATTERN_2") {
        text = "Zero";
      } else if (value == "ATTR_VALUE_ERASE_PATTERN_3") {
        text = "Random Zero";
      } else if (value == "ATTR_VALUE_ERASE_PATTERN_4") {
        text = "Random Random Zero";
      } else {
        text += " Sanitize";
      }
    }
    w->writeUnformattedString(r.written, text.c_str());
  }
}

void HardDrive::writeToXML(Writer* w) const {
  PhysicalDevice::writeToXML(w);
  w->writeInt("enclosureID", static_cast<int>(enclosureID_));
  w->writeInt("slotID", static_cast<int>(slotID_));
  w->writeInt("spareType", spareType_);
  bool second = secondLine();
  if (!second) {
    w->writeBool("jbod", jbod_);
    w->writeBool("rawDevice", rawDevice_);
    w->writeInt("writeCacheEnable", writeCacheEnable_);
    w->writeBool("writeCacheEnableSupported", writeCacheEnableSupported_);
  }
  if (!spareList_.empty()) writeIdList(w, "assignedTo", asIds(spareList_), false);
  if (second) {
    w->writeString("hardDriveMountPoint", mountPoint_.c_str());
    w->writeInt("bootType", bootType_);
    w->writeInt("isBlinking", blinking_ ? 1 : 0);
    w->writeBool("isEncryptedDrive", isEncryptedDrive_);
    w->writeBool("isVolatileKeysEnabled", isVolatileKeysEnabled_);
    w->writeBool("bSedDrive", sedDrive_);
    w->writeInt("sedSecurityAndOwnershipStatus", sedStatus_);
    w->writeString("lastFailureReason", lastFailureReason_.c_str());
    w->writeBool("isDriveExposedToOS", isDriveExposedToOS_);
    w->writeUnformattedString("unsupportedReason", unsupportedReason_.c_str());
    if (!assignedArrays_.empty() && state_ == PHYSICAL_DEVICE_HOT_SPARE)
      writeIdList(w, "assignedTo", arrayIds(assignedArrays_), false);
  }
  w->writeLong("smartAttributeGivingWarning", smartAttributeGivingWarning_);
}

void HardDrive::build(SimpleXmlParser& parser) {
  do {
    const char* element = parser.getElementName();
    if (!element) continue;
    if (std::strstr(element, "HardDrive")) {
      if (parser.isElementEnd()) break;
      const char* name = parser.getAttributeName();
      if (!name) continue;
      attributes.Append(name, parser.getAttributeValue());
      if (std::strcmp(name, "deviceID") == 0)
        addr.setDeviceID(attributes.GetULong(attributes.GetCount() - 1));
    } else if (std::strcmp(element, "SASPhy") == 0) {
      auto phy = std::make_unique<SASPhy>(parser);
      addChild(phy.release());
    } else if (std::strcmp(element, "Chunk") == 0 && parser.isElementStart()) {
      auto chunk = std::make_unique<Chunk>(this, nullptr, parser);
      addChild(chunk.release());
    }
  } while (parser.parseNext());

  PhysicalDevice::build();
  const XmlAttributeList_C& l = attributes;
  auto flag = [&](const char* n, bool& f) {
    if (l.Exists(n)) f = l.GetBool(n);
  };
  auto exactTrue = [&](const char* n, bool& f) {
    if (l.Exists(n) && std::strcmp(l.GetValue(n), "true") == 0) f = true;
  };
  auto text = [&](const char* n, std::string& f) {
    if (l.Exists(n)) f = l.GetValue(n);
  };
  auto u64 = [&](const char* n, uint64_t& f) {
    if (l.Exists(n)) f = std::strtoull(l.GetValue(n), nullptr, 10);
  };
  auto unsig = [&](const char* n, uint64_t& f) {
    if (l.Exists(n)) f = l.GetULong(n);
  };
  u64("size", size_);
  flag("pfaError", pfaError_);
  flag("pfaSupported", pfaSupported_);
  flag("pfaEnabled", pfaEnabled_);
  if (l.Exists("writeCacheEnable"))
    writeCacheEnable_ = static_cast<EnumHardDriveCacheMode>(l.GetLong("writeCacheEnable"));
  flag("writeCacheEnableSupported", writeCacheEnableSupported_);
  flag("selfTestSupported", selfTestSupported_);
  flag("OSPartition", osPartition_);
  flag("isBlinking", blinking_);
  flag("isEncryptedDrive", isEncryptedDrive_);
  flag("isVolatileKeysEnabled", isVolatileKeysEnabled_);
  if (l.Exists("spareType")) spareType_ = static_cast<EnumSpareType>(l.GetLong("spareType"));
  exactTrue("isCandidateSpare", candidateSpare_);
  exactTrue("taskInProgress", taskInProgress_);
  unsig("enclosureID", enclosureID_);
  unsig("slotID", slotID_);
  flag("jbod", jbod_);
  flag("rawDevice", rawDevice_);
  flag("nonSpinning", nonSpinning_);
  flag("driveOnBootConnector", onBootConnector_);
  flag("QuickstowCapable", quickstowCapable_);
  flag("QuickstowAssigned", quickstowAssigned_);
  unsig("maxUsableBlocks", maxUsableBlocks_);
  unsig("blockSize", blockSize_);
  unsig("arrayID", arrayID_);
  text("rotationalSpeed", rotationalSpeed_);
  text("currentTemperature", currentTemperature_);
  text("maximumTemperature", maximumTemperature_);
  text("phyCount", phyCount_);
  text("driveAuthenticationStatus", driveAuthenticationStatus_);
  text("usageRemaining", usageRemaining_);
  u64("powerOnHours", powerOnHours_);
  text("estimatedLifeRemainingBasedOnWorkloadToDate", estimatedLifeRemaining_);
  flag("ssdSmartTripWearout", ssdSmartTripWearout_);
  text("vantleArrayHDStatus", vantleArrayHDStatus_);
  if (l.Exists("hdConnFunctionalMode"))
    hdConnectorFunctionalMode_ = static_cast<uint32_t>(l.GetULong("hdConnFunctionalMode"));
  flag("bDriveInTransitToHBAMode", driveInTransitToHBAMode_);
  text("hardDriveMountPoint", mountPoint_);
  if (l.Exists("bootType")) bootType_ = static_cast<EnumBootVolumeType>(l.GetULong("bootType"));
  flag("hasRISConfig", risConfig_);
  if (l.Exists("temperatureIsSupported"))
    temperatureIsSupported_ = static_cast<uint32_t>(l.GetULong("temperatureIsSupported"));
  if (l.Exists("recentTemperature"))
    recentTemperature_ = static_cast<int32_t>(l.GetLong("recentTemperature"));

  // "assignedTo": decimal ids separated by commas.
  if (l.Exists("assignedTo")) {
    const char* p = l.GetValue("assignedTo");
    for (;;) {
      char* end = nullptr;
      long long id = std::strtoll(p, &end, 10);
      if (end == p) break;
      assignedToIds_.push_back(id);
      const char* comma = std::strchr(end, ',');
      if (!comma) break;
      p = comma + 1;
    }
    if (secondLine()) {
      for (int64_t id : assignedToIds_) {
        placeholderArrays_.push_back(
            std::make_unique<Array>(nullptr, static_cast<unsigned long>(id), 0, 0, 1));
        assignedArrays_.push_back(placeholderArrays_.back().get());
      }
    } else {
      // The controller's read links them (linkSparesOfController).
      spareList_.assign(assignedToIds_.begin(), assignedToIds_.end());
    }
  }
}

void HardDrive::clearAssignedLogicals() {
  assignedLogicals_.clear();
  placeholderLogicals_.clear();
}

void HardDrive::addAssignedLogical(LogicalDrive* ld) {
  if (ld) linkDedicatedSpare(*this, *ld);
}

void HardDrive::InitFreeSpace(unsigned long long capacity) {
  // Each call starts from a fresh list, so that a second call gives the same
  // answer as the first.
  freeSpace_.reset();
  if (capacity == 0) capacity = size_;
  freeSpace_.SetNumSectors(capacity);
  if (adapter_) {
    uint32_t begin = static_cast<uint32_t>(adapter_->getReservedInBeginning());
    uint32_t end = static_cast<uint32_t>(adapter_->getReservedInEnd());
    freeSpace_.SubtractUsedSpace(0, begin);
    if (capacity >= end) freeSpace_.SubtractUsedSpace(capacity - end, end);
  }
  for (RaidObject* c : childList()) {
    if (!c->isInstanceOf("Chunk")) continue;
    auto* chunk = static_cast<Chunk*>(c);
    if (secondLine() && chunk->getChunkType() == 2) continue;
    freeSpace_.SubtractUsedSpace(chunk->getStartSector(), chunk->getNumSector());
  }
}

std::vector<Chunk*> HardDrive::getChunks() const {
  std::vector<Chunk*> kept;
  if (!adapter_) return kept;
  std::vector<RaidObject*> logicals;
  adapter_->getChildren(logicals, "LogicalDrive", true, true);
  for (RaidObject* o : logicals) {
    auto* ld = static_cast<LogicalDrive*>(o);
    for (size_t i = 0; i < ld->getNumChunks(); ++i) {
      Chunk* c = ld->getChunk(i);
      if (c && c->getProviderHardDrive() == this) kept.push_back(c);
    }
  }
  return kept;
}

std::vector<std::unique_ptr<Chunk>> HardDrive::enumerateHoles() const {
  std::vector<std::unique_ptr<Chunk>> holes;
  std::vector<Chunk*> chunks = getChunks();
  if (size_ <= 1) return holes;
  const uint64_t last = size_ - 1;
  uint64_t channel = channel_ ? channel_->getAddr().getChannelID() : 0x7FFFFFFF;
  uint64_t p = 0;
  while (p < last) {
    const Chunk* covering = nullptr;
    for (const Chunk* c : chunks)
      if (c->getStartSector() <= p && p < c->getStartSector() + c->getNumSector()) {
        covering = c;
        break;
      }
    if (covering) {
      // The block right after a chunk is free: the hole starts there.
      p = covering->getStartSector() + covering->getNumSector();
      continue;
    }
    uint64_t b = size_;
    for (const Chunk* c : chunks)
      if (c->getStartSector() > p && c->getStartSector() < b) b = c->getStartSector();
    holes.push_back(std::make_unique<Chunk>(
        channel, addr.getDeviceID(), p, b - p, 0, 2, static_cast<EnumChunkType>(0),
        static_cast<EnumChunkState>(0), 0x7FFFFFFF, 0x7FFFFFFF));
    p = b;
  }
  return holes;
}

std::unique_ptr<Chunk> HardDrive::getLargestHole() const {
  std::vector<std::unique_ptr<Chunk>> holes = enumerateHoles();
  std::unique_ptr<Chunk> largest;
  for (auto& h : holes)
    if (!largest || h->getNumSector() > largest->getNumSector()) largest = std::move(h);
  return largest;
}

#define HARD_DRIVE_OPERATION(name, params) \
  Ret HardDrive::name params { return Ret(Ret::kNotSupported); }
#include "velkor/model/HardDriveOperations.inc"
#undef HARD_DRIVE_OPERATION

Ret HardDrive::getProgress(ProgressCollection& progress) {
  Progress record;
  Ret r = getProgress(record);
  if (r.GetReturnCode() == Ret::kSuccess) progress.add(record);
  return r;
}

Ret HardDrive::getDriveErrorCounters(_DEVICE_ERROR_COUNTERS& c) const {
  if (!adapter_ || adapter_->getFeature(featDriveErrorCounterSupport) != 1)
    return Ret(Ret::kNotSupported);
  c.senseKey4Count = senseKey4Count_;
  c.mediumErrorCount = mediumErrorCount_;
  c.parityErrorCount = parityErrorCount_;
  c.linkFailureCount = linkFailureCount_;
  c.abortedCmdCount = abortedCmdCount_;
  c.smartWarningCount = smartWarningCount_;
  return Ret(Ret::kSuccess);
}
