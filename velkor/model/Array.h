// One array: a group of hard drives on which the controller places logical
// drives, with its sizes, reported texts, supported RAID levels, shrink and
// expand capabilities and its member lists. Its actions are the back end's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velkor/model/DeviceEnums.h"
#include "velkor/model/ModelGetter.h"
#include "velkor/model/RaidObject.h"
#include "velkor/support/Ret.h"

class Adapter;
class HardDrive;
class LogicalDrive;
class SimpleXmlParser;
class AddrCollection;
class Progress;
enum EnumModifyArrayType : int32_t {};
enum EnumSplitMirrorAction : int32_t {};

// Shrink or expand limits of one kind.
struct ArrayResizeRange {
  bool available = false;
  int32_t min = 0, max = 0, increment = 0;
};

class Array : public RaidObject {
 public:
  static constexpr int kRaidLevels = 24;

  Array();
  ~Array() override;
  Array(Adapter* adapter, unsigned long arrayID, unsigned long long size,
        unsigned long long freeSpace, int nestedLevel);
  Array(Adapter* adapter, SimpleXmlParser& parser);
  Array(const Array& other);
  Array& operator=(const Array& other);

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "Array"; }
  const char* serializedName() const override { return "Array"; }
  void writeTo(Writer* writer) const override;
  void writeToXML(Writer* writer) const override;
  void descendantAdded(RaidObject* descendant) override;
  virtual void build(SimpleXmlParser& parser);
  // The actions the back end carries out; the model answers each with "not
  // supported" and changes nothing.
#define ARRAY_OPERATION(name, params) virtual Ret name params;
#include "velkor/model/ArrayOperations.inc"
#undef ARRAY_OPERATION
  virtual uint32_t getLogicalDriveCount() const { return logicalDriveCount_; }
  virtual uint32_t getDataHardDriveCount() const { return dataHardDriveCount_; }
  virtual uint32_t getSpareCount() const { return spareCount_; }

  bool operator==(const Array& o) const;
  bool operator!=(const Array& o) const { return !(*this == o); }

#include "velkor/model/ArrayGetters.inc"
  Adapter* getAdapter() const { return adapter_; }
  uint64_t getSize() const { return size_; }
  uint64_t getFreeSpace() const { return freeSpace_; }
  int32_t getStripeSize() const { return stripeSize_; }
  void setStripeSize(int32_t s) { stripeSize_ = s; }
  const char* getBlockSize() const { return blockSize_.c_str(); }
  const char* getInterfaceType() const { return interfaceType_.c_str(); }
  const char* getStatus() const { return status_.c_str(); }
  size_t getNumDedicatedSpares() const { return spares_.size(); }
  int getRaidLevelFeature(int level) const;
  void setRaidLevelFeature(int level, int value);
  void setAssignedSpareVector(HardDrive* drive) { spares_.push_back(drive); }
  std::vector<HardDrive*> getAssignedSpareVector() const { return spares_; }
  size_t getNumAssignedSpares() const { return spares_.size(); }
  std::vector<LogicalDrive*> getlogicalDriveVec() const { return logicalDrives_; }
  std::vector<HardDrive*> getdataDriveVec() const { return dataDrives_; }
  // Appends the drive of every chunk below the array (once per chunk).
  void getHardDrives(std::vector<HardDrive*>& list) const;

  Adapter* adapter_ = nullptr;
  uint64_t size_ = 0, totalSize_ = 0, freeSpace_ = 0, unUsedSpace_ = 0;
  uint64_t arrayPhysicalDriveSize_ = 0;
  uint32_t nestedLevel_ = 0;
  int32_t stripeSize_ = 0;
  uint32_t logicalDriveCount_ = 0, dataHardDriveCount_ = 0, spareCount_ = 0;
  double utilizationPercentage_ = 0, freeSpacePercentage_ = 0;
  bool ssdIOBypass_ = false, onBootConnector_ = false;
  bool protectedByPredictiveFailureSpare_ = false, hasLDWithPartition_ = false;
  bool hasLDWithOnlyReservedPartition_ = false;
  bool rekeySupported_ = false, cryptoEraseSupported_ = false, encodeSupported_ = false;
  bool shrinkAvailable_ = false;
  ArrayResizeRange shrinkParityGroups_, shrinkDrivesPerParityGroup_;
  bool expandAvailable_ = false;
  ArrayResizeRange expandParityGroups_, expandDrivesPerParityGroup_;
  std::string blockSize_, arrayName_, interfaceType_, faultTolerantDrive_, status_,
      multiDomainStatus_, arrayHasGaps_, unalignedLogicals_, nextDataOffset_,
      failedDrivesFromPredictiveSpareBuild_, transformingStatus_, alignmentSize_, driveTypeMixing_,
      arrayType_, spareRebuildMode_, concatenate_, totalUsableSize_, totalBlocksPerPhysicalDrive_,
      associatedSplitMirrorArray_, uniqueID_;

 private:
  void setAllTexts(const char* text);

  int32_t raidLevels_[kRaidLevels] = {};
  std::vector<HardDrive*> spares_;
  std::vector<LogicalDrive*> logicalDrives_;
  std::vector<HardDrive*> dataDrives_;
};
