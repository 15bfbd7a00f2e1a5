#include "velkor/tavor/storage/operations/discover/DiscoverLogicalDrive.h"

#include "velkor/tavor/command/iterators/DeviceIterators.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"

namespace Operations {

namespace {

class DiscoverLogicalDriveFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    return FilterOFAStatus(false).applyImpl(device);
  }
};

void receiveLogicalDrive(Schema::Array& array, uint16_t number, const std::string& handle) {
  array.receive(Common::shared_ptr<Core::Device>(new Schema::LogicalDrive(number, handle)));
}

// The drives of the array's logical-drive map, each with the handle the
// controller gives for its number (empty when it knows none). Without a
// controller above the array, nothing is handed over.
void receiveLogicalDrivesFromMap(Schema::Array& array) {
  Common::shared_ptr<Core::Device> parent = array.pParent();
  if (!parent) return;
  Common::shared_ptr<Core::Device> found = arrayControllerFinder(parent);
  auto* controller = dynamic_cast<ConcreteSCSIDevice*>(found.get());
  if (controller == nullptr) return;
  LogicalDeviceIterator logicalDevices(*controller);
  const Schema::LogicalDriveMap& map = array.logicalDriveMap();
  for (std::size_t n = 0; n < map.size(); ++n) {
    if (!map.test(n)) continue;
    const auto entry = logicalDevices.findInternal(static_cast<uint16_t>(n));
    receiveLogicalDrive(array, static_cast<uint16_t>(n), entry != logicalDevices.end() ? entry->second : std::string());
  }
}

}  // namespace

Core::OperationReturn DiscoverLogicalDrive::visit(Schema::Array& array) {
  Common::shared_ptr<Core::OperationContext> context = getOperationContext();
  const char* source = "ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID";
  if (context && context->hasContextItem(source) &&
      context->getContextItemValue(source) == array.getValueFor("ATTR_NAME_UNIQUE_ID")) {
    receiveLogicalDrivesFromMap(array);
  } else {
    const Common::list<Schema::Array::LogicalDriveDetails> details = array.logicalDriveDetails();
    for (const Schema::Array::LogicalDriveDetails& d : details) receiveLogicalDrive(array, d.number, d.handle);
  }
  return Core::OperationReturn();
}

Common::shared_ptr<Core::Filter> DiscoverLogicalDrive::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new DiscoverLogicalDriveFilter);
}

}  // namespace Operations
