// The controller's feature flags: from its SENSE FEATURE pages when the
// controller has them, else from IDENTIFY CONTROLLER.
#include <cstdint>

#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ReadArrayControllerInfo.h"
#include "velkor/tavor/storage/schema/GlobalCapabilityMask.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;
using namespace controller_info;

bool featureBit(const ReadArrayControllerInfo::Bytes& identify, std::size_t k, unsigned n) {
  return (u8At(identify, identify::kFeaturesSupported + k) >> n) & 1u;
}

}  // namespace

void ReadArrayControllerInfo::publishBackgroundInfo(Schema::ArrayController& controller, const Bytes& identify,
                                                    const Bytes& senseFeature, bool useSenseFeature) {
  bool sanitize, logicalDriveErase, modifyRebuildMode, rollback, rapidParityInit, enhancedRpi, rapidRebuild,
      allRaidRpi, bmicSensor, driveEraseSupported, driveEraseEnabled;
  if (useSenseFeature) {
    const FeaturePage p(senseFeature, true, 0x04, 0x01);
    const bool c = p.counts();
    const uint16_t l = p.length();
    sanitize = c && p.bit(4, 2) && Mask::m_SanitizeSupport;
    logicalDriveErase = c && p.bit(4, 4);
    modifyRebuildMode = c && p.bit(4, 3);
    rollback = c && p.bit(4, 6);
    rapidParityInit = enhancedRpi = c && p.bit(4, 1);
    rapidRebuild = c && p.bit(4, 5);
    allRaidRpi = c && (l > 3 ? p.bit(7, 0) : p.bit(4, 1));
    bmicSensor = c && l > 1 && p.bit(5, 1);
    driveEraseSupported = c && p.bit(4, 7);
    driveEraseEnabled = c && l > 2 && p.bit(6, 0);

    const FeaturePage erase(senseFeature, true, 0x04, 0x02);
    if (erase.found()) {
      setFlag(controller, AC::ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED, sanitize);
      setFlag(controller, AC::ATTR_NAME_DRIVE_ERASE_ENABLED, driveEraseEnabled);
      setFlag(controller, AC::ATTR_NAME_DRIVE_ERASE_SUPPORTED, driveEraseSupported);
      const uint16_t l2 = erase.length();
      if (l2 != 0) {
        setFlag(controller, AC::ATTR_NAME_DRIVE_ERASE_ON_RAID, erase.bit(4, 0));
        setFlag(controller, AC::ATTR_NAME_DRIVE_ERASE_ON_HBA, erase.bit(4, 1));
        setFlag(controller, AC::ATTR_NAME_DRIVE_ERASE_ON_MIXED, erase.bit(4, 2));
        if (l2 > 1) {
          setFlag(controller, AC::ATTR_NAME_SANITIZE_ON_RAID, erase.bit(5, 0));
          setFlag(controller, AC::ATTR_NAME_SANITIZE_ON_HBA, erase.bit(5, 1));
          setFlag(controller, AC::ATTR_NAME_SANITIZE_ON_MIXED, erase.bit(5, 2));
        }
      }
      const bool lock = l2 > 2 && erase.bit(6, 0);
      setFlag(controller, AC::ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED, lock);
      setFlag(controller, AC::ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED, lock);
    }
  } else {
    sanitize = identify::extraFlag(identify, 11) && Mask::m_SanitizeSupport;
    logicalDriveErase = ReadArrayControllerInfo::isExtraControllerFlagsValid(identify) &&
                        !bitAt(identify, identify::kExtraControllerFlags, 6);
    modifyRebuildMode = identify::extraFlag(identify, 10);
    rollback = identify::evenMoreFlag(identify, 22);
    rapidParityInit = identify::evenMoreFlag(identify, 16);
    enhancedRpi = identify::evenMoreFlag(identify, 23);
    rapidRebuild = identify::evenMoreFlag(identify, 29);
    allRaidRpi = identify::extraFlag(identify, 18);
    bmicSensor = identify::extraFlag(identify, 17);
    driveEraseSupported = featureBit(identify, 0, 0);
    driveEraseEnabled = featureBit(identify, 0, 1);
    setFlag(controller, AC::ATTR_NAME_DRIVE_ERASE_ON_RAID, true);
    setFlag(controller, AC::ATTR_NAME_DRIVE_ERASE_ON_HBA, false);
    setFlag(controller, AC::ATTR_NAME_DRIVE_ERASE_ON_MIXED, false);
  }
  setFlag(controller, AC::ATTR_NAME_BMIC_SENSOR_SUPPORTED, bmicSensor);
  if (!controller.isVantleArrayMode()) return;
  setFlag(controller, AC::ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED, sanitize);
  setFlag(controller, AC::ATTR_NAME_LOGICAL_DRIVE_ERASE_SUPPORTED, logicalDriveErase);
  setFlag(controller, AC::ATTR_NAME_MODIFY_REBUILD_MODE_SUPPORTED, modifyRebuildMode);
  setFlag(controller, AC::ATTR_NAME_IS_ROLLBACK_SUPPORTED, rollback);
  setFlag(controller, AC::ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED, rapidParityInit);
  setFlag(controller, AC::ATTR_NAME_ENHANCED_RPI_SUPPORTED, enhancedRpi);
  setFlag(controller, AC::ATTR_NAME_RAPID_REBUILD_SUPPORTED, rapidRebuild);
  setFlag(controller, AC::ATTR_NAME_ALL_RAID_RPI_SUPPORTED,
          allRaidRpi && controller.getValueFor(AC::ATTR_NAME_CONTROLLER_OEM_ID) == AC::ATTR_VALUE_CONTROLLER_OEM_ID_WENSLOW);
  setFlag(controller, AC::ATTR_NAME_DRIVE_ERASE_ENABLED, driveEraseEnabled);
  setFlag(controller, AC::ATTR_NAME_DRIVE_ERASE_SUPPORTED, driveEraseSupported);
}

void ReadArrayControllerInfo::publishControllerIOInfo(Schema::ArrayController& controller, const Bytes& identify,
                                                      const Bytes& senseFeature, bool useSenseFeature) {
  bool latency, bypass, advancedWrites;
  if (useSenseFeature) {
    const FeaturePage p(senseFeature, true, 0x08, 0x01);
    latency = p.counts() && p.bit(4, 0);
    bypass = p.counts() && p.bit(4, 1);
    advancedWrites = p.counts() && p.bit(4, 3);
  } else {
    latency = identify::evenMoreFlag(identify, 30);
    bypass = identify::evenMoreFlag(identify, 17) && Mask::m_VantlePathSupport;
    advancedWrites = false;
  }
  if (!controller.isVantleArrayMode()) return;
  setFlag(controller, AC::ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED, latency);
  setFlag(controller, AC::ATTR_NAME_IO_BYPASS_SUPPORTED, bypass);
  setFlag(controller, AC::ATTR_NAME_IO_ACCEL_ADVANCED_WRITES_SUPPORTED, advancedWrites);
}

void ReadArrayControllerInfo::publishControllerMiscInfo(Schema::ArrayController& controller, const Bytes& identify,
                                                        const Bytes& senseFeature, bool useSenseFeature) {
  struct {
    bool diagnostic = false, inconsistency = false, vodSupported = false, vodEnabled = false, aceSupported = false,
         aceEnabled = false, moveLunSupported = false, moveLunEnabled = false, profilingSupported = false,
         profilingEnabled = false, dcache = false, icache = false, clearNvram = false, familyId = false,
         missingDriveCount = false, debugToken = false;
  } f;
  if (useSenseFeature) {
    const FeaturePage p(senseFeature, true, 0x0C, 0x01);
    f.diagnostic = p.bit(4, 0);
    f.inconsistency = p.bit(4, 4);
    f.vodSupported = f.vodEnabled = p.bit(5, 0);
    f.aceSupported = f.aceEnabled = p.bit(5, 1);
    f.moveLunSupported = p.bit(5, 3);
    f.moveLunEnabled = p.bit(6, 1);
    f.profilingSupported = p.bit(5, 4);
    f.profilingEnabled = p.bit(6, 2);
    f.dcache = p.bit(5, 6);
    f.icache = p.bit(5, 7);
    f.clearNvram = p.bit(7, 0);
    f.familyId = p.bit(7, 1);
    f.missingDriveCount = p.bit(7, 2);
    f.debugToken = p.bit(7, 7);
    setFlag(controller, AC::ATTR_NAME_SIGNED_FIRMWARE_BYPASS, p.bit(6, 0));
    setFlag(controller, AC::ATTR_NAME_SIGNED_FIRMWARE_REQUIRED, p.bit(5, 5));
  } else {
    f.diagnostic = (u8At(identify, identify::kControllerFlags) >> 1) & 1u;
    f.inconsistency = identify::evenMoreFlag(identify, 4);
    f.vodSupported = featureBit(identify, 0, 2);
    f.vodEnabled = featureBit(identify, 0, 3);
    f.aceSupported = featureBit(identify, 0, 4);
    f.aceEnabled = featureBit(identify, 0, 5);
    f.moveLunSupported = featureBit(identify, 4, 2);
    f.moveLunEnabled = featureBit(identify, 4, 3);
    f.profilingSupported = featureBit(identify, 4, 4);
    f.profilingEnabled = featureBit(identify, 4, 5);
    f.dcache = identify::extraFlag(identify, 20);
    f.icache = identify::extraFlag(identify, 21);
    if (controller.getValueFor(AC::ATTR_NAME_CONTROLLER_NAME) == AC::ATTR_VALUE_CONTROLLER_NAME_TEMBLIN)
      f.vodSupported = f.vodEnabled = true;
  }
  if (!controller.isVantleArrayMode()) return;
  setFlag(controller, AC::ATTR_NAME_VOD_SUPPORTED, f.vodSupported);
  setFlag(controller, AC::ATTR_NAME_VOD_ENABLED, f.vodEnabled);
  setFlag(controller, AC::ATTR_NAME_ACE_SUPPORTED, f.aceSupported);
  setFlag(controller, AC::ATTR_NAME_ACE_ENABLED, f.aceEnabled);
  setFlag(controller, AC::ATTR_NAME_MOVE_LUN_SUPPORTED, f.moveLunSupported);
  setFlag(controller, AC::ATTR_NAME_MOVE_LUN_ENABLED, f.moveLunEnabled);
  setFlag(controller, AC::ATTR_NAME_LUN_PROFILING_SUPPORTED, f.profilingSupported);
  setFlag(controller, AC::ATTR_NAME_LUN_PROFILING_ENABLED, f.profilingEnabled);
  setFlag(controller, AC::ATTR_NAME_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL, f.inconsistency);
  setFlag(controller, AC::ATTR_NAME_DIAGNOSTIC_MODE_ENABLED, f.diagnostic);
  setFlag(controller, AC::ATTR_NAME_DCACHE_ERROR_HANDLING_SUPPORTED, f.dcache);
  setFlag(controller, AC::ATTR_NAME_ICACHE_ERROR_HANDLING_SUPPORTED, f.icache);
  setFlag(controller, AC::ATTR_NAME_CLEAR_NVRAM_SUPPORTED, f.clearNvram);
  setFlag(controller, AC::ATTR_NAME_FAMILY_ID_SUPPORTED, f.familyId);
  setFlag(controller, AC::ATTR_NAME_MISSING_DRIVE_COUNT_SUPPORTED, f.missingDriveCount);
  setFlag(controller, AC::ATTR_NAME_DEBUG_TOKEN_SUPPORTED, f.debugToken);
}

void ReadArrayControllerInfo::publishIdentifyControllerSupportInfo(Schema::ArrayController& controller, const Bytes&,
                                                                   const Bytes& senseFeature, bool useSenseFeature) {
  const FeaturePage p(senseFeature, useSenseFeature, 0x0E, 0x04);
  setFlag(controller, AC::ATTR_NAME_CONTROLLER_SUPPORTS_REBOOT_REASONS, p.counts() && p.bit(4, 1));
}

void ReadArrayControllerInfo::publishControllerParamsInfo(Schema::ArrayController& controller, const Bytes&,
                                                          const Bytes& senseFeature, bool useSenseFeature) {
  const FeaturePage p(senseFeature, useSenseFeature, 0x0E, 0x05);
  const bool c = p.counts();
  setFlag(controller, AC::ATTR_NAME_CONNECTOR_MODE_RUNTIME_CHANGE_SUPPORTED, c && p.bit(4, 0));
  setFlag(controller, AC::ATTR_NAME_NOTIFY_DRIVER_ON_EVENT_SUPPORTED, c && p.bit(4, 1));
  setFlag(controller, AC::ATTR_NAME_PCIE_RELAXED_ORDERING_SUPPORTED, c && p.bit(4, 2));
  setFlag(controller, AC::ATTR_NAME_EXPANDER_MINIMUM_SPINUP_TIME_SUPPORTED, c && p.bit(4, 3));
}

void ReadArrayControllerInfo::publishTarrowInfo(Schema::ArrayController& controller, const Bytes&,
                                                const Bytes& senseFeature, bool useSenseFeature) {
  const FeaturePage p(senseFeature, useSenseFeature, 0x0B, 0x01);
  setFlag(controller, AC::ATTR_NAME_SMR_VIRTUALIZATION_SUPPORTED, p.counts() && p.bit(4, 0));
}

}  // namespace Operations
