// The controller's settable parameters: port-mode summary, POST prompt
// time-out, boot volumes, connector-mode change flags, expander scan times,
// sanitize lock, drive write-cache policies and the PCIe relaxed ordering.
#include <cstdio>

#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ControllerInfoSecondHalf.h"
#include "velkor/tavor/storage/operations/read/ReadArrayControllerInfo.h"

namespace Operations::controller_info {

namespace {

constexpr std::size_t kParamPortLists[] = {708, 964};
constexpr std::size_t kParamPortRecord = 32, kParamMaxPorts = 8;

void publishPortModeSummary(Schema::ArrayController& c, const Bytes& subsystem) {
  uint32_t counts[3] = {0, 0, 0};
  uint8_t reference = 0xFF;
  bool match = true;
  const uint8_t portCounts[] = {u8At(subsystem, 492), u8At(subsystem, 493)};
  for (std::size_t list = 0; list < 2 && match; ++list) {
    for (std::size_t i = 0; i < std::min<std::size_t>(portCounts[list], kParamMaxPorts) && match; ++i) {
      const uint8_t mode = u8At(subsystem, kParamPortLists[list] + i * kParamPortRecord + 9);
      if (reference == 0xFF) reference = mode;
      match = mode == 0xFF || reference == 0xFF || mode == reference;
      if (mode <= 2) ++counts[mode];
    }
  }
  setFlag(c, "ATTR_NAME_ALL_PORTS_MATCH", match);
  const char* mode = "ATTR_VALUE_CONTROLLER_MODE_MIXED";
  if (counts[0] != 0 && counts[1] == 0 && counts[2] == 0) mode = "ATTR_VALUE_CONTROLLER_MODE_VANTLEARRAY";
  if (counts[0] == 0 && counts[1] != 0 && counts[2] == 0) mode = "ATTR_VALUE_CONTROLLER_MODE_HBA";
  set(c, "ATTR_NAME_CONTROLLER_MODE", mode);
}

std::string hexOfBytes(const Bytes& b, std::size_t offset, std::size_t count) {
  std::string text;
  char cell[3];
  for (std::size_t i = 0; i < count; ++i) {
    std::snprintf(cell, sizeof cell, "%02X", u8At(b, offset + i));
    text += cell;
  }
  return text;
}

const char* sanitizeLock(unsigned code, const char* freeze, const char* antifreeze, const char* none) {
  return code == 1 ? freeze : code == 2 ? antifreeze : none;
}

constexpr const char* kDwcKinds[] = {"SAS_HDD", "SAS_SSD", "SATA_HDD", "SATA_SSD", "NVME_HDD", "NVME_SSD"};

void publishDriveWriteCache(Schema::ArrayController& c, const Bytes& identify, const Bytes& parameters,
                            bool logicalDrives) {
  if (c.hasAttributeAndIsTrue("ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT")) {
    const bool raid = c.hasAttributeAndIsTrue("ATTR_NAME_CONTROLLER_PORT_SUPPORTS_RAID");
    const bool mixed = c.hasAttributeAndIsTrue("ATTR_NAME_CONTROLLER_PORT_SUPPORTS_MIXED");
    const bool hba = c.hasAttributeAndIsTrue("ATTR_NAME_CONTROLLER_PORT_SUPPORTS_HBA");
    const bool nvme = c.hasAttributeAndIsTrue("ATTR_NAME_CONTROLLER_SUPPORTS_NVME_CONFIGURATION");
    setFlag(c, "ATTR_NAME_DWC_POLICY_SUPPORTS_CONFIGURED", raid || mixed);
    setFlag(c, "ATTR_NAME_DWC_POLICY_SUPPORTS_UNCONFIGURED", mixed);
    setFlag(c, "ATTR_NAME_DWC_POLICY_SUPPORTS_HBA", hba);
    setFlag(c, "ATTR_NAME_DWC_POLICY_SUPPORTS_SAS", true);
    setFlag(c, "ATTR_NAME_DWC_POLICY_SUPPORTS_SATA", true);
    setFlag(c, "ATTR_NAME_DWC_POLICY_SUPPORTS_NVME", nvme);
    uint8_t policy[6];
    for (std::size_t i = 0; i < 6; ++i) policy[i] = u8At(parameters, 280 + i);
    const std::pair<bool, const char*> groups[] = {{raid || mixed, "_CONFIGURED"}, {mixed, "_UNCONFIGURED"}, {hba, "_HBA"}};
    for (const auto& [on, suffix] : groups) {
      if (!on) continue;
      for (std::size_t k = 0; k < 6; ++k) {
        if (k >= 4 && !nvme) break;
        const std::string name = std::string("ATTR_NAME_DWC_POLICY_") + kDwcKinds[k] + suffix;
        publish(c, name.c_str(), DecodeDWCPolicy(name, policy));
      }
    }
  } else if (!bitAt(identify, identify::kYetMoreControllerFlags, 14)) {
    set(c, "ATTR_NAME_DRIVE_WRITE_CACHE",
        logicalDrives && (u8At(parameters, 125) & 0x01) != 0 ? "ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED"
                                                              : "ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED");
  }
}

}  // namespace

void publishParameterInfo(Schema::ArrayController& c, const Bytes& identify, const Bytes& parameters,
                          const Bytes& subsystem, const Bytes& senseFeature, bool useSenseFeature) {
  const bool logicalDrives = identify::configuredLogicalDrives(identify) != 0;
  if (c.hasAttributeAndIsTrue("ATTR_NAME_HBA_MIXED_MODE_SUPPORTED")) publishPortModeSummary(c, subsystem);
  set(c, "ATTR_NAME_POST_PROMPT_TIMEOUT", decimal(u8At(parameters, 120)));
  if (c.hasAttributeAndIs("ATTR_NAME_BOOT_VOLUME_SUPPORTED", "ATTR_VALUE_BOOT_VOLUME_SUPPORTED_TRUE")) {
    set(c, "ATTR_NAME_BOOT_VOLUME_PRIMARY", hexOfBytes(parameters, 156, 16));
    set(c, "ATTR_NAME_BOOT_VOLUME_SECONDARY", hexOfBytes(parameters, 172, 16));
  }
  for (const char* name : {"ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION",
                           "ATTR_NAME_RAID1_WRITE_BUFFERING", "ATTR_NAME_FIRMWARE_REQUEST_COALESCING"})
    c.Clear(name);
  if (c.hasAttributeAndIsTrue("ATTR_NAME_CONNECTOR_MODE_RUNTIME_CHANGE_SUPPORTED")) {
    const uint8_t m = u8At(parameters, 278) & 0x03;
    setFlag(c, "ATTR_NAME_PORT_MODE_CHANGED_WITHOUT_USER_INPUT", m == 1);
    setFlag(c, "ATTR_NAME_PORT_MODE_CONFLICT_USER_INPUT_REQUIRED", m == 2);
  }
  if (c.hasAttributeAndIsTrue("ATTR_NAME_EXPANDER_MINIMUM_SPINUP_TIME_SUPPORTED")) {
    set(c, "ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS", u16Value(u16At(parameters, 286)));
    set(c, "ATTR_NAME_EXPANDER_SCAN_TIMEOUT_SECONDS", u16Value(u16At(parameters, 288)));
  }
  if (c.hasAttributeAndIsTrue("ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED")) {
    const uint8_t s = u8At(parameters, 279);
    const char* current = sanitizeLock(s & 0x03, "ATTR_VALUE_SANITIZE_LOCK_FREEZE", "ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE",
                                       "ATTR_VALUE_SANITIZE_LOCK_NONE");
    const char* pending = sanitizeLock(s >> 4 & 0x03, "ATTR_VALUE_PENDING_SANITIZE_LOCK_FREEZE",
                                       "ATTR_VALUE_PENDING_SANITIZE_LOCK_ANTIFREEZE", "ATTR_VALUE_PENDING_SANITIZE_LOCK_NONE");
    set(c, "ATTR_NAME_SANITIZE_LOCK", current);
    set(c, "ATTR_NAME_PENDING_SANITIZE_LOCK", pending);
    // Changed only when the two locks differ: codes 0 and 3 are both none.
    auto normal = [](unsigned code) { return code == 3 ? 0u : code; };
    setFlag(c, "ATTR_NAME_SANITIZE_LOCK_CHANGED", normal(s & 0x03) != normal(s >> 4 & 0x03));
  }
  publishDriveWriteCache(c, identify, parameters, logicalDrives);
  if (c.isVantleArrayMode())
    publishRaidModeSettings(c, identify, parameters, senseFeature, useSenseFeature, logicalDrives,
                            ReadArrayControllerInfo::isATransformer(c));
  if (c.hasAttributeAndIsTrue("ATTR_NAME_PCIE_RELAXED_ORDERING_SUPPORTED")) {
    set(c, "ATTR_NAME_PCIE_RELAXED_ORDERING_CURRENT",
        u8At(parameters, 290) != 0 ? "ATTR_VALUE_PCIE_RELAXED_ORDERING_CURRENT_ENABLED"
                                   : "ATTR_VALUE_PCIE_RELAXED_ORDERING_CURRENT_DISABLED");
    set(c, "ATTR_NAME_PCIE_RELAXED_ORDERING_PENDING",
        u8At(parameters, 291) != 0 ? "ATTR_VALUE_PCIE_RELAXED_ORDERING_PENDING_ENABLED"
                                   : "ATTR_VALUE_PCIE_RELAXED_ORDERING_PENDING_DISABLED");
  }
}

}  // namespace Operations::controller_info
