// The SAS expanders behind an array controller: one Schema::Expander per
// expander of the controller's physical-device list, under the controller
// when its status record gives box index 255, under the enclosure that
// lists it (or, when the enclosure lists none, whose box index it gives).
#pragma once

#include <cstdint>

#include "velkor/tavor/command/bmic/BmicCommand.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/DriveDevices.h"

class ConcreteSCSIDevice;

namespace Operations {

class DiscoverExpander : public Schema::VisitorArrayController,
                         public Schema::VisitorStorageEnclosure,
                         public Core::DeviceOperation {
 public:
  DiscoverExpander() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Schema::ArrayController& controller) override;
  Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  // Refused (an activation running), the parent keeps its expanders.
  void keepChildrenWhenRefused(Core::Device& device) const override;

  // The expanders of `parent`: those among the first `listCount` BMIC
  // indexes of `list` (at most 16), or without a list those whose box index
  // is `boxIndex`. An expander whose status record cannot be read is
  // skipped (kept as it was when found before) and its failure is the
  // result; the others are still read.
  Core::OperationReturn discover(Core::Device& parent, ConcreteBMICDevice& controllerBmic,
                                 ConcreteSCSIDevice& controllerScsi, const uint8_t& boxIndex, uint8_t listCount,
                                 const uint16_t* list);

 protected:
  std::string nameImpl() const override { return "OPERATION_DISCOVER_EXPANDERS"; }
  int eTypeImpl() const override { return DISCOVER; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
