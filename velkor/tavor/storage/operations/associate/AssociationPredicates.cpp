#include "velkor/tavor/storage/operations/associate/AssociationPredicates.h"

#include <algorithm>

#include "velkor/tavor/storage/schema/Array.h"
#include "velkor/tavor/storage/schema/PhysicalDrive.h"
#include "velkor/tavor/storage/schema/VolumeDevices.h"

namespace association_rules {

// The drive's bit in one of the array's maps; a number past the map's end
// is no member.
template <const DriveMap& (Schema::Array::*Map)() const>
bool arrayMapHolds(const Common::shared_ptr<Core::Device>& source, const Common::shared_ptr<Core::Device>& candidate) {
  const auto* array = dynamic_cast<const Schema::Array*>(source.get());
  const auto* drive = dynamic_cast<const Schema::PhysicalDrive*>(candidate.get());
  if (array == nullptr || drive == nullptr) return false;
  const DriveMap& map = (array->*Map)();
  const std::size_t n = drive->physicalDriveNumber();
  return n < map.bits.size() * 8 && map.test(n);
}

template <class Group>
bool groupHolds(const Common::shared_ptr<Core::Device>& source, const Common::shared_ptr<Core::Device>& candidate) {
  const auto* group = dynamic_cast<const Group*>(source.get());
  const auto* drive = dynamic_cast<const Schema::PhysicalDrive*>(candidate.get());
  if (group == nullptr || drive == nullptr) return false;
  const auto& members = group->groupList();
  return std::find(members.begin(), members.end(), drive->physicalDriveNumber()) != members.end();
}

}  // namespace association_rules

bool DataDrivePredicate::operator()(Common::shared_ptr<Core::Device> source,
                                    Common::shared_ptr<Core::Device> candidate) const {
  return association_rules::arrayMapHolds<&Schema::Array::dataDriveList>(source, candidate);
}

bool SpareDrivePredicate::operator()(Common::shared_ptr<Core::Device> source,
                                     Common::shared_ptr<Core::Device> candidate) const {
  return association_rules::arrayMapHolds<&Schema::Array::spareDriveList>(source, candidate);
}

bool TransientDataDrivePredicate::operator()(Common::shared_ptr<Core::Device> source,
                                             Common::shared_ptr<Core::Device> candidate) const {
  return association_rules::arrayMapHolds<&Schema::Array::transientDataDriveList>(source, candidate);
}

bool DataDriveParityGroupPredicate::operator()(Common::shared_ptr<Core::Device> source,
                                               Common::shared_ptr<Core::Device> candidate) const {
  return association_rules::groupHolds<Schema::ParityGroup>(source, candidate);
}

bool DataDriveMirrorGroupPredicate::operator()(Common::shared_ptr<Core::Device> source,
                                               Common::shared_ptr<Core::Device> candidate) const {
  return association_rules::groupHolds<Schema::MirrorGroup>(source, candidate);
}

bool ArrayControllerUnassignedDrivePredicate::operator()(Common::shared_ptr<Core::Device>,
                                                         Common::shared_ptr<Core::Device> candidate) const {
  return candidate->hasAttribute("ATTR_NAME_DRIVE_TYPE") &&
         candidate->getValueFor("ATTR_NAME_DRIVE_TYPE") == "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED";
}

bool RemoteVolumeExternalControllerPredicate::operator()(Common::shared_ptr<Core::Device> source,
                                                         Common::shared_ptr<Core::Device> candidate) const {
  const char* name = "ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX";
  return candidate->hasAttribute(name) && candidate->getValueFor(name) == source->getValueFor(name);
}
