#include "velkor/tavor/storage/operations/discover/MirrorDrivePair.h"

#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"

namespace Operations {

bool readMirrorDrivePairs(Schema::LogicalDrive& drive, MirrorDrivePairs& out) {
  Core::DeviceFinder finder(drive.getDevicePtr());
  finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"));
  Common::shared_ptr<Core::Device> found = finder.find(Core::DeviceFinder::DIRECTION_UP);
  auto* array = dynamic_cast<Schema::Array*>(found.get());
  if (array == nullptr) return false;
  out.dataDrives = array->dataDriveList();
  SenseLogicalDriveCommand<MirrorDrivePairInfoTrait> command(drive.logicalDriveNumber());
  if (!command(drive)) return false;
  out.answer = MirrorDrivePairInfo(command.data(), command.capacity());
  return true;
}

bool raidLevelIsOneOf(const Core::Device& drive, std::initializer_list<const char*> levels) {
  if (!drive.hasAttribute("ATTR_NAME_RAID")) return false;
  const std::string raid = drive.getValueFor("ATTR_NAME_RAID");
  for (const char* level : levels)
    if (raid == level) return true;
  return false;
}

}  // namespace Operations
