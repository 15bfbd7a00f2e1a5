#include "velkor/tavor/storage/operations/associate/AssociationPhysicalDrivePhysicalDrive.h"

#include <vector>

#include "common/ByteView.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"

namespace Operations {

namespace active_spare_steps {

Core::FilterReturn activeSpareRefusal(const char* reason, const char* comment) {
  Core::FilterReturn verdict;
  verdict.setAvailable(false);
  verdict.Receive(
      Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON, reason));
  if (comment != nullptr) verdict.Receive(Core::Attribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT", comment));
  return verdict;
}

class AssociationPhysicalDrivePhysicalDriveFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    Common::shared_ptr<Core::Device> system = storageSystemFinder(device);
    if (!system || !system->hasAttribute("ATTR_NAME_LOGICAL_DRIVE_COUNT") ||
        Conversion::toNumber<uint32_t>(system->getValueFor("ATTR_NAME_LOGICAL_DRIVE_COUNT")) == 0)
      return activeSpareRefusal("ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED", nullptr);
    if (device->getValueFor("ATTR_NAME_TYPE") != "ATTR_VALUE_TYPE_PHYSICAL_DRIVE")
      return activeSpareRefusal("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE",
                                "Device is not a physical drive - ATTR_NAME_TYPE == ATTR_VALUE_TYPE_PHYSICAL_DRIVE");
    if (!device->hasAttribute("ATTR_NAME_DRIVE_TYPE") ||
        device->getValueFor("ATTR_NAME_DRIVE_TYPE") != "ATTR_VALUE_DRIVE_TYPE_SPARE")
      return activeSpareRefusal("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE",
                                "Device is not a spare drive - ATTR_NAME_DRIVE_TYPE != ATTR_VALUE_DRIVE_TYPE_SPARE");
    return Core::FilterReturn();
  }
};

}  // namespace active_spare_steps

Core::OperationReturn AssociationPhysicalDrivePhysicalDrive::visit(Core::Device& device) {
  Common::shared_ptr<Core::Device> source = device.getDevicePtr();
  ActiveSparePredicate standsIn;
  Predicates predicates;
  predicates.push_back(&standsIn);
  buildAssociations(source, predicates, storageSystemFinder(source));
  return Core::OperationReturn();
}

Common::shared_ptr<Core::Filter> AssociationPhysicalDrivePhysicalDrive::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new active_spare_steps::AssociationPhysicalDrivePhysicalDriveFilter);
}

}  // namespace Operations

std::map<uint16_t, uint16_t> GetActiveSpareForList(Common::shared_ptr<Core::Device> logicalDrive) {
  std::map<uint16_t, uint16_t> spares;
  auto* ld = dynamic_cast<Schema::LogicalDrive*>(logicalDrive.get());
  if (ld == nullptr) return spares;
  SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> status(ld->logicalDriveNumber());
  Core::OperationReturn result;
  if (!DeviceCommandReturn::executeCommand(status, *ld, result)) return spares;
  const common::ByteView reply(status.data(), status.capacity());
  const uint16_t units = ld->maxPhysicalUnits();
  const bool extended = units > 128;
  const std::size_t mapLength = extended ? (static_cast<std::size_t>(units) + 7) / 8 : 16;
  const std::size_t mapAt = extended ? reply.u16le(1008).value_or(0xFFFF) : 827;
  const std::size_t tableAt = extended ? reply.u16le(1012).value_or(0xFFFF) : 843;
  const std::size_t entryWidth = extended ? 2 : 1;
  const std::size_t entries = extended ? units : 128;
  // Offsets come from the firmware: a map or table that would reach past the
  // reply gives no active spare at all.
  if (mapAt + mapLength > status.capacity() || tableAt + entries * entryWidth > status.capacity()) {
    Common::DebugLogger::Log(8, "Active-spare map or table of logical drive %u lies outside the %zu-byte reply.",
                             static_cast<unsigned>(ld->logicalDriveNumber()), static_cast<std::size_t>(status.capacity()));
    return spares;
  }
  for (std::size_t f = 0; f < mapLength * 8 && f < entries; ++f) {
    if ((status.data()[mapAt + f / 8] >> (f % 8) & 1) == 0) continue;
    spares[static_cast<uint16_t>(f)] = extended ? reply.u16le(tableAt + 2 * f).value_or(0) : status.data()[tableAt + f];
  }
  return spares;
}

bool ActiveSparePredicate::operator()(Common::shared_ptr<Core::Device> source,
                                      Common::shared_ptr<Core::Device> candidate) const {
  if (source.get() == candidate.get()) return false;
  if (source->getValueFor("ATTR_NAME_DRIVE_TYPE") != "ATTR_VALUE_DRIVE_TYPE_SPARE" ||
      candidate->getValueFor("ATTR_NAME_DRIVE_TYPE") != "ATTR_VALUE_DRIVE_TYPE_DATA")
    return false;
  const Common::list<Common::shared_ptr<Core::Device>> logicalDrives = logicalDriveFinder(storageSystemFinder(source));
  if (!source->hasAttribute("ATTR_NAME_DEVICE_NUMBER") || !candidate->hasAttribute("ATTR_NAME_DEVICE_NUMBER"))
    return false;
  // Whole 16-bit drive numbers: cut to 8 bits, a spare would be matched to
  // another drive on controllers of more than 256 drives.
  const uint16_t spare = static_cast<uint16_t>(Conversion::toNumber<unsigned>(source->getValueFor("ATTR_NAME_DEVICE_NUMBER")));
  const uint16_t data = static_cast<uint16_t>(Conversion::toNumber<unsigned>(candidate->getValueFor("ATTR_NAME_DEVICE_NUMBER")));
  for (const auto& ld : logicalDrives) {
    const std::map<uint16_t, uint16_t> list = GetActiveSpareForList(ld);
    const auto it = list.find(spare);
    if (it != list.end() && it->second == data) return true;
  }
  return false;
}
