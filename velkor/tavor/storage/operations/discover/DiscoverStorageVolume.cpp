#include "velkor/tavor/storage/operations/discover/DiscoverStorageVolume.h"

#include <string>

#include "velkor/tavor/command/iterators/VolumeIterators.h"
#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/operations/discover/KeepChildren.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/operations/discover/PublishText.h"
#include "velkor/tavor/storage/schema/VolumeDevices.h"
#include "velkor/tavor/sys/DeviceHandle.h"
#include "velkor/tavor/sys/VolumeDiscovery.h"

namespace Operations {

namespace {

using Information = Interface::SysMod::Discovery::StorageVolumeInformation;

// What this operation says about a volume besides the volume's own identity:
// a volume found again loses what it no longer reports (a node that no
// longer opens leaves no stale geometry behind).
const char* const kVolumeAttributes[] = {"ATTR_NAME_VOLUME_BUS_TYPE", "ATTR_NAME_VOLUME_IN_USE",
                                         "ATTR_NAME_BLOCK_SIZE",      "ATTR_NAME_CYLINDERS",
                                         "ATTR_NAME_HEADS",           "ATTR_NAME_SECTORS",
                                         "ATTR_NAME_USEABLE_BLOCKS",  "ATTR_NAME_USEABLE_BYTES",
                                         "ATTR_NAME_NATIVE_BLOCK_SIZE"};

struct BusType {
  const char* text;
  const char* value;
};
// Exact, case-sensitive texts; any other text is OTHER.
const BusType kBusTypes[] = {{"RAID", "ATTR_VALUE_VOLUME_BUS_TYPE_RAID"},
                             {"SCSI", "ATTR_VALUE_VOLUME_BUS_TYPE_SCSI"},
                             {"SCSIPT", "ATTR_VALUE_VOLUME_BUS_TYPE_SCSI"},
                             {"ATA", "ATTR_VALUE_VOLUME_BUS_TYPE_ATA"},
                             {"NVME", "ATTR_VALUE_VOLUME_BUS_TYPE_NVME"}};

const char* busTypeOf(const std::string& text) {
  for (const BusType& b : kBusTypes)
    if (text == b.text) return b.value;
  return "ATTR_VALUE_VOLUME_BUS_TYPE_OTHER";
}

void notApplicable(Core::FilterReturn& verdict, const char* comment) {
  verdict.setAvailable(false);
  verdict.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                  "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"));
  verdict.Receive(Core::Attribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT", comment));
}

class DiscoverStorageVolumeFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    Core::FilterReturn verdict;
    const std::string type = device->getValueFor("ATTR_NAME_TYPE");
    if (type == "ATTR_VALUE_TYPE_ARRAY_CONTROLLER") {
      verdict = FilterOFAStatus(false).applyImpl(device);
      if (!verdict.isAvailable()) return verdict;
      const char* count = "ATTR_NAME_PHYSICAL_DRIVE_COUNT";
      if (!device->hasAttribute(count) || Common::toWord(device->getValueFor(count)) == 0)
        notApplicable(verdict, "No physical drives means no possible logical drives or storage volumes");
    } else if (type == "ATTR_VALUE_TYPE_HBA") {
      Core::DeviceFinder finder(device);
      finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_NON_VANTLEARRAY_PHYSICAL_DRIVE"));
      if (!finder.find(Core::DeviceFinder::DIRECTION_DOWN))
        notApplicable(verdict, "No physical drives means no possible storage volumes");
    }
    return verdict;
  }
};

void publishGeometry(Core::Device& volume, const Information& info) {
  auto has = [&info](uint16_t bits) { return (info.flags & bits) == bits; };
  if (has(Information::VALID_BLOCK_SIZE)) publishText(volume, "ATTR_NAME_BLOCK_SIZE", std::to_string(info.blockSize));
  if (has(Information::VALID_CYLINDERS)) publishText(volume, "ATTR_NAME_CYLINDERS", std::to_string(info.cylinders));
  if (has(Information::VALID_HEADS)) publishText(volume, "ATTR_NAME_HEADS", std::to_string(info.heads));
  if (has(Information::VALID_SECTORS)) publishText(volume, "ATTR_NAME_SECTORS", std::to_string(info.sectors));
  if (has(Information::VALID_BLOCK_COUNT))
    publishText(volume, "ATTR_NAME_USEABLE_BLOCKS", std::to_string(info.blockCount));
  // The count is in the operating system's 512-byte units, whatever the
  // volume's own block size.
  if (has(Information::VALID_BLOCK_COUNT | Information::VALID_BLOCK_SIZE))
    publishText(volume, "ATTR_NAME_USEABLE_BYTES", std::to_string(info.blockCount * 512));
  if (has(Information::VALID_NATIVE_BLOCK_SIZE))
    publishText(volume, "ATTR_NAME_NATIVE_BLOCK_SIZE", std::to_string(info.nativeBlockSize));
}

}  // namespace

Core::OperationReturn DiscoverStorageVolume::visit(Schema::ArrayController& controller) {
  return discover(controller, controller);
}

Core::OperationReturn DiscoverStorageVolume::visit(Schema::HostBusAdapter& adapter) { return discover(adapter, adapter); }

Core::OperationReturn DiscoverStorageVolume::discover(Core::Device& parent, ConcreteSCSIDevice& scsi) {
  StorageVolumeIterator volumes(scsi.handle());
  for (const std::string& handle : volumes) {
    Core::SysMod::HandleFields fields;
    Core::SysMod::toPropertyTable(handle, fields);
    auto* volume = new Schema::StorageVolume(handle, fields[Core::SysMod::FIELD_IDENTIFIER],
                                             fields[Core::SysMod::FIELD_MODEL], fields[Core::SysMod::FIELD_SERIAL],
                                             fields[Core::SysMod::FIELD_SECONDARY_NAME]);
    Common::shared_ptr<Core::Device> child(volume);
    publishText(*volume, "ATTR_NAME_VOLUME_BUS_TYPE", busTypeOf(fields[Core::SysMod::FIELD_BUS_TYPE]));
    const std::string& inUse = fields[Core::SysMod::FIELD_IN_USE];
    if (inUse == "YES") publishText(*volume, "ATTR_NAME_VOLUME_IN_USE", "ATTR_VALUE_VOLUME_IN_USE_TRUE");
    if (inUse == "NO") publishText(*volume, "ATTR_NAME_VOLUME_IN_USE", "ATTR_VALUE_VOLUME_IN_USE_FALSE");
    Information info{};
    if (Interface::SysMod::Discovery::GetStorageVolumeInformation(handle, info)) publishGeometry(*volume, info);
    for (auto it = parent.beginChild(); it != parent.endChild(); ++it)
      if (**it == *volume)
        for (const char* name : kVolumeAttributes) (*it)->Clear(name);
    parent.receive(child);
  }
  return Core::OperationReturn();
}

Common::shared_ptr<Core::Filter> DiscoverStorageVolume::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new DiscoverStorageVolumeFilter);
}

void DiscoverStorageVolume::keepChildrenWhenRefused(Core::Device& device) const {
  keepChildrenOfType(device, "ATTR_VALUE_TYPE_STORAGE_VOLUME");
}

}  // namespace Operations
