// The RAID manager that answers configuration questions from a snapshot of
// the controller taken by initialize.
#pragma once

#include "tolmar/model/VuruZivager.h"

namespace tolmar {

// Drive-mix rules: may drives of two classes (SAS HDD 0, other HDD 1, SAS SSD
// 2, other SSD 3) share one array. The first initialisation sets them.
class PdMixTable {
 public:
  static PdMixTable* getInstance();
  void initialize(bool hddSsdMix, bool ssdMixInLd, bool mixInLd);
  bool isAllowed(int classA, int classB) const;
  bool isInitialized() const { return initialized_; }

 private:
  bool initialized_ = false;
  bool hddSsdMix_ = false;
  bool ssdMixInLd_ = false;
  bool mixInLd_ = false;
};

class SnapShotVuruZivager : public VuruZivager {
 public:
  SnapShotVuruZivager(RmData* data, Controller* controller) : VuruZivager(data, controller) {}
  ~SnapShotVuruZivager() override;

  PhysicalDevice* getPd(const EnclSlotId* address) override;
  PhysicalDevice* getPd(uint16_t deviceId) override;
  int32_t initialize() override;
  int32_t getRmCfg(RmCfg** out) override;
  int32_t getAdapter(Adapter** out) override;
  int32_t getDiskGroupList(ArrayList<DiskGroup*>** out) override;
  int32_t getVd(VdId* id, VirtualDisk** out) override;
  int32_t deleteVd(VirtualDisk* vd, uint8_t a, uint8_t b, uint8_t c) override;
  int32_t getVdCount(uint8_t* out) override { return getRmData()->getVdCount(out); }
  int32_t getVdList(ArrayList<VirtualDisk*>** out) override;
  int32_t getArrayList(ArrayList<Array*>** out) override;
  int32_t getSpareList(ArrayList<Spare*>** out) override;
  int32_t getPdList(ArrayList<PhysicalDevice*>** out) override;
  int32_t getUncfgPdList(ArrayList<PhysicalDevice*>** out) override;
  int32_t getSystemPdList(ArrayList<PhysicalDevice*>** out) override;
  int32_t getConfigurablePdList(ArrayList<PhysicalDevice*>** out, uint8_t sataOnly) override;
  int32_t getPdCount(uint16_t* out) override { return getRmData()->getPdCount(out); }
  int32_t canReplacePd(PhysicalDevice* member, PhysicalDevice* candidate, uint8_t* flag) override;
  int32_t getFrnCfgCount(uint8_t* status) override;
  int32_t getFrnRmCfg(RmCfg** out, uint8_t index, uint8_t merged) override;
  int32_t importFrnCfg(uint8_t index) override;
  int32_t clearFrnCfg(uint8_t index) override;
  int32_t SpinUpPds(ArrayList<ArrayList<PhysicalDevice*>*>* spans, uint32_t* spunUp,
                    uint32_t* found) override {
    return getRmData()->SpinUpPds(spans, spunUp, found);
  }
  int32_t configAllowed(uint8_t* allowed, uint8_t* piFlag) override;
  int32_t configAllowedOnDg(DiskGroup* group, uint8_t* allowed) override;
  int32_t isPdConfigurable(PhysicalDevice* pd, uint8_t* flag) override {
    return pd->isConfigurable(flag);
  }
  int32_t isPdUsableForArray(PhysicalDevice* pd, Array* array, uint8_t* flag) override;
  int32_t isSpareUsableForArray(Spare* spare, Array* array, uint8_t* flag) override;
  bool isPdMixAllowed(PhysicalDevice* a, PhysicalDevice* b) override;
  bool isPdCompatibleWithList(PhysicalDevice* pd, ArrayList<PhysicalDevice*>* list) override;
  int32_t getLastFwStatus() override;
  int32_t getDgFromPds(ArrayList<ArrayList<PhysicalDevice*>*>* spans, DiskGroup** out,
                       uint8_t unevenSpans) override;
  int32_t sortVdList(ArrayList<VirtualDisk*>* list) override {
    return getRmData()->sortVdList(list);
  }
  int32_t getControllerStatus() override { return getRmData()->getControllerStatus(); }

  // Forgets the foreign-configuration count (after an import or a clear).
  void forgetForeignCount() { foreignCount_ = -1; }

 private:
  // Index 255 (all) needs the controller's newer foreign-configuration interface.
  int32_t allForeignAllowed(uint8_t index);
  void dropSnapshot();
  int32_t usableFor(PhysicalDevice* pd, Array* array, uint8_t* flag);

  Adapter* adapter_ = nullptr;                    // owned
  ArrayList<PhysicalDevice*>* allPds_ = nullptr;  // container owned
  RmCfg* cfg_ = nullptr;                          // owned
  ArrayList<PhysicalDevice*>* uncfgPds_ = nullptr;
  ArrayList<PhysicalDevice*>* systemPds_ = nullptr;
  int32_t foreignCount_ = -1;
};

// The last-status word without any test, cleared by the reading.
int32_t readLastFwStatus();

}  // namespace tolmar
