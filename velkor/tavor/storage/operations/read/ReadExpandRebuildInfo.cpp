#include "velkor/tavor/storage/operations/read/ReadExpandRebuildInfo.h"

#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/core/Filter.h"
#include "velkor/tavor/storage/operations/read/LogicalDriveProgress.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Operations {

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
using namespace logical_drive_progress;

class ReadExpandRebuildInfoFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    Core::FilterReturn verdict(true);
    const Core::Device* d = device.get();
    const bool admitted = d != nullptr && d->hasAttribute(LD::ATTR_NAME_STATUS) &&
                          d->hasAttribute(LD::ATTR_NAME_BLOCKS_PER_DRIVE) && d->hasAttribute(LD::ATTR_NAME_USEABLE_BLOCKS) &&
                          (d->hasAttribute(LD::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND) ||
                           d->hasAttribute(LD::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD));
    if (!admitted) {
      verdict.setAvailable(false);
      verdict.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                      "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"));
    }
    return verdict;
  }
};

// On the drive, then into the result.
void publishBoth(Core::Device& drive, Core::OperationReturn& result, const char* name, const std::string& value) {
  Core::AttributePublisher::Publish(drive, Core::Attribute(name, value), false);
  Core::AttributePublisher::Publish(result, Core::Attribute(name, value), false);
}

}  // namespace

Common::shared_ptr<Core::Filter> ReadExpandRebuildInfo::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new ReadExpandRebuildInfoFilter);
}

// As in the full read, no figure is shown when the controller gives none or
// the counts disagree.
Core::OperationReturn ReadExpandRebuildInfo::visit(Schema::LogicalDrive& drive) {
  for (const char* n : {LD::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND, LD::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD,
                        LD::ATTR_NAME_EXPAND_PERCENT_COMPLETE, LD::ATTR_NAME_REBUILD_PERCENT_COMPLETE,
                        LD::ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE})
    drive.Clear(n);
  SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> sense(drive.logicalDriveNumber());
  sense.PassThrough(true);
  Core::OperationReturn result;
  if (!DeviceCommandReturn::executeCommand(sense, drive, result)) return result;
  const Bytes status(sense.data(), sense.data() + sense.capacity());
  Core::AttributePublisher::Publish(
      drive, Core::Attribute(LD::ATTR_NAME_STATUS, Schema::LogicalDrive::volumeStatus(status.data(), status.size())), false);
  const std::optional<uint64_t> left = blocksLeft(status);
  const std::string state = drive.getValueFor(LD::ATTR_NAME_STATUS);
  if (state == LD::ATTR_VALUE_STATUS_RECOVERING) {
    const std::optional<double> p = left ? progressOver(drive, LD::ATTR_NAME_BLOCKS_PER_DRIVE, *left) : std::nullopt;
    std::size_t replacements = 0;
    for (bool b : replacementMap(status, drive.maxPhysicalUnits())) replacements += b;
    if (p) {
      const std::optional<double> restored = faultTolerancePercent(
          *p, Conversion::toNumber<unsigned short>(drive.getValueFor(LD::ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE)), replacements);
      if (restored) publishBoth(drive, result, LD::ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE, percentText(*restored));
      publishBoth(drive, result, LD::ATTR_NAME_REBUILD_PERCENT_COMPLETE, percentText(*p));
    }
    if (left) publishBoth(drive, result, LD::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, std::to_string(*left));
  } else if (state == LD::ATTR_VALUE_STATUS_READY_FOR_RECOVERY) {
    publishBoth(drive, result, LD::ATTR_NAME_REBUILD_PERCENT_COMPLETE, percentText(0.0));
  } else if (state == LD::ATTR_VALUE_STATUS_EXPANDING || state == LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING ||
             state == LD::ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION) {
    const std::optional<double> e = left ? progressOver(drive, LD::ATTR_NAME_USEABLE_BLOCKS, *left) : std::nullopt;
    if (e) publishBoth(drive, result, LD::ATTR_NAME_EXPAND_PERCENT_COMPLETE, percentText(*e));
    if (left) publishBoth(drive, result, LD::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND, std::to_string(*left));
  } else if (state == LD::ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION) {
    publishBoth(drive, result, LD::ATTR_NAME_EXPAND_PERCENT_COMPLETE, percentText(0.0));
  }
  return result;
}

}  // namespace Operations
