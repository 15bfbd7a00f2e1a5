// A logical drive's surface-analysis and parity-initialization attributes
// from the controller's surface status, its spare-status flags, and the
// other half of a split-mirror pair.
#include <optional>
#include <string>

#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ReadLogicalDriveInfo.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/GlobalCapabilityMask.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Operations {

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
using namespace controller_info;

constexpr std::size_t kFixedLength = 1430, kEntries = 1426;

// Entry n of a per-drive array: the extended array at the offset its pointer
// field holds when the fixed length passes that field, else the fixed
// array; absent when n is past the array's entries or its bytes lie outside
// the buffer.
std::optional<uint64_t> entry(const ReadLogicalDriveInfo::Bytes& s, std::size_t fixedAt, std::size_t fixedCount,
                              std::size_t pointerAt, std::size_t width, std::size_t extendedCount, uint16_t n) {
  const common::ByteView view(s);
  std::size_t at = fixedAt, count = fixedCount;
  if (u32At(s, kFixedLength) > pointerAt) {
    at = u32At(s, pointerAt);
    count = extendedCount;
  }
  if (n >= count) return std::nullopt;
  return view.uintLe(at + width * n, width);
}

}  // namespace

Common::shared_ptr<Core::Device> mirrorPeerLogicalDriveFinder(Common::shared_ptr<Core::Device> device) {
  if (device.get() == nullptr || !device->hasAttribute(LD::ATTR_NAME_SIGNATURE) ||
      !device->hasAttribute(LD::ATTR_NAME_SIGNATURE_OTHER))
    return Common::shared_ptr<Core::Device>();
  const std::string other = device->getValueFor(LD::ATTR_NAME_SIGNATURE_OTHER);
  Common::shared_ptr<Core::Device> system = storageSystemFinder(device->pParent());
  if (system.get() == nullptr) return Common::shared_ptr<Core::Device>();
  Core::DeviceFinder finder(system);
  finder.AddAttribute(Core::Attribute(Interface::TAVORMod::Device::ATTR_NAME_TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
  finder.AddAttribute(Core::Attribute(LD::ATTR_NAME_SIGNATURE, other));
  return finder.find(Core::DeviceFinder::DIRECTION_DOWN);
}

// Without the extended status array (fixed length up to 1394) the
// controller reports no status word: no error or parity-initialization
// state is published then.
void ReadLogicalDriveInfo::publishSurfaceInfo(Schema::LogicalDrive& drive, const Bytes& s, unsigned short) {
  for (const char* n : {LD::ATTR_NAME_PARITY_INITIALIZATION_STATUS, LD::ATTR_NAME_SURFACE_ANALYSIS_PASS_TIME,
                        LD::ATTR_NAME_SURFACE_ANALYSIS_PASS_COUNT, LD::ATTR_NAME_SURFACE_ANALYSIS_BLOCKS_REASSIGNED,
                        LD::ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR, LD::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE})
    drive.Clear(n);
  const uint16_t n = drive.logicalDriveNumber();
  if (drive.getValueFor(LD::ATTR_NAME_RAID) == LD::ATTR_VALUE_RAID_0 ||
      drive.getValueFor(LD::ATTR_NAME_STATUS) == LD::ATTR_VALUE_STATUS_FAILED)
    return;
  const uint16_t entries = u16At(s, kEntries);
  const std::optional<uint64_t> word =
      u32At(s, kFixedLength) > 1394 ? entry(s, 0, 0, 1394, 2, entries, n) : std::nullopt;
  if (word) {
    const bool previous = *word & 0x10, current = *word & 0x20;
    publish(drive, LD::ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR,
            previous && current ? LD::ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_BOTH_PASSES
            : current           ? LD::ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_CURRENT_PASS
            : previous          ? LD::ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_PREVIOUS_PASS
                                : LD::ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_NONE);
    if (*word & 0x08) {
      const char* status = (*word & 0x02)           ? LD::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_FAILED
                           : (*word & 0x01)         ? LD::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_COMPLETED
                           : (*word & 0x280)        ? LD::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS
                                                    : LD::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_NOT_STARTED;
      if (status == LD::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS && !(*word & 0x80)) {
        std::optional<uint64_t> percent;
        if (u32At(s, kFixedLength) > 1442)
          percent = entry(s, 0, 0, 1442, 1, drive.maxLogicalUnits(), n);
        else if (u16At(s, 1390) == n)
          percent = u8At(s, 1392);
        if (percent) publish(drive, LD::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE, u8Value(static_cast<uint8_t>(*percent)));
      }
      publish(drive, LD::ATTR_NAME_PARITY_INITIALIZATION_STATUS, status);
    }
  }
  const std::pair<const char*, std::pair<std::size_t, std::size_t>> arrays[] = {
      {LD::ATTR_NAME_SURFACE_ANALYSIS_PASS_TIME, {270, 1398}},
      {LD::ATTR_NAME_SURFACE_ANALYSIS_PASS_COUNT, {398, 1402}},
      {LD::ATTR_NAME_SURFACE_ANALYSIS_BLOCKS_REASSIGNED, {590, 1410}},
  };
  for (const auto& [name, at] : arrays) {
    const std::optional<uint64_t> value = entry(s, at.first, 32, at.second, 4, entries, n);
    if (value) publish(drive, name, u32Value(static_cast<uint32_t>(*value)));
  }
}

void ReadLogicalDriveInfo::publishSpareInfo(Schema::LogicalDrive& drive, const Bytes& status) {
  Common::shared_ptr<Core::Device> controller = storageSystemFinder(drive.pParent());
  const uint8_t spare = u8At(status, 498);
  if (Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableExperimental) {
    const char* const names[] = {LD::ATTR_NAME_VOLUME_SPARE_STATUS_DESIGNATED,     LD::ATTR_NAME_VOLUME_SPARE_STATUS_REBUILDING,
                                 LD::ATTR_NAME_VOLUME_SPARE_STATUS_SPARE_REBUILT,  LD::ATTR_NAME_VOLUME_SPARE_STATUS_ONLINE_SPARE_FAILED,
                                 LD::ATTR_NAME_VOLUME_SPARE_STATUS_ACTIVATED,      LD::ATTR_NAME_VOLUME_SPARE_STATUS_AVAILABLE_FOR_ACTIVATION};
    for (unsigned bit = 0; bit < 6; ++bit) publish(drive, names[bit], flagValue(names[bit], (spare >> bit) & 1u));
  }
  if (controller.get() != nullptr &&
      controller->getValueFor(AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD) == AC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED) {
    publish(drive, LD::ATTR_NAME_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_ACTIVE,
            flagValue(LD::ATTR_NAME_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_ACTIVE, spare & 0x40));
    publish(drive, LD::ATTR_NAME_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_COMPLETE,
            flagValue(LD::ATTR_NAME_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_COMPLETE, spare & 0x80));
  }
}

}  // namespace Operations
