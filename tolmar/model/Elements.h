// The facades of the RAID manager model over their data objects: drives,
// virtual drives, spares, spans and extents.
#pragma once

#include <cstdint>
#include <string>

#include "tolmar/infra/ArrayList.h"
#include "tolmar/model/RaidElement.h"

namespace tolmar {

namespace json {
class Object;
class Array;
}  // namespace json
class Array;
class Span;
class Spare;
class VirtualDisk;

// Firmware states of a drive.
enum : uint16_t {
  kPdUnconfiguredGood = 0,
  kPdUnconfiguredBad = 1,
  kPdHotSpare = 2,
  kPdFailed = 17,
  kPdRebuild = 20,
  kPdOnline = 24,
};

// What the model reads of a drive (from its drive-information record).
class PdData : public RaidElementData {
 public:
  using RaidElementData::RaidElementData;
  virtual int32_t getDeviceId(uint16_t* out) = 0;
  virtual int32_t getEnclDeviceId(uint16_t* out) = 0;
  virtual int32_t getSlotNumber(uint8_t* out) = 0;
  virtual int32_t getFwState(uint16_t* out) = 0;
  virtual int32_t getDeviceType(uint8_t* out) = 0;
  virtual int32_t getDeviceInterface(uint8_t* out) = 0;  // 2 SAS, 3 SATA
  virtual int32_t getPhyDeviceType(uint8_t* out) = 0;    // 0 HDD, 1 SSD
  virtual int32_t getBlockSize(uint16_t* out) = 0;
  virtual int32_t getCoercedSize(uint64_t* out) = 0;
  virtual int32_t isPdMissing(uint8_t* out) = 0;
  virtual int32_t isConfigurable(uint8_t* out) = 0;
  virtual int32_t isPDPIEligibile(uint16_t* out) = 0;
  virtual int32_t isPdEpd(uint8_t* out) = 0;
  virtual int32_t isCopyBackAllowedToStart(uint8_t* out) = 0;
  // The drive's table row ("EID:Slt", "DID", "State", "Size" ...).
  virtual int32_t PdInfo(json::Object& row) = 0;
  // For the JBOD and emulated-drive rows: the virtual drive that uses the
  // drive (-1 when none), its vendor and connector names, and the legends of
  // the drive and JBOD tables.
  virtual int32_t getPdVdConfig(VirtualDisk** out) {
    (void)out;
    return -1;
  }
  virtual int32_t getPDVendorName(std::string* out) {
    (void)out;
    return -1;
  }
  virtual int32_t getPDConnectorName(std::string* out) {
    (void)out;
    return 0;
  }
  virtual std::string getPdInfoLegend() { return std::string(); }
  virtual std::string getJbodInfoLegend() { return std::string(); }
  // 32-byte progress record; its first word is non-zero while an operation runs.
  virtual int32_t getProgress(uint8_t* record) = 0;
  virtual int32_t doesPdContainFrnCfg(uint8_t* out) = 0;
  // Non-zero when the drive is prepared for removal (or its record cannot be read).
  virtual int32_t isPDdisabledForRemoval() = 0;
  // 0 spun up, 1 spun down, 0xFF changing.
  virtual int32_t getPDPowerState(uint16_t* out) = 0;
  // Foreign and lock flags of the drive. isForeign answers false when the
  // drive's record cannot be read; the two lock tests write their answer and
  // return 0, or return 1 (nothing written) when it cannot be read.
  virtual bool isForeign() { return false; }
  virtual int32_t isLocked(uint8_t*) { return 1; }
  virtual int32_t isLockedByForeignKey(uint8_t*) { return 1; }
};

class PhysicalDevice : public RaidElement {
 public:
  static PhysicalDevice* create(RaidElementData* data, Controller* controller);
  PhysicalDevice(PdData* data, Controller* controller);

  int32_t getDeviceId(uint16_t* out) { return pd_->getDeviceId(out); }
  int32_t getEnclDeviceId(uint16_t* out) { return pd_->getEnclDeviceId(out); }
  int32_t getSlotNumber(uint8_t* out) { return pd_->getSlotNumber(out); }
  int32_t getFwState(uint16_t* out) { return pd_->getFwState(out); }
  int32_t getDeviceType(uint8_t* out) { return pd_->getDeviceType(out); }
  int32_t getDeviceInterface(uint8_t* out) { return pd_->getDeviceInterface(out); }
  int32_t getPhyDeviceType(uint8_t* out) { return pd_->getPhyDeviceType(out); }
  int32_t getBlockSize(uint16_t* out) { return pd_->getBlockSize(out); }
  int32_t getCoercedSize(uint64_t* out) { return pd_->getCoercedSize(out); }
  int32_t isPdMissing(uint8_t* out) { return pd_->isPdMissing(out); }
  int32_t isConfigurable(uint8_t* out) { return pd_->isConfigurable(out); }
  int32_t isPDPIEligibile(uint16_t* out) { return pd_->isPDPIEligibile(out); }
  int32_t isPdEpd(uint8_t* out) { return pd_->isPdEpd(out); }
  int32_t isCopyBackAllowedToStart(uint8_t* out) { return pd_->isCopyBackAllowedToStart(out); }
  int32_t PdInfo(json::Object& row) { return pd_->PdInfo(row); }
  int32_t getPdVdConfig(VirtualDisk** out) { return pd_->getPdVdConfig(out); }
  int32_t getPDVendorName(std::string* out) { return pd_->getPDVendorName(out); }
  int32_t getPDConnectorName(std::string* out) { return pd_->getPDConnectorName(out); }
  std::string getPdInfoLegend() { return pd_->getPdInfoLegend(); }
  std::string getJbodInfoLegend() { return pd_->getJbodInfoLegend(); }
  int32_t getProgress(uint8_t* record) { return pd_->getProgress(record); }
  int32_t doesPdContainFrnCfg(uint8_t* out) { return pd_->doesPdContainFrnCfg(out); }
  int32_t isPDdisabledForRemoval() { return pd_->isPDdisabledForRemoval(); }
  int32_t getPDPowerState(uint16_t* out) { return pd_->getPDPowerState(out); }
  bool isForeign() { return pd_->isForeign(); }
  int32_t isLocked(uint8_t* out) { return pd_->isLocked(out); }
  int32_t isLockedByForeignKey(uint8_t* out) { return pd_->isLockedByForeignKey(out); }

  int32_t setArray(Array* array) {
    array_ = array;
    return 0;
  }
  int32_t setSpare(Spare* spare) {
    spare_ = spare;
    return 0;
  }
  // Writes the link, null included; 0.
  int32_t getArray(Array** out) const {
    *out = array_;
    return 0;
  }
  Spare* getSpare() const { return spare_; }
  // Adds the spare's rows when the drive is a spare; nothing otherwise.
  int32_t getSpareInfo(json::Object& out);

 private:
  PdData* pd_;
  Array* array_ = nullptr;
  Spare* spare_ = nullptr;
};

class VdData : public RaidElementData {
 public:
  using RaidElementData::RaidElementData;
  virtual int32_t getState(uint8_t* out) = 0;  // 3 optimal
  virtual int32_t getPrl(uint8_t* out) = 0;
  virtual int32_t getSrl(uint8_t* out) = 0;
  virtual int32_t getNumDrivesPerSpan(uint8_t* out) = 0;
  virtual int32_t getSpanDepth(uint8_t* out) = 0;
  virtual int32_t getVdDataCapacity(uint64_t* out) = 0;
  virtual int32_t getFirstSpanStartBlock(uint64_t* out) = 0;
  virtual int32_t getSpanList(ArrayList<Span*>** out) = 0;
  virtual bool isVolumeEPD() = 0;
  // The virtual drive's table row ("DG/VD", "TYPE", "State" ... "Name") and
  // the legend of that table for a legend kind (the controller's OEM id or 0).
  virtual int32_t getVdInfo(json::Object& row) = 0;
  virtual std::string getVdInfoLegend(uint32_t kind) {
    (void)kind;
    return std::string();
  }
  // The JBOD table's row of a JBOD or emulated-drive volume, and the legend
  // of an emulated-drive (true) or JBOD (false) table.
  virtual int32_t JbodInfo(json::Object& row) = 0;
  virtual std::string getEpdInfoLegend(bool epdTable) = 0;
  virtual int32_t getDsblPIInfo(uint8_t* out) = 0;
  virtual int32_t getEncryptionType(uint8_t* out) = 0;
  virtual int32_t getPowerPolicy(uint8_t* out) = 0;
  virtual int32_t getDefaultCachePolicy(uint8_t* diskCachePolicy) = 0;
  virtual int32_t getCurrentAccessPolicy(uint8_t* out) = 0;
  // 36-byte progress record; its first word is non-zero while a background task runs.
  virtual int32_t getVdProgress(uint8_t* record) = 0;
  virtual bool isVdSSCD() = 0;
  // The row of a virtual drive of a foreign configuration ("DG/VD", "TYPE"
  // ... "Name", "EPD"); -1 where the data cannot build one.
  virtual int32_t getForeignVdInfo(json::Object&) { return kRmNotThere; }
};

class VirtualDisk : public RaidElement {
 public:
  static VirtualDisk* create(RaidElementData* data, Controller* controller);
  VirtualDisk(VdData* data, Controller* controller);
  ~VirtualDisk() override;

  int32_t getState(uint8_t* out) { return vd_->getState(out); }
  int32_t getPrl(uint8_t* out) { return vd_->getPrl(out); }
  int32_t getSrl(uint8_t* out) { return vd_->getSrl(out); }
  int32_t getNumDrivesPerSpan(uint8_t* out) { return vd_->getNumDrivesPerSpan(out); }
  int32_t getSpanDepth(uint8_t* out) { return vd_->getSpanDepth(out); }
  int32_t getVdDataCapacity(uint64_t* out) { return vd_->getVdDataCapacity(out); }
  int32_t getFirstSpanStartBlock(uint64_t* out) { return vd_->getFirstSpanStartBlock(out); }
  int32_t getSpanList(ArrayList<Span*>** out) { return vd_->getSpanList(out); }
  bool isVolumeEPD() { return vd_->isVolumeEPD(); }
  int32_t getVdInfo(json::Object& row) { return vd_->getVdInfo(row); }
  std::string getVdInfoLegend(uint32_t kind) { return vd_->getVdInfoLegend(kind); }
  int32_t JbodInfo(json::Object& row) { return vd_->JbodInfo(row); }
  std::string getEpdInfoLegend(bool epdTable) { return vd_->getEpdInfoLegend(epdTable); }
  int32_t getDsblPIInfo(uint8_t* out) { return vd_->getDsblPIInfo(out); }
  int32_t getEncryptionType(uint8_t* out) { return vd_->getEncryptionType(out); }
  int32_t getPowerPolicy(uint8_t* out) { return vd_->getPowerPolicy(out); }
  int32_t getDefaultCachePolicy(uint8_t* out) { return vd_->getDefaultCachePolicy(out); }
  int32_t getCurrentAccessPolicy(uint8_t* out) { return vd_->getCurrentAccessPolicy(out); }
  int32_t getVdProgress(uint8_t* record) { return vd_->getVdProgress(record); }
  bool isVdSSCD() { return vd_->isVdSSCD(); }
  int32_t getForeignVdInfo(json::Object& row) { return vd_->getForeignVdInfo(row); }

  // The hot spares dedicated to the arrays under the virtual drive, each once;
  // cached after the first call.
  int32_t getSpareList(ArrayList<Spare*>** out);
  // Whether a present array under the virtual drive holds a foreign configuration.
  int32_t hasForeignCfg(uint8_t* out);

 private:
  VdData* vd_;
  ArrayList<Spare*>* spares_ = nullptr;  // container owned
};

class SpareData : public RaidElementData {
 public:
  using RaidElementData::RaidElementData;
  virtual int32_t isEnclAffinity(uint8_t* out) = 0;
  virtual int32_t isRevertible(uint8_t* out) = 0;
};

class Spare : public RaidElement {
 public:
  static Spare* create(RaidElementData* data, Controller* controller);
  Spare(SpareData* data, Controller* controller);
  ~Spare() override;

  int32_t addArray(Array* array);
  int32_t setPd(PhysicalDevice* pd) {
    pd_ = pd;
    return 0;
  }
  int32_t getPd(PhysicalDevice** out) const;
  int32_t getArrayList(ArrayList<Array*>** out) const;
  int32_t isEnclAffinity(uint8_t* out) { return spare_->isEnclAffinity(out); }
  int32_t isRevertible(uint8_t* out) { return spare_->isRevertible(out); }
  std::string getSpareTypeText();
  // Adds "Type", "Enclosure Affinity", "Revertible" and, for a dedicated
  // spare, "Dedicated Array(s)" to a drive's presentation.
  int32_t getSpareInfo(json::Object& out);

 private:
  SpareData* spare_;
  PhysicalDevice* pd_ = nullptr;
  ArrayList<Array*>* arrays_ = nullptr;  // container owned
};

class SpanData : public RaidElementData {
 public:
  using RaidElementData::RaidElementData;
  virtual int32_t getStartBlock(uint64_t* out) = 0;
  virtual int32_t getNumBlocks(uint64_t* out) = 0;
};

class Span : public RaidElement {
 public:
  static Span* create(RaidElementData* data, Controller* controller);
  Span(SpanData* data, Controller* controller);

  void setArray(Array* array) { array_ = array; }
  int32_t getArray(Array** out) const;
  std::string getName() const { return std::string(); }
  int32_t getStartBlock(uint64_t* out);
  int32_t getNumBlocks(uint64_t* out);

 private:
  SpanData* span_;
  Array* array_ = nullptr;
};

// One extent of an array; a null virtual drive marks free space.
class ArraySpaceInfo {
 public:
  ArraySpaceInfo(uint64_t start, uint64_t blocks, VirtualDisk* vd)
      : start_(start), blocks_(blocks), vd_(vd) {}
  virtual ~ArraySpaceInfo() = default;
  uint64_t getStartBlock() const { return start_; }
  uint64_t getNumBlocks() const { return blocks_; }
  VirtualDisk* getVd() const { return vd_; }
  bool isSameExtent(const ArraySpaceInfo* other) const {
    return other != nullptr && other->start_ == start_ && other->blocks_ == blocks_;
  }

 private:
  uint64_t start_;
  uint64_t blocks_;
  VirtualDisk* vd_;
};

}  // namespace tolmar
