// One disk drive behind a controller channel: its capacity, hot-spare role,
// chunks, the logical drives and arrays it serves, and the properties the
// controller reports about it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "velkor/model/AdapterEnums.h"
#include "velkor/model/FreeSpace.h"
#include "velkor/model/ModelGetter.h"
#include "velkor/model/PhysicalDevice.h"
#include "velkor/tavor/common/SharedPtr.h"
#include "velkor/tavor/core/Device.h"

class Array;
class Chunk;
class SASConnector;
class LogicalDrive;

enum EnumErasePattern : int32_t {};
enum EnumDiskDiagType : int32_t {};
enum EnumHardDriveTask : int32_t {};
enum EnumMNPStatistics : int32_t {};
enum EnumPDPredictiveFailure : int32_t {};
struct DISK_DIAGNOSTIC_STATE;
struct _scsiErrorCounter;
struct _scsiNonMediumErrorCounter;
class AddrCollection;
class Progress;
class ProgressCollection;

// The six drive error counters, in this order.
struct _DEVICE_ERROR_COUNTERS {
  uint32_t senseKey4Count = 0, mediumErrorCount = 0, parityErrorCount = 0, linkFailureCount = 0,
           abortedCmdCount = 0, smartWarningCount = 0;
};
enum EnumSEDSecurityAndOwnershipStatus : int32_t {};
enum EnumPDConfigurationType : int32_t {};

// The twenty drive statistics, in order.
#define HARD_DRIVE_STATISTICS(X)                                                              \
  X(abortedCommands, AbortedCommands)                                                         \
  X(badTargetErrors, BadTargetErrors)                                                         \
  X(eccRecoveredReadErrors, EccRecoveredReadErrors)                                           \
  X(failedReadRecovers, FailedReadRecovers) X(failedWriteRecovers, FailedWriteRecovers)       \
      X(formatErrors, FormatErrors) X(hardwareErrors, HardwareErrors)                         \
          X(hardReadErrors, HardReadErrors) X(hardWriteErrors, HardWriteErrors)               \
              X(hotPlugCount, HotPlugCount) X(mediaFailures, MediaFailures)                   \
                  X(notReadyErrors, NotReadyErrors) X(timeOutErrors, TimeOutErrors)           \
                      X(predictiveFailures, PredictiveFailures)                               \
                          X(retryRecoveredReadErrors, RetryRecoveredReadErrors)               \
                              X(retryRecoveredWriteErrors, RetryRecoveredWriteErrors)         \
                                  X(scsiBusFaults, ScsiBusFaults) X(sectorsRead, SectorsRead) \
                                      X(sectorsWritten, SectorsWritten)                       \
                                          X(serviceHours, ServiceHours)

// The properties a controller reports about a drive; the back end fills
// them directly.
struct HardDriveProperties {
  uint64_t size_ = 0;
  uint64_t usableBlocks_ = 0;
  uint64_t reservedBlocks_ = 0;
  bool pfaError_ = false;
  EnumHardDriveCacheMode writeCacheEnable_ = static_cast<EnumHardDriveCacheMode>(4);
  bool writeCacheEnableSupported_ = false;
  bool selfTestSupported_ = false;
  bool osPartition_ = false;
  bool pfaSupported_ = false;
  bool pfaEnabled_ = false;
  bool taskInProgress_ = false;
  EnumSpareType spareType_ = SPARE_NONE;
  bool candidateSpare_ = false;
  bool jbod_ = false;
  bool rawDevice_ = false;
  uint64_t blockSize_ = 0;
  uint64_t physicalBlockSize_ = 0;
  uint64_t enclosureID_ = 0x7FFFFFFF;
  uint64_t slotID_ = 0x7FFFFFFF;
  uint32_t temperatureIsSupported_ = 0;
  uint64_t connectorID_ = 0x7FFFFFFF;
  int32_t recentTemperature_ = 0;
  bool risConfig_ = false;
  bool blinking_ = false;
  uint64_t enclosureChainPosition_ = 0x7FFFFFFF;
  bool isEncryptedDrive_ = false;
  bool isVolatileKeysEnabled_ = false;
  bool isDriveExposedToOS_ = false;
  uint64_t pmState_ = 0;
  uint64_t pmSupportedStates_ = 0;
  bool nonSpinning_ = false;
  bool sedDrive_ = false;
  bool quickstowCapable_ = false;
  bool quickstowAssigned_ = false;
  bool sataNCQEnabled_ = false;
  bool ataSecuritySupport_ = false;
  bool osPartitionPresent_ = false;
  bool multiLUN_ = false;
  uint32_t numberOfLuns_ = 0;
  bool sanitizeEraseSupported_ = false;
  bool sanitizeWhiteListed_ = false;
  bool sanitizeUnrestricted_ = false;
  bool sanitizeCryptoScramble_ = false;
  bool sanitizeBlockErase_ = false;
  bool sanitizeOverwrite_ = false;
  bool ncqSupported_ = false;
  bool sanitizeLockFreezeSupported_ = false;
  bool sanitizeLockAntiFreezeSupported_ = false;
  bool sanitizeLockFreezeError_ = false;
  bool sanitizeLockAntiFreezeError_ = false;
  EnumSanitizeLockSetting sanitizeLockSetting_ = static_cast<EnumSanitizeLockSetting>(255);
  bool firmwareUpdateRequired_ = false;
  EnumErasePattern erasePattern_{};
  std::string unsupportedReason_;
  EnumSEDSecurityAndOwnershipStatus sedStatus_ =
      static_cast<EnumSEDSecurityAndOwnershipStatus>(255);
  uint64_t maxUsableBlocks_ = 0;
  uint64_t numOfUsableBlocks_ = 0;
  uint64_t arrayID_ = 0x7FFFFFFF;
  std::string rotationalSpeed_;
  std::string currentTemperature_;
  std::string maximumTemperature_;
  std::string thresholdTemperature_;
  std::string phyCount_;
  std::string driveAuthenticationStatus_;
  std::string usageRemaining_;
  uint64_t powerOnHours_ = 0;
  std::string estimatedLifeRemaining_;
  bool ssdSmartTripWearout_ = false;
  bool ssdHas56DayWarning_ = false;
  std::string vantleArrayHDStatus_;
  uint32_t hdConnectorFunctionalMode_ = 4;
  bool driveInTransitToHBAMode_ = false;
  std::string connectorName_ = "Not Applicable";
  EnumBootVolumeType bootType_{};
  bool bootTypePrimary_ = false;
  bool bootTypeSecondary_ = false;
  std::string accessName_;
  std::string mountPoint_;
  std::string uniqueID_ = "Not Applicable";
  std::string lastFailureReason_;
  bool onBootConnector_ = false;
  std::string activePath_ = "Not Available";
  std::string redundantPath_ = "Not Available";
  bool onlyReservedPartition_ = false;
  uint32_t senseKey4Count_ = 0, mediumErrorCount_ = 0, parityErrorCount_ = 0, linkFailureCount_ = 0,
           abortedCmdCount_ = 0, smartWarningCount_ = 0;
#define HARD_DRIVE_STAT_FIELD(name, Name) uint32_t name##_ = 0;
  HARD_DRIVE_STATISTICS(HARD_DRIVE_STAT_FIELD)
#undef HARD_DRIVE_STAT_FIELD
  bool hasDeadMetaData_ = false;
  uint8_t smartAttributeGivingWarning_ = 0;
  bool hasDualDomainPath_ = false;
  bool hasSSDWearOut_ = false;
  uint32_t connectorPhyInformation_[4] = {255, 255, 255, 255};
  uint64_t associatedActiveSpare_ = 0x7FFFFFFF;
  EnumPDConfigurationType driveConfigType_{};
};

class HardDrive : public PhysicalDevice, public HardDriveProperties {
 public:
  HardDrive();
  HardDrive(Adapter* adapter, Channel* channel, unsigned long deviceID, unsigned long long size,
            EnumPhysicalDeviceState state, const char* vendor, const char* model,
            const char* serialNumber, const char* firmwareLevel, bool pfaError,
            EnumHardDriveCacheMode writeCacheEnable, bool writeCacheEnableSupported,
            bool selfTestSupported, bool osPartition, const char* fruNumber, bool pfaSupported);
  HardDrive(Adapter* adapter, Channel* channel, SimpleXmlParser& parser);
  // A copy under another controller and channel (a replicated system): the
  // reported properties, the spare list and the connector ids; no chunks,
  // assigned volumes, arrays or connectors, and a fresh free-space list.
  HardDrive(Adapter* adapter, Channel* channel, const HardDrive& source);
  HardDrive(const HardDrive&) = delete;
  HardDrive& operator=(const HardDrive& other);
  bool operator==(const HardDrive& other) const;
  bool operator!=(const HardDrive& other) const { return !(*this == other); }
  ~HardDrive() override;

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "HardDrive"; }
  const char* serializedName() const override { return "HardDrive"; }
  void writeTo(Writer* writer) const override;
  void writeToXML(Writer* writer) const override;
  void descendantAdded(RaidObject* descendant) override;
  void writeToReadableFormat(Writer* writer) const;

  // The operations the back end carries out; the model answers each with
  // "not supported" and changes nothing.
#define HARD_DRIVE_OPERATION(name, params) virtual Ret name params;
#include "velkor/model/HardDriveOperations.inc"
#undef HARD_DRIVE_OPERATION
  // Asks getProgress for one record and adds it when the answer is success.
  virtual Ret getProgress(ProgressCollection& progress);
  virtual uint64_t getPfaWarn() { return 0; }
  virtual uint8_t processReadDefectData12(unsigned char*, unsigned char&, unsigned int&) {
    return 0;
  }
  virtual uint8_t processReadDefectData10(unsigned char*, unsigned char&, unsigned int&) {
    return 0;
  }
  // The six error counters, when the controller reports them.
  Ret getDriveErrorCounters(_DEVICE_ERROR_COUNTERS& counters) const;
  Ret createGlobalSpare() { return createGlobalHotSpare(); }
  Ret createDedicatedSpare(const AddrCollection& a, EnumSpareType t) {
    return createAssignedHotSpare(a, t);
  }
  Ret createDedicatedSpare(LogicalDrive* ld) { return createAssignedHotSpare(ld); }
  Ret createAssignedSpare(const AddrCollection& a, EnumSpareType t) {
    return createAssignedHotSpare(a, t);
  }
  Ret createAssignedSpare(LogicalDrive* ld) { return createAssignedHotSpare(ld); }
  Ret createDedicatedHotSpare(const AddrCollection& a, EnumSpareType t) {
    return createAssignedHotSpare(a, t);
  }
  Ret createDedicatedHotSpare(LogicalDrive* ld) { return createAssignedHotSpare(ld); }
  Ret deleteSpare() { return deleteHotSpare(); }
  Ret deleteAssignedHotSpare() { return deleteHotSpare(); }
  Ret deleteAssignedSpare() { return deleteHotSpare(); }
  Ret deleteDedicatedHotSpare() { return deleteHotSpare(); }
  Ret deleteDedicatedSpare() { return deleteHotSpare(); }
  Ret removeDedicatedSpare() { return deleteHotSpare(); }
  Ret deleteAssignedSpare(const AddrCollection& a) { return deleteAssignedHotSpare(a); }
  Ret deleteDedicatedHotSpare(const AddrCollection& a) { return deleteAssignedHotSpare(a); }
  Ret deleteDedicatedSpare(const AddrCollection& a) { return deleteAssignedHotSpare(a); }
  Ret removeDedicatedSpare(const AddrCollection& a) { return deleteAssignedHotSpare(a); }

  // Makes the drive a dedicated spare of the logical drive (once): the
  // volume lists the drive, the drive turns hot spare and a spare chunk is
  // placed below both.
  void addAssignedLogical(LogicalDrive* logicalDrive);
  size_t getNumAssignedLogicalDrives() const { return assignedLogicals_.size(); }
  LogicalDrive* getAssignedLogicalDrive(size_t i) const {
    return i < assignedLogicals_.size() ? assignedLogicals_[i] : nullptr;
  }
  // Empties the list of assigned logical drives; of them only the
  // placeholders read from a saved configuration are freed.
  void clearAssignedLogicals();
  // Builds the free-space list from the capacity (0: the drive's size), the
  // controller's reserved areas and the chunks on the drive.
  void InitFreeSpace(unsigned long long capacity);
  FreeSpaceVector& getFreeSpace() { return freeSpace_; }
  // The chunks of the controller's logical drives that lie on this drive.
  std::vector<Chunk*> getChunks() const;
  // The gaps between those chunks, as new chunk records.
  std::vector<std::unique_ptr<Chunk>> enumerateHoles() const;
  std::unique_ptr<Chunk> getLargestHole() const;
  size_t getNumChunks() const { return chunks_.size(); }
  RaidObject* getChunk(size_t i) const { return i < chunks_.size() ? chunks_[i] : nullptr; }
  std::vector<RaidObject*> getChunkVector() const { return chunks_; }
  uint64_t getSize() const { return size_; }
  bool getPfaError() const { return pfaError_; }
  void setPFAError(bool v) { pfaError_ = v; }
  EnumHardDriveCacheMode getWriteCacheEnable() const { return writeCacheEnable_; }
  EnumSpareType getSpareType() const { return spareType_; }
  void setSpareTypeProperty(EnumSpareType t) { spareType_ = t; }
  bool isJBOD() const { return jbod_; }
  uint64_t getBlockSize() const { return blockSize_; }
  uint64_t getEnclosureID() const { return enclosureID_; }
  void setEnclosureID(uint64_t v) { enclosureID_ = v; }
  uint64_t getSlotID() const { return slotID_; }
  void setSlotID(uint64_t v) { slotID_ = v; }
  uint64_t getConnectorID() const { return connectorID_; }
  void setConnectorID(uint64_t v) { connectorID_ = v; }
  bool getCandidateSpare() const { return candidateSpare_; }
  bool getTaskInProgress() const { return taskInProgress_; }
  bool isBlinkingEnabled() const { return blinking_; }
  bool getIsEncryptedDrive() const { return isEncryptedDrive_; }
  const char* getCurrentTemperature() const { return currentTemperature_.c_str(); }
  void setCurrentTemperature(const char* t) { currentTemperature_ = t ? t : ""; }
  const char* getConnectorName() const { return connectorName_.c_str(); }
  void setConnectorName(const char* t) { connectorName_ = t ? t : ""; }
  const char* getHardDriveMountPoint() const { return mountPoint_.c_str(); }
  uint32_t getConnectorPhyInformation(int index) const {
    return index >= 0 && index < 4 ? connectorPhyInformation_[index] : 0x7FFFFFFF;
  }
#include "velkor/model/HardDriveGetters.inc"
  LogicalDrive* getAssignedLogical(size_t i) const { return getAssignedLogicalDrive(i); }
  uint64_t getArrayID() const { return arrayID_; }
  void setArrayID(uint64_t id) { arrayID_ = id; }
  const char* getPhyCount() const { return phyCount_.c_str(); }
  EnumSanitizeLockSetting getSanitizeLockSetting() const { return sanitizeLockSetting_; }
  // A copy of the drive's unique id.
  std::string getDriveUniqueID() const { return uniqueID_; }
  void setSmartAttributeGivingWarning(uint8_t v) { smartAttributeGivingWarning_ = v; }
  void setSsdHas56DayWarning(bool v) { ssdHas56DayWarning_ = v; }
  void setWriteCacheMode(EnumHardDriveCacheMode m) { writeCacheEnable_ = m; }
  void setbHasDeadMetaData(bool v) { hasDeadMetaData_ = v; }
  // Ids of the logical drives this drive is a dedicated spare for.
  const std::vector<int32_t>& getSpareList() const { return spareList_; }
  int32_t getSpareListSize() const { return static_cast<int32_t>(spareList_.size()); }
  void setSpareList(std::vector<int32_t> ids) { spareList_ = std::move(ids); }
  // The ids read from a saved configuration's "assignedTo".
  const std::vector<int64_t>& getAssignedToIds() const { return assignedToIds_; }
  std::vector<int32_t> getConnectorIDVec() const { return connectorIDs_; }
  void setConnectorIDVec(int32_t id) { connectorIDs_.push_back(id); }
#define HARD_DRIVE_STAT_GETTER(name, Name) \
  uint32_t get##Name() const { return name##_; }
  HARD_DRIVE_STATISTICS(HARD_DRIVE_STAT_GETTER)
#undef HARD_DRIVE_STAT_GETTER

 protected:
  // The spare links are written there alone (SpareLinks.h).
  friend void linkDedicatedSpare(HardDrive& drive, LogicalDrive& ld);
  friend void linkSparesOfController(Adapter& adapter);

  bool secondLine() const;
  void build(SimpleXmlParser& parser);

  std::vector<RaidObject*> chunks_;
  FreeSpaceVector freeSpace_;
  std::vector<LogicalDrive*> assignedLogicals_;
  std::vector<int32_t> spareList_;
  std::vector<int64_t> assignedToIds_;
  std::vector<int32_t> connectorIDs_;
  // Arrays a second-line drive belongs to or protects (not owned, except
  // the placeholders read from a saved configuration, which carry only
  // their id and are not in the tree).
  std::vector<Array*> assignedArrays_;
  std::vector<std::unique_ptr<Array>> placeholderArrays_;
  // Logical drives named by a saved first-family configuration: they carry
  // only their id and are not in the tree.
  std::vector<std::unique_ptr<LogicalDrive>> placeholderLogicals_;
  // The connectors the drive is reached through (not owned).
  std::vector<SASConnector*> sasConnectors_;

 public:
  std::vector<Array*> getAssignedArrayVec() const { return assignedArrays_; }
  Array* getAssignedArray(size_t i) const {
    return i < assignedArrays_.size() ? assignedArrays_[i] : nullptr;
  }
  // The first assigned array; none when the drive has none.
  Array* getArray() const { return assignedArrays_.empty() ? nullptr : assignedArrays_.front(); }
  size_t getNumSASConnector() const { return sasConnectors_.size(); }
  SASConnector* getSASConnector(size_t i) const {
    return i < sasConnectors_.size() ? sasConnectors_[i] : nullptr;
  }
  // Set by the back end: appends a connector (a null one is ignored).
  void addSASConnector(SASConnector* connector) {
    if (connector != nullptr) sasConnectors_.push_back(connector);
  }
  // Appends an array (a null one is ignored).
  void setAssignedArray(Array* array) {
    if (array != nullptr) assignedArrays_.push_back(array);
  }
};
