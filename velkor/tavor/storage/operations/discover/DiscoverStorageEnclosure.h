// The drive enclosures behind a controller: one Schema::StorageEnclosure
// per box that SENSE BUS PARAMETERS finds present among box indexes 0-15,
// with its place, fan, power-supply, temperature and overall status, its
// port and paths; boxes of one identity merge into one enclosure.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/common/List.h"
#include "velkor/tavor/common/Map.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/DriveDevices.h"

namespace Operations {

class DiscoverStorageEnclosure : public Schema::VisitorArrayController,
                                 public Schema::VisitorHostBusAdapter,
                                 public Core::DeviceOperation {
 public:
  DiscoverStorageEnclosure() : Core::DeviceOperation(7) {}
  Core::OperationReturn visit(Schema::ArrayController& controller) override;
  Core::OperationReturn visit(Schema::HostBusAdapter& adapter) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }
  // Refused, the operation keeps the children it reported before.
  void keepChildrenWhenRefused(Core::Device& device) const override;

  // The identity key of a box: its trimmed serial text (the controller's
  // unique id when blank), its box index and the index's high byte, each
  // after a "|" so that no two boxes' keys run together.
  static std::string identityKey(const std::string& serial, const std::string& controllerId, uint8_t boxIndex,
                                 uint8_t boxIndexHigh);

 protected:
  std::string nameImpl() const override { return "OPERATION_DISCOVER_STORAGE_ENCLOSURES"; }
  int eTypeImpl() const override { return DISCOVER; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;

 private:
  // Probes one box; true when it is present (a new enclosure or merged).
  static bool discover(Core::Device& controller, BMICDevice& bmic, const uint8_t& boxIndex,
                       const uint8_t& boxIndexHigh, Common::list<std::string>& seenKeys,
                       Common::list<Common::shared_ptr<Core::Device>>& unmatchedEnclosures,
                       Common::shared_ptr<Core::Device> controllerPtr);

  using KeyLists = Common::map<std::string, Common::list<std::string>>;
  // One expander behind a host bus adapter: an enclosure from its SEP, then
  // the expanders behind it one level deeper. `path` holds the expanders
  // above it, so that a loop in the reported topology ends.
  static void ProcessCSMIEnclosure(Schema::HostBusAdapter& adapter, const std::string& expanderKey,
                                   KeyLists& childrenByKey, KeyLists& expandersByParentKey, unsigned long depth,
                                   Common::list<std::string>& path);
};

}  // namespace Operations
