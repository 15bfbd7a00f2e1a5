#include "velkor/model/LogicalDrive.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "velkor/model/AttributeTranslation.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Chunk.h"
#include "velkor/model/FixedText.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/SpareLinks.h"
#include "velkor/model/Writer.h"
#include "velkor/support/LogicalDriveSpec.h"
#include "velkor/support/Progress.h"
#include "velkor/support/SimpleXmlParser.h"
#include "velkor/support/StorDebug.h"

namespace {
const char* const kStripSizeNames[LogicalDrive::kRaidLevels] = {
    "raid0WithStripeSize",      "raid1WithStripeSize",
    "raid1EWithStripeSize",     "raid3WithStripeSize",
    "raid4WithStripeSize",      "raid5WithStripeSize",
    "raid5EWithStripeSize",     "aid5EEWithStripeSize",
    "raid00WithStripeSize",     "raid10WithStripeSize",
    "raid1E0WithStripeSize",    "raid50WithStripeSize",
    "raid5E0WithStripeSize",    "raidSPANNED_VOLUMEWithStripeSize",
    "raidVolumeWithStripeSize", "simpleVolumeWithStripeSize",
    "raid6WithStripeSize",      "raid60WithStripeSize",
    "raid6RSWithStripeSize",    "raid60RSWithStripeSize",
    "raid1ZADWithStripeSize",   "raid10ZADWithStripeSize",
    "raid51WithStripeSize",     "raid61WithStripeSize",
};
// The strip-size texts a saved configuration restores, with their levels.
const std::pair<const char*, int> kStripSizesRead[] = {
    {"raid0WithStripeSize", 0},   {"raid1WithStripeSize", 1},      {"raid1ZADWithStripeSize", 20},
    {"raid5WithStripeSize", 5},   {"raid6WithStripeSize", 16},     {"raid6RSWithStripeSize", 18},
    {"raid10WithStripeSize", 9},  {"raid10ZADWithStripeSize", 21}, {"raid50WithStripeSize", 11},
    {"raid60WithStripeSize", 17}, {"raid60RSWithStripeSize", 19},
};
}  // namespace

LogicalDrive::LogicalDrive(Adapter* adapter, Array* array, unsigned long number,
                           EnumLogicalDeviceState state, EnumRaidLevel level,
                           unsigned long long dataSpace, unsigned long long paritySpace,
                           bool blockedAccess, EnumLogicalDriveCacheMode writeCacheMode,
                           bool lastDriveInArray, bool osPartition)
    : adapter_(adapter),
      array_(array),
      state_(state),
      raidLevel_(level),
      dataSpace_(dataSpace),
      paritySpace_(paritySpace),
      blockedAccess_(blockedAccess),
      writeCacheMode_(writeCacheMode) {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020,
                        "LogicalDrive::LogicalDrive(Adapter *, Array *, ...)");
  addr.setLogicalDriveID(number);
  lastDriveInArray_ = lastDriveInArray;
  osPartition_ = osPartition;
  initMethod_ = static_cast<EnumInitMethod>(0);
  fullStripeSize_ = 1;
  for (std::string* t : {&mountPoints_, &heads_, &sectorsPerTrack_, &cylinders_, &driveType_,
                         &accelerationMethod_, &backupCreationTimeStamp_, &multiDomainStatus_})
    *t = "Not Applicable";
}

LogicalDrive::LogicalDrive(Adapter* adapter, unsigned long number) : adapter_(adapter) {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020,
                        "LogicalDrive::LogicalDrive(Adapter *, STORID_T, ...)");
  addr.setLogicalDriveID(number);
  volumeUniqueID_.clear();
  initMethod_ = static_cast<EnumInitMethod>(0);
}

LogicalDrive::LogicalDrive() {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020, "LogicalDrive::LogicalDrive()");
}

LogicalDrive::~LogicalDrive() {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020, "LogicalDrive::~LogicalDrive()");
}

LogicalDrive::LogicalDrive(const LogicalDrive& o) : RaidObject() {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020,
                        "LogicalDrive::LogicalDrive(const LogicalDrive &)");
  // Every property, then what a copy does not take.
  *this = o;
  adapter_ = o.adapter_;
  array_ = o.array_;
  arrayID_ = o.arrayID_;
  name_ = o.name_;
  volumeUniqueID_ = o.volumeUniqueID_;
  attachedLD_ = o.attachedLD_;
  std::memcpy(driveLetter_, o.driveLetter_, sizeof driveLetter_);
  std::memcpy(unixMountPoint_, o.unixMountPoint_, sizeof unixMountPoint_);
  std::memcpy(secondaryLogicals_, o.secondaryLogicals_, sizeof secondaryLogicals_);
  mountPoints_ = o.mountPoints_;
  blockSize_ = o.blockSize_;
  fullStripeSize_ = o.fullStripeSize_;
  numOfParityGroups_ = o.numOfParityGroups_;
  maxExtendLogicalSize_ = o.maxExtendLogicalSize_;
  heads_ = o.heads_;
  sectorsPerTrack_ = o.sectorsPerTrack_;
  cylinders_ = o.cylinders_;
  drivesFaultToleranceCount_ = o.drivesFaultToleranceCount_;
  numMissingMembers_ = o.numMissingMembers_;
  badBlockCount_ = o.badBlockCount_;
  morphType_ = o.morphType_;
  morphPartnerID_ = o.morphPartnerID_;
  signatureOther_ = o.signatureOther_;
  caching_ = o.caching_;
  cacheLineSize_ = o.cacheLineSize_;
  initMethod_ = o.initMethod_;
  bootDrive_ = o.bootDrive_;
  bootable_ = o.bootable_;
  bootType_ = o.bootType_;
  driveType_ = o.driveType_;
  accelerationMethod_ = o.accelerationMethod_;
  backupCreationTimeStamp_ = o.backupCreationTimeStamp_;
  multiDomainStatus_ = o.multiDomainStatus_;
  vantleArrayLDStatus_ = o.vantleArrayLDStatus_;
  plainTextVolume_ = o.plainTextVolume_;
  volatileKeysEnabled_ = o.volatileKeysEnabled_;
  volatileKeysAction_ = o.volatileKeysAction_;
  std::memcpy(stripSizeSupport_, o.stripSizeSupport_, sizeof stripSizeSupport_);
  addr.clear();
  addr.setLogicalDriveID(o.addr.getLogicalDriveID());
}

LogicalDrive& LogicalDrive::operator=(const LogicalDrive& o) {
  if (this == &o) return *this;
  adapter_ = o.adapter_;
  array_ = o.array_;
  addr.setLogicalDriveID(o.addr.getLogicalDriveID());
  state_ = o.state_;
  subState_ = o.subState_;
  raidLevel_ = o.raidLevel_;
  dataSpace_ = o.dataSpace_;
  paritySpace_ = o.paritySpace_;
  blockedAccess_ = o.blockedAccess_;
  writeCacheMode_ = o.writeCacheMode_;
  readCacheMode_ = o.readCacheMode_;
  readCacheSetting_ = o.readCacheSetting_;
  writeCacheSetting_ = o.writeCacheSetting_;
  lastDriveInArray_ = o.lastDriveInArray_;
  osPartition_ = o.osPartition_;
  hasPartition_ = o.hasPartition_;
  osDiskNumber_ = o.osDiskNumber_;
  uniqueID_ = o.uniqueID_;
  taskPriority_ = o.taskPriority_;
  taskInProgress_ = o.taskInProgress_;
  snapshotType_ = o.snapshotType_;
  snapshotBUMode_ = o.snapshotBUMode_;
  snapshotBUComplete_ = o.snapshotBUComplete_;
  snapshotPartnerID_ = o.snapshotPartnerID_;
  snapshotCapacityUsed_ = o.snapshotCapacityUsed_;
  stripeSize_ = o.stripeSize_;
  raid5EEState_ = o.raid5EEState_;
  createTimeStamp_ = o.createTimeStamp_;
  pmEnabled_ = o.pmEnabled_;
  pmStandbyTimer_ = o.pmStandbyTimer_;
  pmOffTimer_ = o.pmOffTimer_;
  pmVerifyTimer_ = o.pmVerifyTimer_;
  pmState_ = o.pmState_;
  quickstowPreferredSetting_ = o.quickstowPreferredSetting_;
  quickstowSetting_ = o.quickstowSetting_;
  quickstowWriteCachePreferredSetting_ = o.quickstowWriteCachePreferredSetting_;
  quickstowWriteCacheSetting_ = o.quickstowWriteCacheSetting_;
  quickstowWriteCachePolicySetting_ = o.quickstowWriteCachePolicySetting_;
  isQuickstow_ = o.isQuickstow_;
  quickstowWCProtected_ = o.quickstowWCProtected_;
  quickstowWCNoBattery_ = o.quickstowWCNoBattery_;
  quickstowWCNonRedundant_ = o.quickstowWCNonRedundant_;
  hasSMRDrive_ = o.hasSMRDrive_;
  parityInitializationType_ = o.parityInitializationType_;
  parityInitializationStatus_ = o.parityInitializationStatus_;
  onBootConnector_ = o.onBootConnector_;
  moveAvailable_ = o.moveAvailable_;
  extendAvailable_ = o.extendAvailable_;
  migrateAvailable_ = o.migrateAvailable_;
  onlyReservedPartition_ = o.onlyReservedPartition_;
  return *this;
}

bool LogicalDrive::operator==(const LogicalDrive& o) const {
  return adapter_ == o.adapter_ && array_ == o.array_ &&
         addr.getLogicalDriveID() == o.addr.getLogicalDriveID() && state_ == o.state_ &&
         raidLevel_ == o.raidLevel_ && dataSpace_ == o.dataSpace_ &&
         paritySpace_ == o.paritySpace_ && blockedAccess_ == o.blockedAccess_ &&
         writeCacheMode_ == o.writeCacheMode_ && lastDriveInArray_ == o.lastDriveInArray_ &&
         osPartition_ == o.osPartition_;
}

bool LogicalDrive::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "LogicalDrive") == 0) return true;
  return RaidObject::isInstanceOf(className);
}

Ret LogicalDrive::setName(const char* name) {
  name_ = name ? name : "";
  return Ret(Ret::kSuccess);
}

int LogicalDrive::getMigrationRaidLevelFeature(int level) const {
  return level >= 0 && level < kRaidLevels ? migrationLevels_[level] : 0;
}

void LogicalDrive::setMigrationRaidLevelFeature(int level, int value) {
  if (level >= 0 && level < kRaidLevels) migrationLevels_[level] = value;
}

const char* LogicalDrive::getStripSizeSupport(int level) const {
  return level >= 0 && level < kRaidLevels ? stripSizeSupport_[level] : "";
}

void LogicalDrive::setStripSizeSupport(int level, const char* text) {
  if (level >= 0 && level < kRaidLevels) setFixedText(stripSizeSupport_[level], text);
}

void LogicalDrive::mergeStateProperty(EnumLogicalDeviceState s) {
  EnumLogicalDeviceState c = state_;
  switch (s) {
    case LD_FAILED:
      state_ = LD_FAILED;
      break;
    case LD_DEGRADED:
      if (c == LD_FAILED || c == LD_DEGRADED_RECONFIGURING || c == LD_DEGRADED_SYSTEM) break;
      state_ = c == LD_RECONFIGURING ? LD_DEGRADED_RECONFIGURING
               : c == LD_SYSTEM      ? LD_DEGRADED_SYSTEM
                                     : LD_DEGRADED;
      break;
    case LD_RECONFIGURING:
      if (c == LD_OPTIMAL) state_ = LD_RECONFIGURING;
      if (c == LD_DEGRADED) state_ = LD_DEGRADED_RECONFIGURING;
      if (c == LD_SUBOPTIMAL) state_ = LD_SUBOPTIMAL_RECONFIGURING;
      break;
    case LD_SYSTEM:
      if (c == LD_OPTIMAL) state_ = LD_SYSTEM;
      if (c == LD_DEGRADED) state_ = LD_DEGRADED_SYSTEM;
      if (c == LD_SUBOPTIMAL) state_ = LD_SUBOPTIMAL_SYSTEM;
      break;
    case LD_SUBOPTIMAL:
      if (c == LD_DOES_NOT_EXIST || c == LD_OPTIMAL) state_ = LD_SUBOPTIMAL;
      break;
    case LD_DEGRADED_REBUILDING:
    case LD_FLUSHING:
    case LD_SUBOPTIMAL_REBUILDING:
      state_ = s;
      break;
    default:
      break;
  }
}

void LogicalDrive::descendantAdded(RaidObject* d) {
  RaidObject::descendantAdded(d);
  if (!d || !d->isInstanceOf("Chunk")) return;
  auto* chunk = static_cast<Chunk*>(d);
  if (chunk->getAddr().getDeviceID() != 0x7FFFFFFF) {
    hardDriveChunks_.push_back(chunk);
    if (chunk->getProviderHardDrive()) hardDrives_.push_back(chunk->getProviderHardDrive());
  } else if (chunk->getAddr().getLogicalDriveID() != 0x7FFFFFFF) {
    logicalChunks_.push_back(chunk);
    if (chunk->getProviderLogical()) members_.push_back(chunk->getProviderLogical());
  }
}

void LogicalDrive::addAssignedSpare(HardDrive* drive) {
  if (!drive) return;
  for (HardDrive* s : spares_)
    if (s->getAddr2().IsEqual2(drive->getAddr2())) return;
  linkDedicatedSpare(*drive, *this);
}

Chunk* LogicalDrive::getSmallestChunk() const {
  Chunk* smallest = nullptr;
  for (Chunk* c : hardDriveChunks_)
    if (!smallest || c->getNumSector() < smallest->getNumSector()) smallest = c;
  return smallest;
}

bool LogicalDrive::secondLine() const {
  return adapter_ && adapter_->getFeature(featVantleArrayController) == 1;
}

void LogicalDrive::writeTo(Writer* w) const {
  RaidObject::writeTo(w);
  bool json = w->isInstanceOf("JSONWriter");
  w->writeInt("state", state_);
  w->writeInt("subState", subState_);
  w->writeInt("raidLevel", raidLevel_);
  w->writeBlockT("dataSpace", dataSpace_);
  w->writeBlockT("paritySpace", paritySpace_);
  w->writeBool("blockedAccess", blockedAccess_);
  w->writeInt("writeCacheMode", writeCacheMode_);
  w->writeBool("lastDriveInArray", lastDriveInArray_);
  w->writeBool("OSPartition", osPartition_);
  w->writeInt("hasPartition", hasPartition_);
  w->writeInt("stripeSize", stripeSize_);
  w->writeULong("attachedLD", attachedLD_);
  w->writeULong("BlockSize", blockSize_);
  w->writeInt("osDiskNumber", static_cast<int>(osDiskNumber_));
  w->writeBool("sealvaultRekeyOperationSupport", rekeySupported_);
  w->writeBool("cryptoEraseOperationSupport", cryptoEraseSupported_);
  w->writeBool("sealvaultEncodeOperationSupport", encodeSupported_);
  char uid[16];
  std::snprintf(uid, sizeof uid, "%08X", static_cast<unsigned>(uniqueID_ & 0xFFFFFFFFu));
  w->writeUnformattedString("uniqueID", uid);
  w->writeInt("taskPriority", taskPriority_);
  w->writeBool("bTaskInProgress", taskInProgress_);
  w->writeInt("snapshotType", static_cast<int>(snapshotType_));
  if (snapshotType_ != 0) {
    w->writeBool("snapshotBUMode", snapshotBUMode_);
    w->writeBool("snapshotBUComplete", snapshotBUComplete_);
    w->writeULong("snapshotPartnerID", snapshotPartnerID_);
    w->writeULong("snapshotCapacityUsed", snapshotCapacityUsed_);
  }
  w->writeInt("raid5EEState", static_cast<int>(raid5EEState_));
  w->writeInt("numMissingMembers", static_cast<int>(numMissingMembers_));
  if (morphType_ != 0) w->writeInt("morphType", morphType_);
  if (morphPartnerID_ != 0x7FFFFFFF)
    w->writeInt("morphPartnerID", static_cast<int>(morphPartnerID_));
  w->writeString("name", getName());
  if (json) {
    w->writeSlashEscapedString("physicalDriveName", driveLetter_);
  } else {
    w->writeString("physicalDriveName", driveLetter_);
  }
  w->writeString("unixmountpoint", unixMountPoint_);
  w->writeBool("pmEnabled", pmEnabled_);
  w->writeULong("pmStandbyTimer", pmStandbyTimer_);
  w->writeULong("pmOffTimer", pmOffTimer_);
  w->writeULong("pmVerifyTimer", pmVerifyTimer_);
  w->writeULong("pmState", static_cast<unsigned long>(pmState_));
  if (isQuickstow_) w->writeBool("isQuickstow", true);
  w->writeULong("quickstowPreferredSetting",
                static_cast<unsigned long>(quickstowPreferredSetting_));
  w->writeULong("quickstowSetting", static_cast<unsigned long>(quickstowSetting_));
  w->writeULong("quickstowWriteCacheSetting",
                static_cast<unsigned long>(quickstowWriteCacheSetting_));
  w->writeULong("quickstowWriteCachePolicySetting",
                static_cast<unsigned long>(quickstowWriteCachePolicySetting_));
  w->writeULong("quickstowWCProtected", static_cast<unsigned long>(quickstowWCProtected_));
  w->writeUnformattedString("quickstowWritePolicyStatus", quickstowWritePolicyStatus_.c_str());
  w->writeULong("quickstowWriteCachePreferredSetting",
                secondLine() ? quickstowWritePolicyRequested_
                             : static_cast<unsigned long>(quickstowWriteCachePreferredSetting_));
  w->writeUnformattedString("quickstowState", quickstowState_.c_str());
  if (isQuickstow_) {
    w->writeULong("quickstowWCNoBattery", static_cast<unsigned long>(quickstowWCNoBattery_));
    w->writeULong("quickstowWCNonRedundant", static_cast<unsigned long>(quickstowWCNonRedundant_));
  }
  w->writeUnformattedString("heads", heads_.c_str());
  w->writeUnformattedString("sectorsPerTrack", sectorsPerTrack_.c_str());
  w->writeUnformattedString("cylinders", cylinders_.c_str());
  w->writeInt("fullStripeSize", static_cast<int>(fullStripeSize_));
  w->writeInt("StripeSize", stripeSize_);
  w->writeString("multiDomainStatus", multiDomainStatus_.c_str());
  w->writeBool("caching", caching_);
  if (json) {
    w->writeSlashEscapedString("mountPoints", mountPoints_.c_str());
  } else {
    w->writeString("mountPoints", mountPoints_.c_str());
  }
  w->writeUnformattedString("driveType", driveType_.c_str());
  w->writeUnformattedString("logicalDeviceAccelerationMethod", accelerationMethod_.c_str());
  w->writeInt("bootType", bootType_);
  w->writeInt("drivesFaultToleranceCount", drivesFaultToleranceCount_);
  w->writeInt("cacheLineSize", cacheLineSize_);
  w->writeUnformattedString("backupCreationTimeStamp", backupCreationTimeStamp_.c_str());
  w->writeString("vantleArrayLDStatus", vantleArrayLDStatus_.c_str());
  w->writeUnformattedString("volumeUniqueID", volumeUniqueID_.c_str());
  w->writeBool("plainTextVolume", plainTextVolume_);
  w->writeBool("volatileKeysEnabled", volatileKeysEnabled_);
  w->writeBool("encryptionKeyWait", encryptionKeyWait_);
  w->writeInt("volatileKeysAction", static_cast<int>(volatileKeysAction_));
  w->writeBool("logicalOnBootConnector", onBootConnector_);
  for (int level = 0; level < kRaidLevels; ++level)
    if (migrationLevels_[level] != 0)
      w->writeString(kStripSizeNames[level], stripSizeSupport_[level]);
  w->writeBlockT("maxExtendLogicalSize", maxExtendLogicalSize_);
  w->writeULong("numOfParityGroups", numOfParityGroups_);
  w->writeInt("parityInitializationStatus", static_cast<int>(parityInitializationStatus_));
  w->writeInt("parityInitializationType", static_cast<int>(parityInitializationType_));
  w->writeBool("moveLogicalOperationSupport", moveAvailable_);
  w->writeBool("extendLogicalDeviceOperationSupport", extendAvailable_);
  w->writeBool("migrateLogicalDeviceOperationSupport", migrateAvailable_);
  w->writeBool("logicalHasOnlyReservedPartition", onlyReservedPartition_);
  if (secondLine() && strcasecmp(adapter_->getAddr2().getAppName(), "velkor") == 0)
    writeToReadableFormat(w);
}

void LogicalDrive::writeToReadableFormat(Writer* w) const {
  std::string value, name, text;
  if (GetValueForAttribute(device_, "ATTR_NAME_STATUS", value)) {
    static const std::pair<const char*, const char*> states[] = {
        {"ATTR_VALUE_STATUS_EXPANDING", "Migrating"},
        {"ATTR_VALUE_STATUS_FAILED", "Offline"},
        {"ATTR_VALUE_STATUS_OK", "Okay"},
        {"ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING", "Encrypted Logical Device Rekeying"},
        {"ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEY_REQUESTED",
         "Encrypted Logical Device Rekey Requested"},
        {"ATTR_VALUE_STATUS_VOLUME_ENCODE_REQUESTED", "Encryption Migration Requested"},
        {"ATTR_VALUE_STATUS_RPI_QUEUED", "Rapid Parity Initialization Queued"},
        {"ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY", "Encrypted Logical Device Without Key"},
        {"ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_ENCRYPTION_OFF",
         "Encrypted Logical Device With sealvault Off"},
        {"ATTR_VALUE_STATUS_RPI_IN_PROGRESS", "Rapid Parity Initialization In Progress"},
        {"ATTR_VALUE_STATUS_RECOVERING", "Rebuilding"},
    };
    for (const auto& [v, t] : states)
      if (value == v) w->writeUnformattedString("stateAsString", t);
  }
  auto translated = [&](const char* attribute, const char* written) {
    if (!GetValueForAttribute(device_, attribute, value)) return;
    TranslateAttributesPair(attribute, value, name, text);
    w->writeUnformattedString(written, text.c_str());
  };
  translated("ATTR_NAME_RAID", "raidLevelAsString");
  translated("ATTR_NAME_CACHE_WRITE_POLICY", "quickstowWriteCachePolicySettingAsString");
  w->writeUnformattedString("bootTypeAsString", "Unknown");
  translated("ATTR_NAME_PARITY_INITIALIZATION_STATUS", "parityInitializationStatusAsString");
  const char* type = parityInitializationType_ == 0 || parityInitializationType_ == 2
                         ? "Background Parity Initialization"
                     : parityInitializationType_ == 1 ? "Rapid Parity Initialization"
                                                      : "Unknown";
  w->writeUnformattedString("parityInitializationTypeAsString", type);
}

void LogicalDrive::writeToXML(Writer* w) const {
  RaidObject::writeToXML(w);
  w->writeInt("raidLevel", raidLevel_);
  if (blockSize_ == 512) {
    w->writeBlockT("size", dataSpace_ / 2048);
  } else if (blockSize_ == 4096) {
    w->writeBlockT("size", dataSpace_ * 4096 / 1048576);
  }
  w->writeUnformattedString("sizeUnit", "MB");
  w->writeInt("stripeSize", stripeSize_);
  w->writeInt("taskPriority", taskPriority_);
  w->writeInt("initMethod", 2);
  w->writeULong("numOfParityGroups", numOfParityGroups_);
  w->writeString("name", getName());
  w->writeULong("blockSize", blockSize_);
  w->writeUnformattedString("sectorsPerTrack", sectorsPerTrack_.c_str());
  w->writeUnformattedString("driveType", driveType_.c_str());
  if (secondLine()) {
    w->writeULong("arrayID", arrayID_);
    w->writeString("mountPoints", mountPoints_.c_str());
    w->writeInt("bootType", bootType_);
    w->writeULong("attachedLD", attachedLD_);
    w->writeInt("cacheLineSize", cacheLineSize_);
    w->writeBool("lastDriveInArray", lastDriveInArray_);
  } else {
    w->writeBool("pmEnabled", pmEnabled_);
    w->writeULong("pmStandbyTimer", pmStandbyTimer_);
    w->writeULong("pmOffTimer", pmOffTimer_);
    w->writeULong("pmVerifyTimer", pmVerifyTimer_);
    w->writeULong("pmState", static_cast<unsigned long>(pmState_));
    if (isQuickstow_) {
      w->writeBool("isQuickstow", true);
      w->writeULong("quickstowWCNoBattery", static_cast<unsigned long>(quickstowWCNoBattery_));
      w->writeULong("quickstowWCNonRedundant",
                    static_cast<unsigned long>(quickstowWCNonRedundant_));
    }
    w->writeULong("quickstowPreferredSetting",
                  static_cast<unsigned long>(quickstowPreferredSetting_));
    w->writeULong("quickstowSetting", static_cast<unsigned long>(quickstowSetting_));
    w->writeULong("quickstowWriteCachePreferredSetting",
                  static_cast<unsigned long>(quickstowWriteCachePreferredSetting_));
    w->writeULong("quickstowWriteCacheSetting",
                  static_cast<unsigned long>(quickstowWriteCacheSetting_));
    w->writeULong("quickstowWriteCachePolicySetting",
                  static_cast<unsigned long>(quickstowWriteCachePolicySetting_));
    w->writeULong("quickstowWCProtected", static_cast<unsigned long>(quickstowWCProtected_));
  }
  w->writeBool("plainTextVolume", plainTextVolume_);
  w->writeBool("volatileKeysEnabled", volatileKeysEnabled_);
}

BasicLogicalDrive::BasicLogicalDrive(Adapter* adapter, SimpleXmlParser& parser)
    : BasicLogicalDrive(adapter, parser, 0) {}

BasicLogicalDrive::BasicLogicalDrive(Adapter* adapter, SimpleXmlParser& parser, int depth)
    : depth_(depth) {
  adapter_ = adapter;
  attributes.setInitElements(64);
  buildOrRelease([&] { build(parser); });
}

bool BasicLogicalDrive::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "BasicLogicalDrive") == 0) return true;
  return LogicalDrive::isInstanceOf(className);
}

void BasicLogicalDrive::build(SimpleXmlParser& parser) {
  bool started = false;
  do {
    const char* element = parser.getElementName();
    if (!element) continue;
    if (std::strcmp(element, "LogicalDrive") == 0) {
      if (parser.isElementEnd()) break;
      if (parser.isElementStart() && started) {
        // A nested, second-level logical drive.
        if (depth_ + 1 >= kMaxNesting)
          throw SimpleXmlException{'<', static_cast<unsigned long>(parser.cursor - parser.start)};
        std::unique_ptr<BasicLogicalDrive> nested(
            new BasicLogicalDrive(adapter_, parser, depth_ + 1));
        BasicLogicalDrive* inner = nested.get();
        addChild(nested.release());
        secondLevel_.push_back(inner);
        for (RaidObject* c : inner->childList()) {
          if (!c->isInstanceOf("Chunk")) continue;
          static_cast<Chunk*>(c)->setConsumer(this);
          static_cast<Chunk*>(c)->setProvider(inner);
        }
        continue;
      }
      started = true;
      const char* name = parser.getAttributeName();
      if (!name) continue;
      attributes.Append(name, parser.getAttributeValue());
      if (std::strcmp(name, "logicalDriveID") == 0)
        addr.setLogicalDriveID(attributes.GetULong(attributes.GetCount() - 1));
    } else if (std::strcmp(element, "Chunk") == 0 && parser.isElementStart()) {
      std::unique_ptr<Chunk> chunk;
      if (secondLine()) {
        chunk = std::make_unique<Chunk>(this, nullptr, parser, nullptr);
      } else {
        chunk = std::make_unique<Chunk>(nullptr, this, parser);
        if (adapter_) {
          std::vector<RaidObject*> drives;
          adapter_->getChildren(drives, "HardDrive", true, true);
          for (RaidObject* d : drives)
            for (RaidObject* c : d->childList())
              if (c->isInstanceOf("Chunk") && c->getAddr2().IsEqual2(chunk->getAddr2())) {
                static_cast<Chunk*>(c)->setConsumer(this);
                chunk->setProvider(d);
              }
        }
      }
      addChild(chunk.release());
    }
  } while (parser.parseNext());

  const XmlAttributeList_C& l = attributes;
  initBaseAttributes();
  auto sl = [&](const char* n, auto& f) {
    if (l.Exists(n)) f = static_cast<std::remove_reference_t<decltype(f)>>(l.GetLong(n));
  };
  auto ul = [&](const char* n, auto& f) {
    if (l.Exists(n)) f = static_cast<std::remove_reference_t<decltype(f)>>(l.GetULong(n));
  };
  auto u64 = [&](const char* n, uint64_t& f) {
    if (l.Exists(n)) f = std::strtoull(l.GetValue(n), nullptr, 10);
  };
  auto flag = [&](const char* n, bool& f) {
    if (l.Exists(n)) f = l.GetBool(n);
  };
  auto text = [&](const char* n, std::string& f) {
    if (l.Exists(n)) f = l.GetValue(n);
  };
  sl("state", state_);
  sl("subState", subState_);
  sl("raidLevel", raidLevel_);
  flag("userSizeInput", userSizeInput_);
  u64("size", userSize_);
  if (l.Exists("sizeUnit")) {
    const char* unit = l.GetValue("sizeUnit");
    userSizeUnit_ = strcasecmp(unit, "MB") == 0   ? 0
                    : strcasecmp(unit, "GB") == 0 ? 1
                    : strcasecmp(unit, "TB") == 0 ? 2
                                                  : 3;
  }
  u64("dataSpace", dataSpace_);
  // A saved configuration carries the size in MB only: the data space is
  // restored from it, so that the volume is written the same way again.
  if (!l.Exists("dataSpace") && l.Exists("size") && userSizeUnit_ == 0) {
    uint32_t block = static_cast<uint32_t>(l.GetULong("blockSize"));
    if (block == 512) dataSpace_ = userSize_ * 2048;
    if (block == 4096) dataSpace_ = userSize_ * 1048576 / 4096;
  }
  u64("paritySpace", paritySpace_);
  flag("blockedAccess", blockedAccess_);
  sl("writeCacheMode", writeCacheMode_);
  sl("readCacheMode", readCacheMode_);
  sl("initMethod", initMethod_);
  sl("writeCacheSetting", writeCacheSetting_);
  sl("readCacheSetting", readCacheSetting_);
  flag("lastDriveInArray", lastDriveInArray_);
  flag("OSPartition", osPartition_);
  sl("hasPartition", hasPartition_);
  sl("stripeSize", stripeSize_);
  sl("osDiskNumber", osDiskNumber_);
  ul("uniqueID", uniqueID_);
  sl("taskPriority", taskPriority_);
  flag("bTaskInProgress", taskInProgress_);
  sl("snapshotType", snapshotType_);
  if (snapshotType_ != 0) {
    snapshotBUMode_ = l.GetBool("snapshotBUMode");
    snapshotBUComplete_ = l.GetBool("snapshotBUComplete");
    snapshotPartnerID_ = l.GetULong("snapshotPartnerID");
    snapshotCapacityUsed_ = l.GetULong("snapshotCapacityUsed");
  }
  sl("raid5EEState", raid5EEState_);
  sl("numMissingMembers", numMissingMembers_);
  sl("morphType", morphType_);
  sl("morphPartnerID", morphPartnerID_);
  if (l.Exists("name")) setName(l.GetValue("name"));
  if (l.Exists("logicalName")) setName(l.GetValue("logicalName"));
  ul("quickstowPreferredSetting", quickstowPreferredSetting_);
  ul("quickstowWriteCachePreferredSetting", quickstowWriteCachePreferredSetting_);
  ul("readCacheMode", readCacheMode_);
  ul("quickstowWriteCacheSetting", quickstowWriteCacheSetting_);
  ul("quickstowWriteCachePolicySetting", quickstowWriteCachePolicySetting_);
  ul("quickstowSetting", quickstowSetting_);
  ul("pmStandbyTimer", pmStandbyTimer_);
  ul("pmOffTimer", pmOffTimer_);
  ul("pmVerifyTimer", pmVerifyTimer_);
  ul("pmState", pmState_);
  flag("pmEnabled", pmEnabled_);
  flag("isQuickstow", isQuickstow_);
  ul("quickstowWCNoBattery", quickstowWCNoBattery_);
  ul("quickstowWCNonRedundant", quickstowWCNonRedundant_);
  ul("quickstowWCProtected", quickstowWCProtected_);
  if (l.Exists("blockSize")) blockSize_ = static_cast<uint32_t>(l.GetULong("blockSize"));
  ul("arrayID", arrayID_);
  text("defaultName", name_);
  text("vantleArrayLDStatus", vantleArrayLDStatus_);
  text("heads", heads_);
  text("sectorsPerTrack", sectorsPerTrack_);
  text("cylinders", cylinders_);
  ul("fullStripeSize", fullStripeSize_);
  text("multiDomainStatus", multiDomainStatus_);
  flag("caching", caching_);
  text("mountPoints", mountPoints_);
  text("driveType", driveType_);
  text("logicalDeviceAccelerationMethod", accelerationMethod_);
  ul("cacheLineSize", cacheLineSize_);
  ul("numOfParityGroups", numOfParityGroups_);
  ul("attachedLD", attachedLD_);
  flag("logicalOnBootConnector", onBootConnector_);
  std::memset(stripSizeSupport_, 0, sizeof stripSizeSupport_);
  for (const auto& [attribute, level] : kStripSizesRead)
    if (l.Exists(attribute)) setStripSizeSupport(level, l.GetValue(attribute));
}

#define LOGICAL_DRIVE_OPERATION(name, params) \
  Ret LogicalDrive::name params { return Ret(Ret::kNotSupported); }
#include "velkor/model/LogicalDriveOperations.inc"
#undef LOGICAL_DRIVE_OPERATION

Ret LogicalDrive::getProgress(ProgressCollection& progress) {
  Progress record;
  Ret r = getProgress(record);
  if (r.GetReturnCode() == Ret::kSuccess) progress.add(record);
  return r;
}
