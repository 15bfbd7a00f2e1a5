// Whether another logical drive is this one's split-mirror twin, from the
// published attributes alone.
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Schema {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace AC = Interface::StorageMod::ArrayController;

namespace {

bool agree(const Core::Device& a, const Core::Device& b, const char* name) {
  return a.hasAttribute(name) && b.hasAttribute(name) && a.getValueFor(name) == b.getValueFor(name);
}

bool mirrored(const std::string& raid) { return raid == "ATTR_VALUE_RAID_1" || raid == "ATTR_VALUE_RAID_10"; }

}  // namespace

bool LogicalDrive::isSplitMirrorSibling(Common::shared_ptr<Core::Device> controller,
                                        const LogicalDrive& other) const {
  if (logicalDriveNumber() == other.logicalDriveNumber()) return false;
  if (!hasAttribute(LD::ATTR_NAME_SIGNATURE_OTHER) || !other.hasAttribute(LD::ATTR_NAME_SIGNATURE) ||
      other.getValueFor(LD::ATTR_NAME_SIGNATURE) != getValueFor(LD::ATTR_NAME_SIGNATURE_OTHER))
    return false;
  if (!hasAttribute(LD::ATTR_NAME_SIGNATURE) || !other.hasAttribute(LD::ATTR_NAME_SIGNATURE_OTHER) ||
      other.getValueFor(LD::ATTR_NAME_SIGNATURE_OTHER) != getValueFor(LD::ATTR_NAME_SIGNATURE))
    return false;
  const bool nway = controller.get() != nullptr &&
                    controller->getValueFor(AC::ATTR_NAME_NWAY_MIRRORING_ENABLED) ==
                        AC::ATTR_VALUE_NWAY_MIRRORING_ENABLED_TRUE;
  const std::string mine = getValueFor(LD::ATTR_NAME_RAID), theirs = other.getValueFor(LD::ATTR_NAME_RAID);
  const bool raid0 = mine == "ATTR_VALUE_RAID_0" && theirs == "ATTR_VALUE_RAID_0";
  const bool mixed = nway && ((mine == "ATTR_VALUE_RAID_0" && mirrored(theirs)) ||
                              (mirrored(mine) && theirs == "ATTR_VALUE_RAID_0"));
  if (!raid0 && !mixed) return false;
  uint64_t mySize = Conversion::toNumber<uint64_t>(getValueFor(LD::ATTR_NAME_TOTAL_BLOCKS));
  uint64_t theirSize = Conversion::toNumber<uint64_t>(other.getValueFor(LD::ATTR_NAME_TOTAL_BLOCKS));
  if (nway && mirrored(mine)) mySize >>= 1;
  if (nway && mirrored(theirs)) theirSize >>= 1;
  if (mySize != theirSize) return false;
  for (const char* name : {LD::ATTR_NAME_STRIPE_SIZE, LD::ATTR_NAME_SECTORS, LD::ATTR_NAME_ARRAY_ACCELERATOR,
                           LD::ATTR_NAME_DATA_OFFSET})
    if (!agree(*this, other, name)) return false;
  if (controller.get() == nullptr ||
      controller->getValueFor(AC::ATTR_NAME_ENCRYPTION_ENABLED) != AC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE)
    return true;
  if (!agree(*this, other, LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION)) return false;
  if (getValueFor(LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION) != LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON) return true;
  for (const char* name : {LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT, LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT,
                           LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING,
                           LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING,
                           LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING})
    if (!agree(*this, other, name)) return false;
  const char* volatileKeys = LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE;
  const bool mineHas = hasAttribute(volatileKeys), theirsHas = other.hasAttribute(volatileKeys);
  if (!mineHas && !theirsHas) return true;
  return mineHas && theirsHas && getValueFor(volatileKeys) == other.getValueFor(volatileKeys);
}

}  // namespace Schema
