// The limits, counts and policies of a library controller. The rows that
// copy a text or a size are tables; the rest is read in code in the order
// the rows stand.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <strings.h>

#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/tavor/TavorAdapterLine.h"
#include "velkor/model/AttributeTranslation.h"

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;

int32_t toInt32(float f) {
  if (!(f >= -2147483648.0f && f < 2147483648.0f)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(f);
}

float singlePrecision(const std::string& text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); }

uint64_t unsignedTruncated(const std::string& text) {
  const double d = std::strtod(text.c_str(), nullptr);
  if (!(d >= 0)) return 0;
  if (d >= 18446744073709551616.0) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(d);
}

// The code of a drive write-cache policy text, whatever its case.
int driveWriteCachePolicy(const std::string& text) {
  if (strcasecmp(text.c_str(), "ATTR_VALUE_DWC_POLICY_DWC_DEFAULT") == 0) return 0;
  if (strcasecmp(text.c_str(), "ATTR_VALUE_DWC_POLICY_DWC_ENABLE") == 0) return 1;
  if (strcasecmp(text.c_str(), "ATTR_VALUE_DWC_POLICY_DWC_DISABLE") == 0) return 2;
  return 3;
}

}  // namespace

void TavorAdapterLine::readLimitsAndPolicies(VelkAdapter& a) {
  const DevicePtr d = a.getVantleArrayAdapterDevicePtr();
  if (!d) return;
  std::string text;

  if (GetValueForAttribute(d, "ATTR_NAME_CONTROLLER_MEMORY_SIZE", text)) {
    const float mib = singlePrecision(text) * (1.0f / 1024.0f) * 0.5f;
    a.installedMemory_ = static_cast<uint32_t>(toInt32(mib));
  }
  if (GetValueForAttribute(d, "ATTR_NAME_MAX_LOGICAL_VOLUMES", text)) {
    const float f = singlePrecision(text);
    const int64_t wide = std::fabs(f) < 9.2e18f ? static_cast<int64_t>(f) : std::numeric_limits<int64_t>::min();
    a.maxTopLevelLogicalDrives_ = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide)));
  }
  if (GetValueForAttribute(d, "ATTR_NAME_MAX_DRIVES_PER_ARRAY", text))
    a.maxDevicesPerArray_ = toInt32(singlePrecision(text));

  if (d->hasAttributeAndIs("ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED")) {
    a.autoFailoverEnabled_ = a.spareActivationMode_ = true;
  } else if (d->hasAttributeAndIs("ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_DISABLED")) {
    a.autoFailoverEnabled_ = a.spareActivationMode_ = false;
  }

  struct CountRow {
    const char* attribute;
    std::string VelkAdapter::*property;
  };
  static const CountRow kCounts[] = {
      {"ATTR_NAME_ARRAY_COUNT", &VelkAdapter::arrayCount_},
      {"ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", &VelkAdapter::dataLogicalDriveCount_},
      {"ATTR_NAME_PHYSICAL_DRIVE_COUNT", &VelkAdapter::physicalDriveCount_},
      {"ATTR_NAME_PORTS", &VelkAdapter::numberOfPorts_},
      {"ATTR_NAME_PORTS_INTERNAL", &VelkAdapter::internalPortCount_},
      {"ATTR_NAME_DATA_PHYSICAL_DRIVE_COUNT", &VelkAdapter::dataPhysicalDriveCount_},
      {"ATTR_NAME_SPARE_PHYSICAL_DRIVE_COUNT", &VelkAdapter::sparePhysicalDriveCount_},
      {"ATTR_NAME_UNASSIGNED_PHYSICAL_DRIVE_COUNT", &VelkAdapter::unassignedPhysicalDriveCount_},
      {"ATTR_NAME_PORTS_EXTERNAL", &VelkAdapter::externalPortCount_},
  };
  for (const CountRow& row : kCounts)
    if (GetValueForAttribute(d, row.attribute, text)) a.*row.property = text;

  if (d->hasAttributeAndIs("ATTR_NAME_DRIVE_WRITE_CACHE", "ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED"))
    a.globalPhysicalDevicesWriteCachePolicy_ = static_cast<decltype(a.globalPhysicalDevicesWriteCachePolicy_)>(0);
  else if (d->hasAttributeAndIs("ATTR_NAME_DRIVE_WRITE_CACHE", "ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED"))
    a.globalPhysicalDevicesWriteCachePolicy_ = static_cast<decltype(a.globalPhysicalDevicesWriteCachePolicy_)>(1);
  struct PolicyRow {
    const char* attribute;
    EnumDriveWCPolicyStatus VelkAdapter::*property;
  };
  static const PolicyRow kPolicies[] = {
      {"ATTR_NAME_DWC_POLICY_SAS_HDD_CONFIGURED", &VelkAdapter::configuredDriveWCPolicy_},
      {"ATTR_NAME_DWC_POLICY_SAS_HDD_UNCONFIGURED", &VelkAdapter::unconfiguredDriveWCPolicy_},
      {"ATTR_NAME_DWC_POLICY_SAS_HDD_HBA", &VelkAdapter::hBADriveWCPolicy_},
  };
  for (const PolicyRow& row : kPolicies)
    if (GetValueForAttribute(d, row.attribute, text))
      a.*row.property = static_cast<EnumDriveWCPolicyStatus>(driveWriteCachePolicy(text));

  a.raid1WriteBuffering_ = d->hasAttributeAndIs("ATTR_NAME_RAID1_WRITE_BUFFERING", "ATTR_VALUE_RAID1_WRITE_BUFFERING_TRUE");

  if (GetValueForAttribute(d, "ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE_KB", text))
    a.maxSafeFullStripeSize_ = unsignedTruncated(text);
  a.minimumStripeSizeEnabled_ =
      GetValueForAttribute(d, "ATTR_NAME_MIN_STRIP_SIZE_SUPPORTED", text) && text == "ATTR_VALUE_MIN_STRIP_SIZE_SUPPORTED_TRUE";
  struct SizeRow {
    const char* attribute;
    uint64_t VelkAdapter::*property;
  };
  static const SizeRow kSizes[] = {
      {"ATTR_NAME_MIN_RAID_0_1_STRIP_SIZE", &VelkAdapter::minimumRaid01StripeSize_},
      {"ATTR_NAME_MIN_PARITY_STRIP_SIZE", &VelkAdapter::minimumRaidParityStripeSize_},
      {"ATTR_NAME_RAID_01_STRIPE_SIZE", &VelkAdapter::maxRaid01StripeSize_},
      {"ATTR_NAME_RAID_6_STRIPE_SIZE", &VelkAdapter::maxRaid6ParityStripeSize_},
      {"ATTR_NAME_RAID_45_STRIPE_SIZE", &VelkAdapter::maxRaid5ParityStripeSize_},
  };
  for (const SizeRow& row : kSizes)
    if (GetValueForAttribute(d, row.attribute, text)) a.*row.property = unsignedTruncated(text);
}
