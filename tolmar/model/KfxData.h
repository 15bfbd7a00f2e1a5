// The configuration data of a controller over the firmware interface: drives
// from the drive list and their drive-information records, and the
// configuration record turned into disk groups, arrays, virtual drives, spans
// and spares.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/ByteView.h"
#include "tolmar/model/Adapter.h"
#include "tolmar/model/Array.h"
#include "tolmar/model/Elements.h"
#include "tolmar/model/SharedCtrlInfo.h"
#include "tolmar/model/VuruZivager.h"

namespace tolmar {

// Firmware state of a drive the host sees directly.
inline constexpr uint16_t kPdSystem = 64;

class VdIdKfx : public VdId {
 public:
  VdIdKfx(uint16_t vdNum, uint16_t targetId) : VdId(vdNum), targetId_(targetId) {}
  uint16_t getTargetId() const { return targetId_; }
  void setTargetId(uint16_t t) { targetId_ = t; }

 private:
  uint16_t targetId_;
};

class PdIdKfx : public RaidElementId {
 public:
  explicit PdIdKfx(uint16_t deviceId) : deviceId_(deviceId) {}
  uint16_t getNumber() const override { return deviceId_; }
  bool isSameAs(const RaidElementId* other) const override;

 private:
  uint16_t deviceId_;
};

// A drive: answers from its 512-byte drive-information record, read once.
class PdDataKfx : public PdData {
 public:
  PdDataKfx(Controller* controller, uint16_t deviceId);
  int32_t getDeviceId(uint16_t* out) override;
  int32_t getEnclDeviceId(uint16_t* out) override;
  int32_t getSlotNumber(uint8_t* out) override;
  int32_t getFwState(uint16_t* out) override;
  int32_t getDeviceType(uint8_t* out) override;
  int32_t getDeviceInterface(uint8_t* out) override;
  int32_t getPhyDeviceType(uint8_t* out) override;
  int32_t getBlockSize(uint16_t* out) override;
  int32_t getCoercedSize(uint64_t* out) override;
  int32_t isPdMissing(uint8_t* out) override;
  int32_t isConfigurable(uint8_t* out) override;
  int32_t isPDPIEligibile(uint16_t* out) override;
  int32_t isPdEpd(uint8_t* out) override;
  int32_t isCopyBackAllowedToStart(uint8_t* out) override;
  int32_t PdInfo(json::Object& row) override;
  int32_t getPdVdConfig(VirtualDisk** out) override;
  int32_t getPDVendorName(std::string* out) override;
  int32_t getPDConnectorName(std::string* out) override;
  std::string getPdInfoLegend() override;
  std::string getJbodInfoLegend() override;
  // Appends the names of the controller connectors whose PHYs carry the
  // port, and the lane count unless `noWidth`; 0 or the adapter's failure.
  int32_t getConnectorName(uint8_t port, std::string* text, bool noWidth);
  int32_t getProgress(uint8_t* record) override;
  int32_t doesPdContainFrnCfg(uint8_t* out) override;
  int32_t isPDdisabledForRemoval() override;
  int32_t getPDPowerState(uint16_t* out) override;
  bool isForeign() override;
  int32_t isLocked(uint8_t* out) override;
  int32_t isLockedByForeignKey(uint8_t* out) override;
  int32_t getQvPdInfo();

  // Hot-spare kind from the cached record, without fetching it (false when
  // it has not been read).
  bool isGlobalHSP();
  bool isDedicatedHSP();
  // The firmware state a foreign view records for the drive (0xFFFF: none);
  // the drive row shows it in place of the record's own state.
  void setFrnFwState(uint16_t state);
  int32_t getFrnFwState(uint16_t* out);
  // The 512-byte ATA IDENTIFY data of the drive (ATA PASS-THROUGH).
  int32_t getSATAIdentifyData(uint8_t* buffer512);
  // Serial number (20), model number (40) and firmware revision (8) from the
  // IDENTIFY data, each word's two bytes swapped; *length becomes 68.
  int32_t getSATAPDRevision(uint8_t* out68, uint8_t* length);
  // The NVMe Identify Controller data (4096 bytes) of the drive.
  int32_t getNVMeIdentityData(uint8_t* buffer4096);
  // Disk group (EPD groups not counted), span and arm of a configured drive;
  // 0 when found, -1 otherwise or the status of a failing model call.
  int32_t getPdConfigInfo(uint8_t* dg, uint8_t* span, uint8_t* arm, uint8_t* layout = nullptr);
  // Appends the disk groups (EPD groups not counted) that this dedicated hot
  // spare serves with all of their arrays.
  int32_t getDedicatedDGList(std::vector<uint8_t>* out);

 private:
  // The row of a sequential-access device.
  void tapeRow(json::Object& row);

  uint16_t deviceId_;
  std::vector<uint8_t> info_;
  uint16_t frnFwState_ = 0xFFFF;
};

// One entry of the configuration record, kept by value.
class VdDataKfx : public VdData {
 public:
  VdDataKfx(Controller* controller, VdIdKfx* id, std::vector<uint8_t> entry);
  ~VdDataKfx() override;
  int32_t getState(uint8_t* out) override;
  int32_t getPrl(uint8_t* out) override;
  int32_t getSrl(uint8_t* out) override;
  int32_t getNumDrivesPerSpan(uint8_t* out) override;
  int32_t getSpanDepth(uint8_t* out) override;
  int32_t getVdDataCapacity(uint64_t* out) override;
  int32_t getFirstSpanStartBlock(uint64_t* out) override;
  int32_t getSpanList(ArrayList<Span*>** out) override;
  bool isVolumeEPD() override;
  int32_t getVdInfo(json::Object& row) override;
  int32_t JbodInfo(json::Object& row) override;
  std::string getEpdInfoLegend(bool epdTable) override;
  // The block size of the first present drive (0 when none).
  int32_t getBlockSizeOfVd(uint16_t* out);
  int32_t getDsblPIInfo(uint8_t* out) override;
  int32_t getEncryptionType(uint8_t* out) override;
  int32_t getPowerPolicy(uint8_t* out) override;
  int32_t getDefaultCachePolicy(uint8_t* out) override;
  int32_t getCurrentAccessPolicy(uint8_t* out) override;
  int32_t getVdProgress(uint8_t* record) override;
  bool isVdSSCD() override;
  int32_t getForeignVdInfo(json::Object& row) override;
  // The level text of "TYPE" ("0", "10", "50" ...; empty for other levels).
  int32_t getRAIDLvl(std::string* out);
  std::string getVdInfoLegend(uint32_t kind) override;
  // The drive-group number shown for the virtual drive of the target id:
  // groups in list order, less one for each group led by an EPD volume;
  // written only when the target id is found.
  int32_t getDgIndex(uint16_t targetId, uint8_t* out);
  // Whether the controller schedules consistency checks.
  int32_t isCCScheduled(bool* out);
  int32_t getConsistentState(uint8_t* out);
  int32_t getCurrentCachePolicy(uint8_t* out);
  // The SSD-cache type: 0 none, 1 and 2 an SSD cache (2 the write-back kind).
  int32_t getSSCDType(uint8_t* out);
  int32_t getName(std::string* out);
  // Whether every drive of the virtual drive is of physical device type 2
  // (also when it lists none).
  bool isAllPdPhyDeviceType2();
  // Reads the virtual-drive information record afresh; after a successful
  // read the properties (name, cache policies) answer from it.
  int32_t getQvLdInfo();
  int32_t getQvLdProperties();
  // Texts of the row columns, shared with the foreign row.
  static const char* stateText(uint8_t state);
  static const char* accessText(uint8_t access);
  static std::string cacheText(uint8_t policy, int32_t oem);
  static std::string typeText(const std::string& level, uint8_t cacheFlag, bool quessaCtrl,
                              bool flashVolume);
  // The drive-group number shown for a virtual drive of a foreign view.
  void setForeignDgIndex(uint8_t index) { foreignDgIndex_ = index; }
  // The SSD-caching column: "RW" or "R" (the controller's caching mode) for
  // a virtual drive that the SSD cache serves, "-" otherwise.
  int32_t getCacheDetails(uint8_t targetId, std::string* text);
  void addSpan(Span* span);
  const std::vector<uint8_t>& entry() const { return entry_; }

 private:
  common::ByteView properties() const;

  std::vector<uint8_t> entry_;
  std::vector<uint8_t> info_;          // the last information record read
  bool infoHeld_ = false;              // the last read succeeded
  bool propsFromInfo_ = false;         // the properties answer from info_
  ArrayList<Span*>* spans_ = nullptr;  // owns the spans
  uint8_t foreignDgIndex_ = 0;
};

class ArrayDataKfx : public ArrayData {
 public:
  ArrayDataKfx(Controller* controller, std::vector<uint8_t> entry, bool extended);
  int32_t getSize(uint64_t* out) override;
  int32_t getArrayRef(uint16_t* out) override;
  int32_t getMaxLdPerArray(uint8_t* out) override;
  int32_t isArrayMissing(uint8_t* out) override;
  int32_t setSize(uint64_t size) override;
  uint16_t ref() const;
  std::vector<uint16_t> memberIds() const;

 private:
  std::vector<uint8_t> entry_;
  bool extended_;
};

class SpanDataKfx : public SpanData {
 public:
  SpanDataKfx(Controller* controller, uint64_t start, uint64_t blocks)
      : SpanData(controller, nullptr), start_(start), blocks_(blocks) {}
  int32_t getStartBlock(uint64_t* out) override {
    *out = start_;
    return 0;
  }
  int32_t getNumBlocks(uint64_t* out) override {
    *out = blocks_;
    return 0;
  }

 private:
  uint64_t start_, blocks_;
};

class SpareDataKfx : public SpareData {
 public:
  SpareDataKfx(Controller* controller, uint8_t flags)
      : SpareData(controller, nullptr), flags_(flags) {}
  int32_t isEnclAffinity(uint8_t* out) override {
    *out = (flags_ >> 2) & 1;
    return 0;
  }
  int32_t isRevertible(uint8_t* out) override {
    *out = (flags_ >> 1) & 1;
    return 0;
  }

 private:
  uint8_t flags_;
};

class RmDataKfx : public RmData {
 public:
  explicit RmDataKfx(Controller* controller) : RmData(controller) {}
  ~RmDataKfx() override;

  PhysicalDevice* getPd(const EnclSlotId* address) override;
  PhysicalDevice* getPd(uint16_t deviceId) override;
  int32_t getPdCount(uint16_t* out) override;
  int32_t getVd(VdId* id, VirtualDisk** out) override;
  int32_t getVd(VdId* id, VirtualDisk** out, uint8_t known) override;
  int32_t getVdCount(uint8_t* out) override;
  int32_t initialize() override;
  int32_t createAdapter(Adapter** out) override;
  int32_t getPdList(ArrayList<PhysicalDevice*>** out) override;
  int32_t getUncfgPdList(ArrayList<PhysicalDevice*>** out) override;
  int32_t getSystemPdList(ArrayList<PhysicalDevice*>** out) override;
  int32_t getRmCfg(RmCfg** out) override;
  int32_t deleteVd(VirtualDisk* vd, uint8_t a, uint8_t b, uint8_t c) override;
  int32_t getFrnCfgCount(uint8_t* status) override;
  int32_t getFrnRmCfg(RmCfg** out, uint8_t index, uint8_t merged) override;
  int32_t importFrnCfg(uint8_t index) override;
  int32_t clearFrnCfg(uint8_t index) override;
  int32_t SpinUpPds(ArrayList<ArrayList<PhysicalDevice*>*>* spans, uint32_t* spunUp,
                    uint32_t* found) override;
  int32_t sortVdList(ArrayList<VirtualDisk*>* list) override;
  int32_t getControllerStatus() override;

  // The controller's configuration record (two reads: header, then whole),
  // kept until the next initialize.
  int32_t getQvCfgData(std::vector<uint8_t>* out);
  // The same record where it is kept, without a copy: *out stays good until
  // the next initialize or the next read after a change.
  int32_t cfgRecord(const std::vector<uint8_t>** out);
  // Appends the listed drives that the virtual drive's spans use, in span
  // and row order; a target id without a virtual drive adds nothing.
  int32_t getPdListInLd(ArrayList<PhysicalDevice*>* list, uint8_t targetId) override;
  // The same, always read from the controller.
  int32_t readQvCfgData(std::vector<uint8_t>* out);
  // A configuration record (the controller's or a foreign one) as model objects.
  int32_t createRmCfg(std::vector<uint8_t> record, RmCfg** out, bool foreign);
  // SSD caching: whether the SSD cache serves the virtual drive of the target
  // id; the caching mode of the cache drives (0 none, 1 read, 2 read-write).
  int32_t getSSDCachingStatus(uint8_t targetId, uint8_t* cached);
  int32_t getTiervaneState(uint8_t* state);

 private:
  // Reads a configuration record of `opcode` in two passes (the fixed first
  // read gives the size of the whole).
  int32_t readCfgRecord(uint32_t opcode, uint32_t mbox0, std::vector<uint8_t>* out);

  int32_t readDeviceIds(std::vector<uint16_t>* ids);
  int32_t filteredList(ArrayList<PhysicalDevice*>** out, bool (*keep)(uint16_t state));
  void dropDrives();

  std::vector<PhysicalDevice*> drives_;   // owned drive elements
  std::vector<PhysicalDevice*> missing_;  // owned elements of members not listed
  std::vector<uint16_t> deviceIds_;
  bool drivesRead_ = false;
  uint64_t drivesChangeCount_ = 0;     // the controller's change count when they were read
  std::vector<uint8_t> cfgRecord_;     // empty until read
  uint64_t cfgRecordChangeCount_ = 0;  // the controller's change count at that read
  // The controller information record, shared by the controller-data objects
  // this makes.
  std::shared_ptr<SharedCtrlInfo> sharedCtrlInfo_ = std::make_shared<SharedCtrlInfo>();
  // Device ids of drives still to be spun up; a failed spin-up keeps them
  // for the next try.
  std::vector<uint16_t> pendingSpinUp_;
};

// Registers the data creators with the RAID manager (once per process).
void registerKfxDataCreators();

// Gives the virtual drives of a foreign view the drive-group numbers of that
// view: groups in list order, less one for each group led by an EPD volume.
void numberForeignVds(RmCfg* cfg);

}  // namespace tolmar
