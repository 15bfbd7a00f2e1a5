// The per-controller entry of the RAID manager model, the configuration-data
// interface it reads through, and the configuration record.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "tolmar/infra/ArrayList.h"
#include "tolmar/model/Adapter.h"
#include "tolmar/model/Array.h"
#include "tolmar/model/Elements.h"
#include "tolmar/model/RaidElement.h"

namespace tolmar {

class DrivePlaces;

// One controller's (or one foreign) configuration as model objects. Owns its
// disk groups, arrays, virtual drives and the spare list container.
class RmCfg {
 public:
  RmCfg() = default;
  virtual ~RmCfg();
  RmCfg(const RmCfg&) = delete;
  RmCfg& operator=(const RmCfg&) = delete;

  uint64_t getTag() const { return tag_; }
  void setTag(uint64_t tag) { tag_ = tag; }
  ArrayList<DiskGroup*>* getDiskGroupList() const { return diskGroups_; }
  ArrayList<Array*>* getArrayList() const { return arrays_; }
  ArrayList<VirtualDisk*>* getVdList() const { return vds_; }
  ArrayList<Spare*>* getSpareList() const { return spares_; }
  void setDiskGroupList(ArrayList<DiskGroup*>* l) { diskGroups_ = l; }
  void setArrayList(ArrayList<Array*>* l) { arrays_ = l; }
  void setVdList(ArrayList<VirtualDisk*>* l) { vds_ = l; }
  void setSpareList(ArrayList<Spare*>* l) { spares_ = l; }
  int32_t addVd(VirtualDisk* vd);
  int32_t addArray(Array* array);
  int32_t addDiskGroup(DiskGroup* group);
  // The list keeps the virtual drive until the record is rebuilt.
  int32_t removeVd(VirtualDisk*, uint8_t, uint8_t, uint8_t) { return 0; }
  void setCfgData(std::vector<uint8_t> data) { cfgData_ = std::move(data); }
  void setForeign(uint8_t foreign) { foreign_ = foreign; }
  // Spares are freed with the record (global and dedicated alike).
  void adoptSpare(Spare* spare) { ownedSpares_.push_back(spare); }
  uint8_t isForeign() const { return foreign_; }
  const std::vector<uint8_t>& getCfgData() const { return cfgData_; }
  // The drive places of this configuration, once they were built.
  const DrivePlaces* getDrivePlaces() const { return drivePlaces_.get(); }
  void setDrivePlaces(std::shared_ptr<const DrivePlaces> places) {
    drivePlaces_ = std::move(places);
  }

 private:
  uint64_t tag_ = 0;
  ArrayList<DiskGroup*>* diskGroups_ = nullptr;
  ArrayList<Array*>* arrays_ = nullptr;
  ArrayList<VirtualDisk*>* vds_ = nullptr;
  ArrayList<Spare*>* spares_ = nullptr;
  std::vector<uint8_t> cfgData_;
  uint8_t foreign_ = 0;
  std::vector<Spare*> ownedSpares_;
  std::shared_ptr<const DrivePlaces> drivePlaces_;
};

// The configuration data of one controller.
class RmData {
 public:
  explicit RmData(Controller* controller) : controller_(controller) {}
  virtual ~RmData() = default;
  RmData(const RmData&) = delete;
  RmData& operator=(const RmData&) = delete;
  Controller* getController() const { return controller_; }

  virtual PhysicalDevice* getPd(const EnclSlotId* address) = 0;
  virtual PhysicalDevice* getPd(uint16_t deviceId) = 0;
  virtual int32_t getPdCount(uint16_t* out) = 0;
  virtual int32_t getVd(VdId* id, VirtualDisk** out) = 0;
  // With known = 1 only completes the id's target id.
  virtual int32_t getVd(VdId* id, VirtualDisk** out, uint8_t known) = 0;
  virtual int32_t getVdCount(uint8_t* out) = 0;
  // Drops the cached firmware data and rebuilds the drive list.
  virtual int32_t initialize() = 0;
  virtual int32_t createAdapter(Adapter** out) = 0;
  virtual int32_t getPdList(ArrayList<PhysicalDevice*>** out) = 0;
  virtual int32_t getUncfgPdList(ArrayList<PhysicalDevice*>** out) = 0;
  virtual int32_t getSystemPdList(ArrayList<PhysicalDevice*>** out) = 0;
  virtual int32_t getRmCfg(RmCfg** out) = 0;
  virtual int32_t deleteVd(VirtualDisk* vd, uint8_t a, uint8_t b, uint8_t c) = 0;
  // Writes the command status, returns the number of foreign configurations or -1.
  virtual int32_t getFrnCfgCount(uint8_t* status) = 0;
  // One foreign configuration (index 255: all of them) as a new record the
  // caller owns; `merged` asks for the view the controller would import.
  virtual int32_t getFrnRmCfg(RmCfg** out, uint8_t index, uint8_t merged) = 0;
  // 0, -2 when imported but not made visible to the operating system, or a status.
  virtual int32_t importFrnCfg(uint8_t index) = 0;
  virtual int32_t clearFrnCfg(uint8_t index) = 0;
  // Spins up the powered-down drives of the span lists when the controller
  // wants that before a configuration change. `spunUp` gets the controller's
  // count, `found` the number of drives found powered down.
  virtual int32_t SpinUpPds(ArrayList<ArrayList<PhysicalDevice*>*>* spans, uint32_t* spunUp,
                            uint32_t* found) = 0;
  virtual int32_t configAllowed(uint8_t* allowed) {
    *allowed = 1;
    return 0;
  }
  virtual int32_t configAllowedOnDg(DiskGroup*, uint8_t* allowed) {
    *allowed = 1;
    return 0;
  }
  virtual int32_t sortVdList(ArrayList<VirtualDisk*>* list) = 0;
  virtual int32_t getControllerStatus() = 0;
  // Appends the drives of the virtual drive with the target id to `list`.
  virtual int32_t getPdListInLd(ArrayList<PhysicalDevice*>* list, uint8_t targetId) {
    (void)list;
    (void)targetId;
    return -1;
  }

 private:
  Controller* controller_;
};

// Makes the RmData of a controller through the registered creators.
class RmDataFactory {
 public:
  using Creator = std::function<RmData*(Controller*)>;
  static RmDataFactory* getInstance();
  void registerCreator(Creator creator);
  RmData* create(Controller* controller) const;
  size_t getCreatorCount() const { return creators_.size(); }

 private:
  std::vector<Creator> creators_;
};

// The data side registers its element and RmData creators through this hook,
// run once by the first VuruZivager::getInstance.
using ModelCreatorRegistration = void (*)();
void setModelCreatorRegistration(ModelCreatorRegistration registration);

class VuruZivager {
 public:
  // The manager of the controller, made on first request (at most 32).
  static VuruZivager* getInstance(Controller* controller);
  static void releaseInstances();
  static uint8_t getInstanceCount();

  VuruZivager(RmData* data, Controller* controller) : controller_(controller), rmData_(data) {}
  virtual ~VuruZivager();
  VuruZivager(const VuruZivager&) = delete;
  VuruZivager& operator=(const VuruZivager&) = delete;
  Controller* getController() const { return controller_; }
  RmData* getRmData() const { return rmData_; }

  virtual PhysicalDevice* getPd(const EnclSlotId* address) = 0;
  virtual PhysicalDevice* getPd(uint16_t deviceId) = 0;
  virtual int32_t initialize() = 0;
  virtual int32_t getRmCfg(RmCfg** out) = 0;
  virtual int32_t getAdapter(Adapter** out) = 0;
  virtual int32_t getDiskGroupList(ArrayList<DiskGroup*>** out) = 0;
  virtual int32_t getVd(VdId* id, VirtualDisk** out) = 0;
  virtual int32_t deleteVd(VirtualDisk* vd, uint8_t a, uint8_t b, uint8_t c) = 0;
  virtual int32_t getVdCount(uint8_t* out) = 0;
  virtual int32_t getVdList(ArrayList<VirtualDisk*>** out) = 0;
  virtual int32_t getArrayList(ArrayList<Array*>** out) = 0;
  virtual int32_t getSpareList(ArrayList<Spare*>** out) = 0;
  virtual int32_t getPdList(ArrayList<PhysicalDevice*>** out) = 0;
  virtual int32_t getUncfgPdList(ArrayList<PhysicalDevice*>** out) = 0;
  virtual int32_t getSystemPdList(ArrayList<PhysicalDevice*>** out) = 0;
  virtual int32_t getConfigurablePdList(ArrayList<PhysicalDevice*>** out, uint8_t sataOnly) = 0;
  virtual int32_t getPdCount(uint16_t* out) = 0;
  virtual int32_t canReplacePd(PhysicalDevice* member, PhysicalDevice* candidate,
                               uint8_t* flag) = 0;
  virtual int32_t getFrnCfgCount(uint8_t* status) = 0;
  virtual int32_t getFrnRmCfg(RmCfg** out, uint8_t index, uint8_t merged) = 0;
  virtual int32_t importFrnCfg(uint8_t index) = 0;
  virtual int32_t clearFrnCfg(uint8_t index) = 0;
  virtual int32_t SpinUpPds(ArrayList<ArrayList<PhysicalDevice*>*>* spans, uint32_t* spunUp,
                            uint32_t* found) = 0;
  virtual int32_t configAllowed(uint8_t* allowed, uint8_t* piFlag) = 0;
  virtual int32_t configAllowedOnDg(DiskGroup* group, uint8_t* allowed) = 0;
  virtual int32_t isPdConfigurable(PhysicalDevice* pd, uint8_t* flag) = 0;
  virtual int32_t isPdUsableForArray(PhysicalDevice* pd, Array* array, uint8_t* flag) = 0;
  virtual int32_t isSpareUsableForArray(Spare* spare, Array* array, uint8_t* flag) = 0;
  virtual bool isPdMixAllowed(PhysicalDevice* a, PhysicalDevice* b) = 0;
  virtual bool isPdCompatibleWithList(PhysicalDevice* pd, ArrayList<PhysicalDevice*>* list) = 0;
  virtual int32_t getLastFwStatus() = 0;
  // The existing disk group that the user's drive lists (one per span) name,
  // or none (null) for a new group; 0 or the refusal code.
  virtual int32_t getDgFromPds(ArrayList<ArrayList<PhysicalDevice*>*>* spans, DiskGroup** out,
                               uint8_t unevenSpans) = 0;
  virtual int32_t sortVdList(ArrayList<VirtualDisk*>* list) = 0;
  virtual int32_t getControllerStatus() = 0;
  // Appends the drives of the virtual drive with the target id to `list`.
  virtual int32_t getPdListInLd(ArrayList<PhysicalDevice*>* list, uint8_t targetId) {
    return rmData_->getPdListInLd(list, targetId);
  }

 private:
  Controller* controller_;
  RmData* rmData_;  // owned
};

}  // namespace tolmar
