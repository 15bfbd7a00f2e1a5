// The arrays of one array controller. The firmware reports logical drives,
// not arrays: the logical drives whose data drives overlap (directly or
// through others) form one array; arrays that exist in the tree without a
// logical drive are kept while their drives stay free. Arrays are numbered
// from 0: first those with logical drives, by their lowest logical-drive
// number, then the others in tree order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "velkor/tavor/command/bmic/BmicCommand.h"
#include "velkor/tavor/common/List.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/Array.h"
#include "velkor/tavor/storage/schema/ArrayController.h"

class ConcreteSCSIDevice;

namespace Operations {

// The working record of one array while the controller is read.
struct _ArrayInfo {
  Schema::LogicalDriveMap logicalDriveMap;
  Schema::PhysicalDriveMap dataDriveList;
  Schema::PhysicalDriveMap transientDataDriveList;
  Schema::PhysicalDriveMap spareDriveList;
  Schema::PhysicalDriveMap activeSpareList;
  Schema::PhysicalDriveMap failedDriveList;
  Common::list<Schema::Array::LogicalDriveDetails> logicalDriveDetails;
  Schema::Array::ArraySpareType spareType = Schema::Array::SPARE_DEDICATED;
  uint8_t acceleratedIOMode = 0;
};

class DiscoverArray : public Schema::VisitorArrayController, public Core::DeviceOperation {
 public:
  DiscoverArray() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Schema::ArrayController& controller) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  // The work, on the controller through its BMIC and SCSI faces. A failed
  // command hands the controller its earlier arrays again, unchanged.
  Core::OperationReturn visit(Core::Device& controller, ConcreteBMICDevice& bmic, ConcreteSCSIDevice& scsi);
  // Refused (controller not OK, activation running, HBA mode scheduled),
  // the controller keeps the arrays it had; running as a host bus adapter
  // it has none.
  void keepChildrenWhenRefused(Core::Device& device) const override;

  // Puts a record into the list: into the first record that shares a data
  // drive with it (all maps OR-ed; roaming when either is; accelerated only
  // when both are), else a copy at the end. With findOnly, an overlapping
  // record is returned unchanged and the new one dropped. Returns the index
  // of the record that stands for the given one.
  static std::size_t AddArrayInfoToList(const _ArrayInfo& info, std::vector<_ArrayInfo>& list, const bool& findOnly);
  // Joins records that share a data drive, until none do: a logical drive
  // that bridges two records makes them one array. `recordOf` (logical-drive
  // number to record index) follows the records.
  static void JoinOverlappingRecords(std::vector<_ArrayInfo>& list, std::map<uint16_t, std::size_t>& recordOf);

 protected:
  std::string nameImpl() const override { return "OPERATION_DISCOVER_ARRAYS"; }
  int eTypeImpl() const override { return DISCOVER; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
