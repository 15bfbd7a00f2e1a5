#include "velkor/tavor/storage/operations/discover/DiscoverRemoteVolumes.h"

#include "velkor/tavor/storage/operations/discover/KeepChildren.h"

#include <string>

#include "velkor/tavor/command/iterators/DeviceIterators.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/operations/discover/PublishText.h"
#include "velkor/tavor/storage/schema/VolumeDevices.h"

namespace Operations {

namespace {

class DiscoverRemoteVolumeFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    return FilterOFAStatus(false).applyImpl(device);
  }
};

}  // namespace

Core::OperationReturn DiscoverRemoteVolumes::visit(Schema::ArrayController& controller) {
  Core::OperationReturn result;
  LogicalDeviceIterator devices(static_cast<ConcreteSCSIDevice&>(controller));
  for (const std::string& handle : devices.handles()) {
    Core::SysMod::HandleFields fields;
    Core::SysMod::toPropertyTable(handle, fields);
    auto* volume = new Schema::RemoteVolume;
    Common::shared_ptr<Core::Device> child(volume);
    publishText(*volume, "ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", fields[Core::SysMod::FIELD_IDENTIFIER]);
    publishText(*volume, "ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX",
            std::to_string(static_cast<uint16_t>(Core::SysMod::getDeviceBusIndex(handle))));
    publishText(*volume, "ATTR_NAME_VOLUME_NUMBER", fields[Core::SysMod::FIELD_DEVICE_INDEX]);
    controller.receive(child);
  }
  return result;
}

Common::shared_ptr<Core::Filter> DiscoverRemoteVolumes::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new DiscoverRemoteVolumeFilter);
}

void DiscoverRemoteVolumes::keepChildrenWhenRefused(Core::Device& device) const { keepChildrenOfType(device, "ATTR_VALUE_TYPE_REMOTE_VOLUME"); }

}  // namespace Operations
