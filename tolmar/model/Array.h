// Arrays (sets of drives carrying virtual drives side by side), their extent
// maps, and disk groups (the arrays under the spans of virtual drives).
#pragma once

#include <cstdint>
#include <string>

#include "tolmar/infra/ArrayList.h"
#include "tolmar/model/Elements.h"
#include "tolmar/model/RaidElement.h"

namespace tolmar {

class DiskGroup;

// Status of getFreeSpaceList for an array without free extent.
inline constexpr int32_t kNoFreeExtent = 13;

class ArrayData : public RaidElementData {
 public:
  using RaidElementData::RaidElementData;
  virtual int32_t getSize(uint64_t* out) = 0;
  virtual int32_t getArrayRef(uint16_t* out) = 0;
  virtual int32_t getMaxLdPerArray(uint8_t* out) = 0;
  virtual int32_t isArrayMissing(uint8_t* out) = 0;
  virtual int32_t setSize(uint64_t size) = 0;
};

class Array : public RaidElement {
 public:
  Array(ArrayData* data, Controller* controller);
  ~Array() override;

  virtual bool isHomogeneous() = 0;
  virtual int32_t isRedundant(uint8_t* out) = 0;

  int32_t setDiskGroup(DiskGroup* group) {
    group_ = group;
    return 0;
  }
  int32_t addVd(VirtualDisk* vd);
  int32_t addPd(PhysicalDevice* pd);
  int32_t addSpare(Spare* spare);

  int32_t isArrayMissing(uint8_t* out) { return data_->isArrayMissing(out); }
  int32_t getPdList(ArrayList<PhysicalDevice*>** out);
  int32_t getSize(uint64_t* out);
  int32_t getArrayRef(uint16_t* out);
  int32_t getMaxLdPerArray(uint8_t* out);
  int32_t getVdList(ArrayList<VirtualDisk*>** out) const;
  int32_t getSpareList(ArrayList<Spare*>** out) const {
    *out = spares_;
    return 0;
  }
  int32_t getDiskGroup(DiskGroup** out) const;
  // Extent map from block 0 to the array size; the caller owns list and records.
  int32_t getSpaceInfoList(ArrayList<ArraySpaceInfo*>** out);
  // The free extents only; 13 when there is none.
  int32_t getFreeSpaceList(ArrayList<ArraySpaceInfo*>** out);
  int32_t getMinPdSize(uint64_t* out);
  int32_t setSizeToMinPd();
  int32_t hasForeignCfg(uint8_t* out);
  int32_t areAllVdsOptimal(uint8_t* out);
  // Orders virtual drives by the start block of their first span.
  static int vdStartBlockSortFunc(const void* a, const void* b);

 protected:
  ArrayData* data_;

 private:
  ArrayList<PhysicalDevice*>* pds_ = nullptr;
  ArrayList<VirtualDisk*>* vds_ = nullptr;
  DiskGroup* group_ = nullptr;
  ArrayList<Spare*>* spares_ = nullptr;
};

class ArrayHmg : public Array {
 public:
  static Array* create(RaidElementData* data, Controller* controller);
  using Array::Array;
  bool isHomogeneous() override { return true; }
  int32_t isRedundant(uint8_t* out) override;
  // Data capacity of one extent: what its virtual drive's level keeps of it.
  int32_t getExtentCapacity(const ArraySpaceInfo* extent, uint64_t* out);
};

class DgData : public RaidElementData {
 public:
  using RaidElementData::RaidElementData;
};

class DiskGroup : public RaidElement {
 public:
  static DiskGroup* create(RaidElementData* data, Controller* controller);
  DiskGroup(RaidElementData* data, Controller* controller) : RaidElement(data, controller) {}
  ~DiskGroup() override;

  int32_t addArray(Array* array);
  int32_t getArrayList(ArrayList<Array*>** out) const;
  uint16_t getArrayCount() const { return arrays_ != nullptr ? arrays_->getCount() : 0; }
  bool isArrayMissing(uint8_t index) const;
  std::string getSpanCountText() const;
  // Smallest size of the present arrays; 0 when none is present.
  uint64_t getMinArraySize() const;
  uint64_t getArrayCapacity(uint8_t index) const;
  uint64_t getSpannedCapacity() const;
  uint64_t getArrayFreeSpace(uint8_t index) const;
  uint64_t getTotalFreeSpace() const;
  int32_t isOptimal(uint8_t* out) const;
  int32_t hasForeignCfg(uint8_t* out) const;
  // Appends the group's topology rows (group, arrays with their drives, the
  // spares of the first array) to rows.
  void getTopology(json::Array& rows, uint8_t groupIndex, uint8_t cacheOnly, uint8_t unused,
                   uint8_t foreign) const;
  static std::string getTopologyLegend();
  static std::string getPolicyText(uint8_t policy);

 private:
  ArrayList<Array*>* arrays_ = nullptr;
};

}  // namespace tolmar
