// One logical drive: a volume a controller builds from chunks of hard drives
// (or of other logical drives), with every property either controller line
// reports, and the lists that tie it to its chunks, drives, spares and
// member volumes. Its actions are the back end's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velkor/model/DeviceEnums.h"
#include "velkor/model/ModelGetter.h"
#include "velkor/model/RaidObject.h"
#include "velkor/support/Enums.h"
#include "velkor/support/Ret.h"
#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Device.h"

class Adapter;
class Array;
class Chunk;
class HardDrive;
class SimpleXmlParser;

enum EnumLogicalDeviceState : int32_t {
  LD_DOES_NOT_EXIST = 0,
  LD_FAILED = 1,
  LD_OPTIMAL = 2,
  LD_DEGRADED = 3,
  LD_RECONFIGURING = 4,
  LD_SYSTEM = 5,
  LD_DEGRADED_RECONFIGURING = 6,
  LD_DEGRADED_SYSTEM = 7,
  LD_SUBOPTIMAL = 8,
  LD_SUBOPTIMAL_RECONFIGURING = 9,
  LD_SUBOPTIMAL_SYSTEM = 10,
  LD_DEGRADED_REBUILDING = 11,
  LD_FLUSHING = 12,
  LD_SUBOPTIMAL_REBUILDING = 13,
};
enum EnumLogicalDeviceSubState : int32_t {};
enum EnumLogicalDriveCacheMode : int32_t {};
enum EnumInitMethod : int32_t {};
enum EnumLDMorphType : int32_t {};
enum EnumLogicalDriveHasPartition : int32_t {};
enum EnumLogicalDevicePMState : int32_t {};
enum EnumLogicalDeviceFOCmd : int32_t {};
enum EnumQuickstowPreferredSetting : int32_t {};
enum EnumQuickstowWriteCachePolicySetting : int32_t {};
enum EnumQuickstowWriteCachePreferredSetting : int32_t {};
class AddrCollection;
class ChunkSpec;
class LogicalDriveSpec;
class Progress;
class ProgressCollection;
struct VelkLogicalDriveInfo;

// The creation time stamp as reported.
struct LogicalDriveTimeStamp {
  int32_t fields[9] = {0, -1, -1, -1, 0, -1, -1, -1, -1};
};

class LogicalDrive : public RaidObject {
 public:
  static constexpr int kRaidLevels = 24;
  static constexpr size_t kStripSizeTextSize = 40;

  LogicalDrive();
  ~LogicalDrive() override;
  LogicalDrive(Adapter* adapter, Array* array, unsigned long number, EnumLogicalDeviceState state,
               EnumRaidLevel level, unsigned long long dataSpace, unsigned long long paritySpace,
               bool blockedAccess, EnumLogicalDriveCacheMode writeCacheMode, bool lastDriveInArray,
               bool osPartition);
  LogicalDrive(Adapter* adapter, unsigned long number);
  LogicalDrive(const LogicalDrive& other);
  LogicalDrive& operator=(const LogicalDrive& other);

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "LogicalDrive"; }
  const char* serializedName() const override { return "LogicalDrive"; }
  void writeTo(Writer* writer) const override;
  void writeToXML(Writer* writer) const override;
  void descendantAdded(RaidObject* descendant) override;
  void writeToReadableFormat(Writer* writer) const;

  // The actions the back end carries out; the model answers each with "not
  // supported" and changes nothing.
#define LOGICAL_DRIVE_OPERATION(name, params) virtual Ret name params;
#include "velkor/model/LogicalDriveOperations.inc"
#undef LOGICAL_DRIVE_OPERATION
  // Asks getProgress for one record and adds it when the answer is success.
  virtual Ret getProgress(ProgressCollection& progress);
  virtual Ret setName(const char* name);
  virtual const char* getName() const { return name_.c_str(); }
  virtual void setLastDriveInArray(bool v) { lastDriveInArray_ = v; }
  virtual void setMountPoint(const char* text) { mountPoints_ = text ? text : ""; }
  // The back end's details of second-level volumes; the model has none.
  virtual void getSecondLevelVectorInfo(std::vector<VelkLogicalDriveInfo*>& /*info*/) {}
  virtual int getInterfaceType() const { return 3; }

  bool operator==(const LogicalDrive& other) const;
  bool operator!=(const LogicalDrive& other) const { return !(*this == other); }

  void mergeStateProperty(EnumLogicalDeviceState part);
  // Makes the drive a dedicated spare of this volume (once).
  void addAssignedSpare(HardDrive* drive);
  void addHardDriveVector(HardDrive* drive) { hardDrives_.push_back(drive); }
  // Records the drive as a spare without telling the drive (linkDedicatedSpare
  // calls this, with the drive's side).
  void appendAssignedSpare(HardDrive* drive) { spares_.push_back(drive); }
  Chunk* getSmallestChunk() const;

  Adapter* getAdapter() const { return adapter_; }
  Array* getArray() const { return array_; }
  void setArray(Array* a) { array_ = a; }
  EnumLogicalDeviceState getState() const { return state_; }
  EnumRaidLevel getRaidLevel() const { return raidLevel_; }
  uint64_t getDataSpace() const { return dataSpace_; }
  uint64_t getBlockSize() const { return blockSize_; }
  EnumStripeSize getStripSize() const { return stripeSize_; }
#include "velkor/model/LogicalDriveGetters.inc"
  void setArrayID(uint64_t id) { arrayID_ = id; }
  void setSubState(EnumLogicalDeviceSubState s) { subState_ = s; }
  void setMorphTypeProperty(EnumLDMorphType t) { morphType_ = t; }
  void setMorphPartnerID(uint32_t id) { morphPartnerID_ = id; }
  // Also sets the OS-partition flag when the value is 1, else clears it.
  void setHasPartitionProperty(EnumLogicalDriveHasPartition v) {
    hasPartition_ = v;
    osPartition_ = static_cast<int>(v) == 1;
  }
  void setHasSMRDrive(bool v) { hasSMRDrive_ = v; }
  void setBootType(int32_t t) { bootType_ = t; }
  void setPMState(EnumLogicalDevicePMState s) { pmState_ = s; }
  void addToParitySpace(uint64_t n) { paritySpace_ += n; }
  HardDrive* getDrive(size_t i) const { return getHardDrive(i); }
  LogicalDrive* getLogical(size_t i) const { return getLogicalDrive(i); }
  Chunk* getLogicalChunk(size_t i) const { return getLogicalDriveChunk(i); }
  int getMigrationRaidLevelFeature(int level) const;
  void setMigrationRaidLevelFeature(int level, int value);
  // The strip sizes allowed when migrating to a level; empty outside 0-23.
  const char* getStripSizeSupport(int level) const;
  void setStripSizeSupport(int level, const char* text);
  size_t getNumChunks() const { return hardDriveChunks_.size(); }
  size_t getNumHardDriveChunks() const { return hardDriveChunks_.size(); }
  Chunk* getHardDriveChunk(size_t i) const { return getChunk(i); }
  std::vector<Chunk*> getHardDriveChunkVector() const { return hardDriveChunks_; }
  std::vector<Chunk*> enumerateChunks() const { return hardDriveChunks_; }
  std::vector<HardDrive*> getHardDriveVector() const { return hardDrives_; }
  // Replaces the caller's list with the volume's drives.
  void getHardDrives(std::vector<HardDrive*>& drives) const { drives = hardDrives_; }
  std::vector<HardDrive*> getDataHardDriveVector() const { return dataHardDrives_; }
  std::vector<HardDrive*> getAssignedSpareVector() const { return spares_; }
  HardDrive* getDedicatedSpare(size_t i) const { return getAssignedSpare(i); }
  size_t getNumDedicatedSpares() const { return spares_.size(); }
  Chunk* getLogicalDriveChunk(size_t i) const {
    return i < logicalChunks_.size() ? logicalChunks_[i] : nullptr;
  }
  std::vector<Chunk*> getLogicalDriveChunkVector() const { return logicalChunks_; }
  Chunk* getChunk(size_t i) const {
    return i < hardDriveChunks_.size() ? hardDriveChunks_[i] : nullptr;
  }
  size_t getNumHardDrives() const { return hardDrives_.size(); }
  HardDrive* getHardDrive(size_t i) const {
    return i < hardDrives_.size() ? hardDrives_[i] : nullptr;
  }
  size_t getNumAssignedSpares() const { return spares_.size(); }
  HardDrive* getAssignedSpare(size_t i) const { return i < spares_.size() ? spares_[i] : nullptr; }
  size_t getNumLogicalChunks() const { return logicalChunks_.size(); }
  size_t getNumLogicalDrives() const { return members_.size(); }
  LogicalDrive* getLogicalDrive(size_t i) const {
    return i < members_.size() ? members_[i] : nullptr;
  }
  std::vector<LogicalDrive*> getSecondLevelLogicalVector() const { return secondLevel_; }
  void setDeviceLink(const Common::shared_ptr<Core::Device>& device) { device_ = device; }

  // The properties; the back end fills them directly.
  Adapter* adapter_ = nullptr;
  Array* array_ = nullptr;
  uint64_t arrayID_ = 0x7FFFFFFF;
  std::string name_;
  uint64_t uniqueID_ = 0;
  std::string volumeUniqueID_ = "Not Applicable";
  uint64_t attachedLD_ = 0x7FFFFFFF;
  uint32_t osDiskNumber_ = 0;
  char driveLetter_[64] = {};
  char unixMountPoint_[128] = "none";
  char secondaryLogicals_[128] = {};
  std::string mountPoints_;
  EnumLogicalDeviceState state_ = LD_DOES_NOT_EXIST;
  EnumLogicalDeviceSubState subState_ = static_cast<EnumLogicalDeviceSubState>(0x7FFFFFFF);
  EnumRaidLevel raidLevel_ = static_cast<EnumRaidLevel>(0);
  uint64_t dataSpace_ = 0;
  uint64_t paritySpace_ = 0;
  uint64_t blockSize_ = 0;
  EnumStripeSize stripeSize_ = static_cast<EnumStripeSize>(1);
  uint32_t fullStripeSize_ = 0;
  uint64_t numOfParityGroups_ = 0;
  uint64_t maxExtendLogicalSize_ = 0;
  bool userSizeInput_ = false;
  uint64_t userSize_ = 0;
  int userSizeUnit_ = 0;
  std::string heads_, sectorsPerTrack_, cylinders_;
  uint16_t drivesFaultToleranceCount_ = 0;
  uint32_t numMissingMembers_ = 0x7FFFFFFF;
  int32_t badBlockCount_ = 0;
  uint32_t raid5EEState_ = 0x7FFFFFFF;
  EnumLDMorphType morphType_{};
  uint32_t morphPartnerID_ = 0x7FFFFFFF;
  EnumLogicalDriveHasPartition hasPartition_{};
  bool osPartition_ = false;
  bool onlyReservedPartition_ = false;
  int32_t signatureOther_ = 0;
  bool lastDriveInArray_ = false;
  LogicalDriveTimeStamp createTimeStamp_;
  bool quickInit_ = false, unconfig_ = false, readOnly_ = false, locked_ = false,
       forcedOnline_ = false, createdWithNoBuild_ = false, createdWithNoInit_ = false;
  uint64_t forceOnlineFlags_ = 0;
  bool hasSMRDrive_ = false;
  bool blockedAccess_ = false;
  EnumLogicalDriveCacheMode writeCacheMode_{}, readCacheMode_{}, writeCacheSetting_{},
      readCacheSetting_{};
  bool caching_ = false;
  uint16_t cacheLineSize_ = 0;
  EnumInitMethod initMethod_ = static_cast<EnumInitMethod>(2);
  EnumPriorityLevel taskPriority_{};
  bool taskInProgress_ = false;
  uint32_t parityInitializationType_ = 255;
  uint32_t parityInitializationStatus_ = 255;
  bool bootDrive_ = false, bootable_ = false;
  int32_t bootType_ = 0;
  bool bootTypePrimary_ = false, bootTypeSecondary_ = false;
  bool onBootConnector_ = false;
  bool pmEnabled_ = false;
  uint64_t pmStandbyTimer_ = 0, pmOffTimer_ = 0, pmVerifyTimer_ = 0;
  EnumLogicalDevicePMState pmState_{};
  bool hiddenFromOS_ = false;
  std::string driveType_, accelerationMethod_, backupCreationTimeStamp_, multiDomainStatus_,
      vantleArrayLDStatus_;
  uint32_t snapshotType_ = 0;
  bool snapshotBUMode_ = false, snapshotBUComplete_ = false;
  uint64_t snapshotPartnerID_ = 0x7FFFFFFF;
  uint64_t snapshotCapacityUsed_ = 0;
  bool isQuickstow_ = false;
  int32_t quickstowPreferredSetting_ = 0, quickstowSetting_ = 0;
  int32_t quickstowWriteCachePreferredSetting_ = 0, quickstowWriteCacheSetting_ = 0;
  int32_t quickstowWriteCachePolicySetting_ = 9;
  uint32_t quickstowWritePolicyRequested_ = 9;
  std::string quickstowWritePolicyStatus_ = "Unknown", quickstowState_ = "Unknown";
  int32_t quickstowWCProtected_ = 0, quickstowWCNoBattery_ = 0, quickstowWCNonRedundant_ = 0;
  std::string quickstowReadCacheHits_ = "Unknown", quickstowReadCacheTotalMiss_ = "Unknown",
              quickstowWriteCacheHits_ = "Unknown", quickstowWriteCacheHitTotalMiss_ = "Unknown";
  float quickstowReadCacheHitRate_ = 0, quickstowWriteCacheHitRate_ = 0;
  bool plainTextVolume_ = true;
  bool volatileKeysEnabled_ = false;
  bool encryptionKeyWait_ = false;
  uint32_t volatileKeysAction_ = 255;
  bool rekeySupported_ = false, cryptoEraseSupported_ = false, encodeSupported_ = false;
  bool moveAvailable_ = false, extendAvailable_ = false, migrateAvailable_ = false;

 protected:
  bool secondLine() const;

  int32_t migrationLevels_[kRaidLevels] = {};
  char stripSizeSupport_[kRaidLevels][kStripSizeTextSize] = {};
  Common::shared_ptr<Core::Device> device_;
  std::vector<Chunk*> hardDriveChunks_;
  std::vector<HardDrive*> hardDrives_;
  std::vector<HardDrive*> dataHardDrives_;
  std::vector<HardDrive*> spares_;
  std::vector<Chunk*> logicalChunks_;
  std::vector<LogicalDrive*> members_;
  std::vector<LogicalDrive*> secondLevel_;
};

// The concrete logical drive; the saved-configuration reader builds one per
// "LogicalDrive" element.
class BasicLogicalDrive : public LogicalDrive {
 public:
  using LogicalDrive::LogicalDrive;
  BasicLogicalDrive(Adapter* adapter, SimpleXmlParser& parser);
  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "BasicLogicalDrive"; }
  virtual void build(SimpleXmlParser& parser);

  // Volumes nest one level in practice; a saved text nesting them deeper
  // than this is refused rather than read into an ever deeper recursion.
  static constexpr int kMaxNesting = 16;

 private:
  BasicLogicalDrive(Adapter* adapter, SimpleXmlParser& parser, int depth);
  int depth_ = 0;
};
