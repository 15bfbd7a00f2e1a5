// The controller's identity, limits and capability flags from IDENTIFY
// CONTROLLER: drive and logical-drive counts, stripe and memory sizes,
// firmware build, tag, stamp and part number, revisions, the PCI Express
// link, the recovery ROM, the NVRAM checksum state.
#include <bit>

#include "velkor/tavor/common/Any.h"
#include "velkor/tavor/common/Strings.h"
#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ControllerEncryptionInfo.h"
#include "velkor/tavor/storage/operations/read/ControllerInfoSecondHalf.h"
#include "velkor/tavor/storage/operations/read/ReadArrayControllerInfo.h"

namespace Operations::controller_info {

namespace {

constexpr std::size_t kPresentMap = 54, kExternalMap = 70, kBigMapLength = 16;
constexpr std::size_t kExtendedPresentOffset = 162, kExtendedExternalOffset = 164;

// A drive map of `length` bytes at `offset`; empty when it would end past
// the bytes received (an offset or unit count the buffer cannot hold).
Bytes driveMapAt(const Bytes& identify, std::size_t offset, std::size_t length) {
  if (offset + length > identify.size()) return Bytes();
  return Bytes(identify.begin() + static_cast<std::ptrdiff_t>(offset),
               identify.begin() + static_cast<std::ptrdiff_t>(offset + length));
}

uint32_t physicalDriveCount(const Bytes& identify, uint16_t maxPhysicalUnits) {
  Bytes present, external;
  if (maxPhysicalUnits > 128) {
    const std::size_t length = (static_cast<std::size_t>(maxPhysicalUnits) + 7) / 8;
    present = driveMapAt(identify, u16At(identify, kExtendedPresentOffset), length);
    external = driveMapAt(identify, u16At(identify, kExtendedExternalOffset), length);
  } else {
    present = driveMapAt(identify, kPresentMap, kBigMapLength);
    external = driveMapAt(identify, kExternalMap, kBigMapLength);
  }
  uint32_t count = 0;
  for (std::size_t i = 0; i < present.size(); ++i)
    count += static_cast<uint32_t>(std::popcount(static_cast<unsigned>(
        present[i] | (i < external.size() ? external[i] : 0))));
  return count;
}

Core::AttributeValue identityU64Value(uint64_t value) {
  return Core::AttributeValue(Common::Any(static_cast<unsigned long>(value)));
}

struct CacheModuleRow {
  const char* name;
  std::size_t offset;
  uint8_t mask;
};
constexpr CacheModuleRow kCacheModuleRows[] = {
    {"ATTR_NAME_FIRMWARE_SUPPORTS_GELMORN_HOTPLUG", 120, 0x01},
    {"ATTR_NAME_FIRMWARE_ENABLES_GELMORN_HOTPLUG", 120, 0x02},
    {"ATTR_NAME_CORBEL_BASE_SUPPORT", 120, 0x08},
    {"ATTR_NAME_CORBEL_ACCEL_PCI_INSTALLED", 120, 0x10},
    {"ATTR_NAME_CORBEL_ACCEL_PCI_FUNCTIONAL", 120, 0x20},
    {"ATTR_NAME_CORBEL_I2C_FUNCTIONAL", 120, 0x40},
    {"ATTR_NAME_CORBEL_SAS_SUPPORTED", 120, 0x80},
    {"ATTR_NAME_CORBEL_SAS_ENABLED", 121, 0x01},
    {"ATTR_NAME_CORBEL_CACHE_SUPPORTED", 121, 0x02},
    {"ATTR_NAME_CORBEL_CACHE_INSTALLED", 121, 0x04},
};

struct YetMoreFlagRow {
  const char* name;
  unsigned bit;
};
constexpr YetMoreFlagRow kRaidModeFlags[] = {
    {"ATTR_NAME_REDUNDANT_PATHS_TO_SOME_DRIVES", 6},
    {"ATTR_NAME_REDUNDANT_PATHS_TO_ALL_DRIVES", 8},
    {"ATTR_NAME_MINIMUM_MEMORY_RAID", 5},
    {"ATTR_NAME_NCQ_SUPPORTED", 9},
    {"ATTR_NAME_ALTERNATE_QRB_CACHE_ALGORITHM", 10},
    {"ATTR_NAME_ALTERNATE_QRB_SURFACE_DELAY_ALGORITHM", 11},
    {"ATTR_NAME_ALTERNATE_QRB_PREFERRED_PATH_ALGORITHM", 12},
    {"ATTR_NAME_MULTI_PATH_SUPPORTED", 17},
};

void publishRaidModeLimits(Schema::ArrayController& c, const Bytes& id, const std::string& stem, bool zmr) {
  setFlag(c, "ATTR_NAME_CONTROLLER_ZMR_MODE", zmr);
  if (const uint32_t safe = u32At(id, 192); safe != 0) {
    set(c, "ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE", identityU64Value(uint64_t{safe} * 2048));
    set(c, "ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE_KB", identityU64Value(uint64_t{safe} * 1024));
  }
  set(c, "ATTR_NAME_RAID_01_STRIPE_SIZE", u16Value(u16At(id, 228)));
  set(c, "ATTR_NAME_RAID_45_STRIPE_SIZE", u16Value(u16At(id, 230)));
  set(c, "ATTR_NAME_RAID_6_STRIPE_SIZE", u16Value(u16At(id, 232)));
  setFlag(c, "ATTR_NAME_HAS_SWAPPED_CABLE_FLAGS", u8At(id, 30) != 0 || u8At(id, 114) != 0);
  const uint32_t memory = u16At(id, 143);
  set(c, "ATTR_NAME_CONTROLLER_MEMORY_SIZE", u32Value(memory * 2048));
  set(c, "ATTR_NAME_CONTROLLER_MEMORY_SIZE_KB", u32Value(memory * 1024));
  set(c, "ATTR_NAME_LOGICAL_DRIVE_COUNT", decimal(identify::configuredLogicalDrives(id)));
  bool hotplug = true;
  if (familyIsOneOf(stem, {"GELMORN", "CORBEL", "TAMBLE"})) {
    for (const CacheModuleRow& row : kCacheModuleRows) {
      setFlag(c, row.name, (u8At(id, row.offset) & row.mask) != 0);
      if (row.mask == 0x08 && row.offset == 120 && (u8At(id, 120) & 0x08) != 0) {
        publish(c, "ATTR_NAME_CORBEL_OPTION_ROM_FW_REVISION", textAt(id, 276, 4));
        set(c, "ATTR_NAME_CORBEL_OPTION_ROM_FW_BUILD", decimal(u16At(id, 280)));
      }
    }
    if (stem == "GELMORN") hotplug = (u8At(id, 120) & 0x02) != 0;
  }
  setFlag(c, "ATTR_NAME_HOTPLUG_SUPPORTED", hotplug);
}

void publishRaidModeFlags(Schema::ArrayController& c, const Bytes& id) {
  for (const YetMoreFlagRow& row : kRaidModeFlags) setFlag(c, row.name, bitAt(id, identify::kYetMoreControllerFlags, row.bit));
  const uint8_t rom = u8At(id, 133);
  const bool recovery = (rom & 0x10) == 0;
  setFlag(c, "ATTR_NAME_RECOVERY_ROM_SUPPORTED", recovery);
  if (recovery)
    set(c, "ATTR_NAME_RECOVERY_ROM_ACTIVE_IMAGE",
        (rom & 0x01) != 0 ? "ATTR_VALUE_RECOVERY_ROM_ACTIVE_IMAGE_B" : "ATTR_VALUE_RECOVERY_ROM_ACTIVE_IMAGE_A");
  const uint16_t perArray = u16At(id, 158), volumes = u16At(id, 152);
  set(c, "ATTR_NAME_MAX_DRIVES_PER_ARRAY", u16Value(perArray != 0 ? perArray : c.maxPhysicalUnits()));
  set(c, "ATTR_NAME_MAX_LOGICAL_VOLUMES", u16Value(volumes != 0 ? volumes : c.maxLogicalUnits()));
  const uint8_t perPort = u8At(id, 53);
  set(c, "ATTR_NAME_DRIVES_PER_PORT", perPort == 0 ? std::string("256") : decimal(perPort));
}

void publishFirmwareIdentity(Schema::ArrayController& c, const Bytes& id) {
  const uint32_t fixed = u32At(id, identify::kFixedStructureLength);
  c.Clear("ATTR_NAME_FIRMWARE_BUILD");
  std::string tag;
  if (!identify::extraFlag(id, 29)) {
    if (const uint16_t build = u16At(id, 190); build != 0) set(c, "ATTR_NAME_FIRMWARE_BUILD", decimal(build));
    if (fixed > 325) {
      tag = Common::Trim(textAt(id, identify::kFirmwareTag, 32));
      publish(c, "ATTR_NAME_FIRMWARE_TAG", tag);
    }
  }
  if (fixed > 244) {
    std::string stamp = Common::Trim(textAt(id, 244, 24));
    if (!stamp.empty() && !tag.empty()) stamp += " " + tag;
    publish(c, "ATTR_NAME_FIRMWARE_COMPILE_STAMP", stamp);
  }
  const char letter = static_cast<char>(u8At(id, 40));
  set(c, "ATTR_NAME_HARDWARE_REVISION",
      letter >= 'A' && letter <= 'Z' ? std::string(1, letter) : std::string("ATTR_VALUE_HARDWARE_REVISION_UNKNOWN"));
  publish(c, "ATTR_NAME_INACTIVE_FIRMWARE_REVISION", textAt(id, 129, 4));
  if (fixed > 293) publish(c, "ATTR_NAME_FIRMWARE_PART_NUMBER", Common::Trim(textAt(id, 293, 32)));
  if (ReadArrayControllerInfo::isEvenMoreControllerFlagsValid(id)) {
    static const char* const kChecksum[] = {
        "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_OK", "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_NO_BOARD_ID",
        "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_USING_BACKUP", "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_FAILED"};
    set(c, "ATTR_NAME_NVRAM_CHECKSUM_STATUS", kChecksum[u32At(id, identify::kEvenMoreControllerFlags) & 3]);
    setFlag(c, "ATTR_NAME_IS_TOFU_SUPPORTED", bitAt(id, identify::kEvenMoreControllerFlags, 7));
  } else {
    setFlag(c, "ATTR_NAME_IS_TOFU_SUPPORTED", false);
  }
  set(c, "ATTR_NAME_CPLD_REVISION", u8Value(u8At(id, 111)));
  set(c, "ATTR_NAME_CPU_REVISION", u8Value(u8At(id, 36)));
  const std::string ddff = textAt(id, 148, 4);
  if (ddff == "0101" || ddff == "0201")
    set(c, "ATTR_NAME_DDFF_VERSION", "ATTR_VALUE_DDFF_VERSION_SAS_ONLY");
  else if (ddff == "0102" || ddff == "0202")
    set(c, "ATTR_NAME_DDFF_VERSION", "ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA");
}

}  // namespace

void publishIdentifyInfo(Schema::ArrayController& controller, const Bytes& identify, const Bytes& senseFeature,
                         bool useSenseFeature) {
  controller.InitializeSupport(identify, senseFeature, useSenseFeature);
  const bool zmr = bitAt(identify, identify::kYetMoreControllerFlags, 5) && (u8At(identify, 133) & 0x20) != 0 &&
                   u8At(identify, 113) == 0;
  const std::string stem = familyStemOf(controller.getValueFor("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY"));
  set(controller, "ATTR_NAME_PHYSICAL_DRIVE_COUNT", decimal(physicalDriveCount(identify, controller.maxPhysicalUnits())));
  if (controller.isVantleArrayMode()) publishRaidModeLimits(controller, identify, stem, zmr);
  publishEncryptionInfo(controller, identify, senseFeature, useSenseFeature);
  if (familyIsOneOf(stem, {"QUILLON", "BARROWE", "PYXEN", "OEM1", "SALTERN"})) {
    static const char* const kGenerations[] = {"ATTR_VALUE_PCIE_GEN_GEN1", "ATTR_VALUE_PCIE_GEN_GEN2",
                                               "ATTR_VALUE_PCIE_GEN_GEN3", "ATTR_VALUE_PCIE_GEN_GEN4"};
    const uint8_t generation = u8At(identify, 290);
    if (generation >= 1 && generation <= 4) {
      set(controller, "ATTR_NAME_PCIE_GEN", kGenerations[generation - 1]);
      if (const uint8_t width = u8At(identify, 291); width != 0) set(controller, "ATTR_NAME_PCIE_WIDTH", u8Value(width));
    }
  }
  setFlag(controller, "ATTR_NAME_BOOT_VOLUME_SUPPORTED", bitAt(identify, identify::kYetMoreControllerFlags, 28));
  if (controller.isVantleArrayMode()) publishRaidModeFlags(controller, identify);
  publishFirmwareIdentity(controller, identify);
}

}  // namespace Operations::controller_info
