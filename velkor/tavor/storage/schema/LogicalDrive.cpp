#include "velkor/tavor/storage/schema/LogicalDrive.h"

#include <cstdio>

#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/core/DeviceAssociation.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Schema {

namespace LD = Interface::StorageMod::LogicalDrive;
using Interface::TAVORMod::Device::ATTR_NAME_TYPE;

namespace {

struct CodeName {
  unsigned code;
  const char* suffix;
};

std::string codeName(const CodeName* table, std::size_t n, unsigned code, const char* prefix,
                   const char* otherwise) {
  for (std::size_t i = 0; i < n; ++i)
    if (table[i].code == code) return std::string(prefix) + table[i].suffix;
  return std::string(prefix) + otherwise;
}

const CodeName kDistribution[] = {
    {0, "OS_MAPPING"},
    {1, "DIRECT_MAPPING"},
    {2, "MULTIPLE_BLOCK_INTERLEAVE_MAPPING"},
    {3, "BLOCK_INTERLEAVE_MAPPING"},
    {4, "DUAL_PARITY_BLOCK_INTERLEAVE_MAPPING"},
    {5, "DUAL_PARITY_MULTI_BLOCK_INTERLEAVE_MAPPING"},
    {6, "MIXED_DRIVE_CAPACITY_MAPPING"},
    {7, "MULTIPLE_PARITY_GROUP_MAPPING"},
    {10, "DUAL_PARITY_GROUP_INTERLEAVE_MAPPING"},
};

const CodeName kExpandFailure[] = {
    {0x00, "SUCCESS"},          {0x01, "ANY"},         {0x81, "CACHE_BOARD_MISSING"},
    {0x82, "PROGRESS_DATA_INVALID"}, {0x83, "FATAL_ERROR"}, {0x84, "SET_CONFIG_ISSUED"},
    {0x85, "FATAL_CACHE_ERROR"},
};

const CodeName kTransformation[] = {
    {0, "OK"}, {1, "DRIVE_NOT_CONFIGURED"}, {2, "DRIVE_FAILED"}, {3, "NO_RESERVED_SECTORS"}};

const CodeName kVolumeStatus[] = {
    {0, "OK"},
    {1, "FAILED"},
    {2, "NOT_CONFIGURED"},
    {3, "INTERIM_RECOVERY"},
    {4, "READY_FOR_RECOVERY"},
    {5, "RECOVERING"},
    {6, "WRONG_DRIVE_REPLACED"},
    {7, "DRIVE_IMPROPERLY_CONNECTED"},
    {8, "HARDWARE_IS_OVERHEATING"},
    {9, "HARDWARE_HAS_OVERHEATED"},
    {10, "EXPANDING"},
    {11, "NOT_YET_AVAILABLE"},
    {12, "QUEUED_FOR_EXPANSION"},
    {13, "DISABLED_FROM_SCSI_ID_CONFLICT"},
    {14, "EJECTED"},
    {15, "ERASE_IN_PROGRESS"},
    {16, "UNKNOWN"},
    {17, "UNKNOWN"},
    {18, "RPI_IN_PROGRESS"},
    {19, "RPI_QUEUED"},
    {20, "ENCRYPTED_VOLUME_WITHOUT_KEY"},
    {21, "PLAINTEXT_VOLUME_REJECTED_IN_ENCRYPTING_MODE"},
    {22, "ENCRYPTION_MIGRATION"},
    {23, "ENCRYPTED_VOLUME_REKEYING"},
    {24, "ENCRYPTED_VOLUME_ENCRYPTION_OFF"},
    {25, "VOLUME_ENCODE_REQUESTED"},
    {26, "ENCRYPTED_VOLUME_REKEY_REQUESTED"},
    {27, "UNSUPPORTED_ON_THIS_CONTROLLER"},
};

// The states in which a logical drive does not serve data.
const char* const kNotOk[] = {
    "ATTR_VALUE_STATUS_FAILED",           "ATTR_VALUE_STATUS_NOT_CONFIGURED",
    "ATTR_VALUE_STATUS_WRONG_DRIVE_REPLACED", "ATTR_VALUE_STATUS_NOT_YET_AVAILABLE",
    "ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED", "ATTR_VALUE_STATUS_EJECTED",
    "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", "ATTR_VALUE_STATUS_RPI_IN_PROGRESS",
};

template <std::size_t N>
constexpr std::size_t countOf(const CodeName (&)[N]) {
  return N;
}

}  // namespace

LogicalDrive::LogicalDrive(const uint16_t& number, const std::string& handle)
    : ConcreteSCSIDevice(handle), ConcreteLogicalIODevice(handle) {
  publishType(LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
  char text[21];
  std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(number));
  publish(LD::ATTR_NAME_DRIVE_NUMBER, text);
}

uint16_t LogicalDrive::logicalDriveNumber() const {
  return Conversion::toNumber<uint16_t>(getValueFor(LD::ATTR_NAME_DRIVE_NUMBER));
}

uint16_t LogicalDrive::logicalDriveBlockSize() const {
  const std::string text = getValueFor(LD::ATTR_NAME_BLOCK_SIZE);
  const uint16_t size = Conversion::toNumber<uint16_t>(text);
  return size == 0 ? 512 : size;
}

bool LogicalDrive::operator==(const Core::Device& other) const {
  return other.getValueFor(ATTR_NAME_TYPE) == LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE &&
         other.hasAttribute(LD::ATTR_NAME_DRIVE_NUMBER) &&
         other.getValueFor(LD::ATTR_NAME_DRIVE_NUMBER) == getValueFor(LD::ATTR_NAME_DRIVE_NUMBER);
}

std::string LogicalDrive::toStringImpl() const {
  std::string prefix;
  if (hasParent()) {
    Common::shared_ptr<Core::Device> controller = storageSystemFinder(pParent());
    if (controller.get() != nullptr) prefix = controller->toString();
  }
  return prefix + ",LD:" + getValueFor(LD::ATTR_NAME_DRIVE_NUMBER);
}

bool LogicalDrive::isLogicalDriveInUse() const {
  namespace SV = Interface::StorageMod::StorageVolume;
  if (!hasAssociation(LD::ASSOCIATION_STORAGE_VOLUME_DEVICE)) return false;
  Common::shared_ptr<Core::DeviceAssociation> a = getAssociation(LD::ASSOCIATION_STORAGE_VOLUME_DEVICE);
  if (a.get() == nullptr || a->size() == 0) return false;
  return (*a->beginDevice())->getValueFor(SV::ATTR_NAME_VOLUME_IN_USE) ==
         SV::ATTR_VALUE_VOLUME_IN_USE_TRUE;
}

bool LogicalDrive::IsStatusOK(const LogicalDrive* drive) {
  const std::string status = drive->getValueFor(LD::ATTR_NAME_STATUS);
  for (const char* bad : kNotOk)
    if (status == bad) return false;
  return true;
}

void LogicalDrive::AddState(const std::string& state) {
  Core::List<Core::AttributeValue> states;
  const Core::AttributeValue held = getPublicValueFor(LD::ATTR_NAME_STATE);
  if (hasAttribute(LD::ATTR_NAME_STATE) && held.value().type() == typeid(Core::List<Core::AttributeValue>))
    states = held.value().value<Core::List<Core::AttributeValue>>();
  states.push_back(Core::AttributeValue(state));
  Receive(Core::Attribute(LD::ATTR_NAME_STATE, Core::AttributeValue(Common::Any(states))));
}

std::string LogicalDrive::dataDistributionMode(const uint8_t& code) {
  return codeName(kDistribution, countOf(kDistribution), code, "ATTR_VALUE_DATA_DISTRIBUTION_MODE_",
                "UNKNOWN");
}

std::string LogicalDrive::expandFailureReason(const uint8_t& code) {
  return codeName(kExpandFailure, countOf(kExpandFailure), code, "ATTR_VALUE_EXPAND_FAILURE_REASON_",
                "ANY");
}

std::string LogicalDrive::transformationCapabilityStatus(const uint8_t& code) {
  return codeName(kTransformation, countOf(kTransformation), code,
                "ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_", "OK");
}

std::string LogicalDrive::faultTolerance(const uint8_t& code, const uint8_t& distributionMode,
                                         const uint16_t& faultToleranceDrives) {
  const bool plain = distributionMode == 2;
  switch (code) {
    case 0: return "ATTR_VALUE_RAID_0";
    case 1: return "ATTR_VALUE_RAID_4";
    case 2: return faultToleranceDrives == 1 ? "ATTR_VALUE_RAID_1" : "ATTR_VALUE_RAID_10";
    case 3: return plain ? "ATTR_VALUE_RAID_5" : "ATTR_VALUE_RAID_50";
    case 4: return "ATTR_VALUE_RAID_51";
    case 5: return plain ? "ATTR_VALUE_RAID_6" : "ATTR_VALUE_RAID_60";
    case 6:
      if (!plain) return "";
      return faultToleranceDrives <= 2 ? "ATTR_VALUE_RAID_1ZAD" : "ATTR_VALUE_RAID_10ZAD";
    default: return "";
  }
}

std::string LogicalDrive::volumeStatus(const uint8_t* status, std::size_t length) {
  if (status == nullptr || length == 0) return "ATTR_VALUE_STATUS_UNKNOWN";
  std::string result =
      codeName(kVolumeStatus, countOf(kVolumeStatus), status[0], "ATTR_VALUE_STATUS_", "UNKNOWN");
  if (result == "ATTR_VALUE_STATUS_OK" && length > 538 && (status[538] & 0x80) != 0)
    result = "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS";
  return result;
}

}  // namespace Schema
