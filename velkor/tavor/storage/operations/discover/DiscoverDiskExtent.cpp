#include "velkor/tavor/storage/operations/discover/DiscoverDiskExtent.h"

#include "velkor/tavor/command/iterators/VolumeIterators.h"
#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/storage/operations/discover/KeepChildren.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/schema/LeafDevices.h"

namespace Operations {

namespace disk_extent_steps {

// A volume below an array controller is refused while the controller
// activates firmware (pending excepted); any other volume is available.
class DiscoverDiskExtentFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    Core::DeviceFinder finder(device);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue("ATTR_VALUE_TYPE_ARRAY_CONTROLLER")));
    Common::shared_ptr<Core::Device> controller = finder.find(Core::DeviceFinder::DIRECTION_UP);
    if (!controller) return Core::FilterReturn();
    return FilterOFAStatus(false).applyImpl(controller);
  }
};

}  // namespace disk_extent_steps

Core::OperationReturn DiscoverDiskExtent::visit(Schema::StorageVolume& volume) {
  StorageExtentIterator extents(volume.handle());
  for (auto it = extents.beginExtent(); it != extents.endExtent(); ++it) {
    Common::shared_ptr<Core::Device> extent(
        new Schema::DiskExtent(it->number, it->offset, it->size, it->mountPoint, it->name, it->windowsDynamicDisk));
    extent->Receive(Core::Attribute("ATTR_NAME_DISK_EXTENT_GUID", Core::AttributeValue(it->guid)));
    extent->Receive(Core::Attribute("ATTR_NAME_DISK_EXTENT_TYPE_GUID", Core::AttributeValue(it->typeGuid)));
    volume.receive(extent);
  }
  return Core::OperationReturn();
}

void DiscoverDiskExtent::keepChildrenWhenRefused(Core::Device& device) const {
  keepChildrenOfType(device, "ATTR_VALUE_TYPE_DISK_EXTENT");
}

Common::shared_ptr<Core::Filter> DiscoverDiskExtent::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new disk_extent_steps::DiscoverDiskExtentFilter);
}

}  // namespace Operations
