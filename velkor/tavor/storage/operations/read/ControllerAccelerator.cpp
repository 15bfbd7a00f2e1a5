// The array accelerator (the controller cache): board, status and state,
// disable reason, flash-backed cache, batteries and cache module; then the
// cache sizes, or the transformation memory when the cache is not usable.
#include <cstdint>
#include <string>

#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/core/Lists.h"
#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ReadArrayControllerInfo.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;
using namespace controller_info;

namespace accel {
constexpr std::size_t kConfigurationFlags = 15, kFixedLength = 24, kStatus = 32, kDisableCode = 36;
constexpr std::size_t kBatteryCount = 40, kBatteryStatus = 42, kFailedBatteries = 208, kBoardPresent = 210;
constexpr std::size_t kAutoRev = 221, kInstalledBatteries = 228, kSupportFlags = 230, kDetailedStatus = 248;
constexpr uint32_t kErrorBits = 0xFFF4EFE0u;
// Subsystem information.
constexpr std::size_t kSubsystemLength = 704, kModuleDataWidth = 1256, kModuleTransferRate = 1258;
}  // namespace accel

// The cache state of a disable code (the second mapping of the codes).
const char* cacheStateFor(uint16_t code) {
  static const char* const kStates[] = {
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_WRONG_BOARD,
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES,
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_REQUIRES_REBOOT,
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_LOW_RESOURCES,
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_ACCEL_BOARD_NOT_ATTACHED,
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_EXPAND_IN_PROGRESS,
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_SNAPSHOT_IN_PROGRESS,
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES_ON_REDUNDANT_CONTROLLER,
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_CACHE_SIZE_MISMATCH,
      nullptr,
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_PELION_ENABLER_MISSING,
      nullptr,
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_KANDREL_CAPACITOR_CHARGE_IS_LOW,
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_KANDREL_FLASH_MEMORY_ERASING,
      nullptr,
      nullptr,
      nullptr,
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_READ_ERROR,
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_WRITE_ERROR,
      nullptr,
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_EXCESSIVE_ECC_ERRORS,
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_EXCESSIVE_ECC_ERRORS_AT_POST,
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_BATTERY_WAS_HOT_REMOVED,
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_NOT_ENOUGH_BATTERIES,
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_MODULE_NOT_SUPPORTED_BY_FIRMWARE,
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_UNSUPPORTED_BATTERIES,
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_KANDREL_CAPACITOR_NOT_ATTACHED,
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_KANDREL_BACKUP_OPERATION_FAILED,
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_KANDREL_RESTORE_OPERATION_FAILED,
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_KANDREL_HARDWARE_FAILURE,
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_KANDREL_CAPACITOR_CHARGE_FAILED,
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_INCOMPATIBLE_CACHE_MODULE,
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_CHARGER_FAILED,
      AC::ATTR_VALUE_CACHE_STATE_DISABLED_CABLE_ERROR,
  };
  const char* state = code < sizeof kStates / sizeof kStates[0] ? kStates[code] : nullptr;
  return state != nullptr ? state : AC::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_DIRVA;
}

unsigned bitsSet16(uint16_t value) {
  unsigned count = 0;
  for (unsigned n = 0; n < 16; ++n) count += (value >> n) & 1u;
  return count;
}

bool usable(const Core::Device& controller) {
  return controller.getValueFor(AC::ATTR_NAME_CACHE_OPERATIONS_SUPPORTED) == AC::ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_TRUE &&
         (controller.getValueFor(AC::ATTR_NAME_IS_SOFTWARE_RAID) == AC::ATTR_VALUE_IS_SOFTWARE_RAID_FALSE ||
          controller.getValueFor(AC::ATTR_NAME_CACHE_BOARD_PRESENT) == AC::ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE);
}

}  // namespace

void ReadArrayControllerInfo::publishAcceleratorInfo(Schema::ArrayController& controller, const Bytes& c,
                                                     const Bytes& identify, const Bytes* subsystem,
                                                     const Bytes& senseFeature, bool useSenseFeature) {
  controller.Clear(AC::ATTR_NAME_CACHE_STATUS);
  controller.Clear(AC::ATTR_NAME_CACHE_STATE);
  controller.Clear(AC::ATTR_NAME_WAIT_FOR_CACHE_ROOM);
  std::string status = AC::ATTR_VALUE_CACHE_STATUS_OK;
  std::string state;
  const uint32_t word = u32At(c, accel::kStatus);
  const uint16_t code = u16At(c, accel::kDisableCode);
  const bool disabled = word & 0x06u;

  bool dirty = false;
  const uint8_t features3 = u8At(identify, identify::kFeaturesSupported + 3);
  if ((features3 & 0x06) == 0x06) {
    set(controller, AC::ATTR_NAME_CACHE_AUTO_REVISION, u8Value(u8At(c, accel::kAutoRev)));
    dirty = (u8At(c, accel::kDetailedStatus + 2) & 0x01) && controller.hasAttribute(AC::ATTR_NAME_LOGICAL_DRIVE_COUNT) &&
            Conversion::toNumber<uint64_t>(controller.getValueFor(AC::ATTR_NAME_LOGICAL_DRIVE_COUNT)) != 0;
  }
  const uint8_t board = u8At(c, accel::kBoardPresent);
  setFlag(controller, AC::ATTR_NAME_CACHE_BOARD_PRESENT, board != 0);

  if (usable(controller)) {
    setFlag(controller, AC::ATTR_NAME_CACHE_DISABLED, disabled);
    controller.Clear(AC::ATTR_NAME_CACHE_STATE_DISABLE_CODE);
    if (disabled) set(controller, AC::ATTR_NAME_CACHE_STATE_DISABLE_CODE, Schema::ArrayController::cacheDisableCode(code));
    if (!(word & 0x01u)) {
      status = AC::ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED;
      if (disabled) {
        status = (word & 0x04u) ? AC::ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED
                                : AC::ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED;
        if (code == 0) {
          if (!dirty) {
            state = cacheStateFor(code);
            controller.SetControllerStatusNotOk(AC::ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM);
          }
        } else {
          state = cacheStateFor(code);
          if (code == 17 || code == 18) controller.SetControllerStatusNotOk(AC::ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM);
        }
      }
    }
  }
  if (word & (1u << 3)) state = AC::ATTR_VALUE_CACHE_STATE_VALID_DATA_FOUND_IN_CACHE;
  if (word & (1u << 4)) state = AC::ATTR_VALUE_CACHE_STATE_ERROR_POSSIBLE_DATA_LOSS_FROM_LOW_BATT;
  if (word & accel::kErrorBits) state = AC::ATTR_VALUE_CACHE_STATE_ERROR_DETECTED_RUN_DIRVA;
  if (word & (1u << 19)) {
    state = AC::ATTR_VALUE_CACHE_STATE_DISABLED_INCOMPATIBLE_CACHE_MODULE;
    controller.SetControllerStatusNotOk(AC::ATTR_VALUE_CONTROLLER_STATE_INCOMPATIBLE_CACHE_MODULE_ATTACHED);
  }
  if (word & (1u << 17)) setFlag(controller, AC::ATTR_NAME_FLASH_MEMORY_DETACHED, true);

  const uint8_t support = u8At(c, accel::kSupportFlags);
  setFlag(controller, AC::ATTR_NAME_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM, support & 0x04);
  if (support & 0x04)
    setFlag(controller, AC::ATTR_NAME_WAIT_FOR_CACHE_ROOM, u8At(c, accel::kConfigurationFlags) & 0x04);
  setFlag(controller, AC::ATTR_NAME_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE, support & 0x20);
  const bool flashBacked = bitAt(identify, identify::kYetMoreControllerFlags, 31);
  setFlag(controller, AC::ATTR_NAME_KANDREL_SUPPORTED, flashBacked);
  if (flashBacked) setFlag(controller, AC::ATTR_NAME_KANDREL_INSTALLED, word & (1u << 16));

  if (dirty) state = AC::ATTR_VALUE_CACHE_STATE_DISABLED_DIRTY_CORBEL_CACHE;
  if (identify::evenMoreFlag(identify, 27)) state = AC::ATTR_VALUE_CACHE_STATE_DEGRADED_MODULE_RUNNING_AT_FAILSAFE_SPEED;
  publish(controller, AC::ATTR_NAME_CACHE_STATUS, status);
  publish(controller, AC::ATTR_NAME_CACHE_STATE, state);

  for (const char* name : {AC::ATTR_NAME_CACHE_SIZE_READ, AC::ATTR_NAME_CACHE_SIZE_WRITE, AC::ATTR_NAME_CACHE_SIZE_TOTAL,
                           AC::ATTR_NAME_CACHE_SIZE_TOTAL_BACKED, AC::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BACKED,
                           AC::ATTR_NAME_CACHE_RATIO, AC::ATTR_NAME_BATTERY_PACK_COUNT, AC::ATTR_NAME_BATTERY_GOOD_COUNT,
                           AC::ATTR_NAME_BATTERY_STATUS, AC::ATTR_NAME_BATTERY_FAILED_LIST})
    controller.Clear(name);

  const uint16_t batteries = u16At(c, accel::kBatteryCount);
  if (batteries != 0) {
    publish(controller, AC::ATTR_NAME_BATTERY_PACK_COUNT, decimal(batteries));
    const std::string family = controller.getValueFor(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY);
    const uint16_t charged = u16At(c, accel::kBatteryStatus);
    if (family == AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MERVALE || family == AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PYXEN ||
        family == AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OEM1 || family == AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SANTORE)
      publish(controller, AC::ATTR_NAME_BATTERY_GOOD_COUNT, decimal(charged));
    const uint16_t failed = u16At(c, accel::kFailedBatteries);
    if (failed != 0) {
      Core::List<Core::AttributeValue> list;
      for (unsigned n = 0; n < 16; ++n)
        if ((failed >> n) & 1u) list.push_back(u8Value(static_cast<uint8_t>(n)));
      // A list's own text may be empty: it is stored as it is.
      set(controller, AC::ATTR_NAME_BATTERY_FAILED_LIST, Core::AttributeValue(Common::Any(list)));
    }
    std::string battery = AC::ATTR_VALUE_BATTERY_STATUS_OK;
    if (board == 0) {
      battery.clear();
    } else if (failed != 0) {
      battery = AC::ATTR_VALUE_BATTERY_STATUS_FAILED;
    } else if (disabled) {
      if (code == 1 || code == 12) battery = AC::ATTR_VALUE_BATTERY_STATUS_NOT_FULLY_CHARGED;
    } else {
      const unsigned expected = u32At(c, accel::kFixedLength) > 228 ? bitsSet16(u16At(c, accel::kInstalledBatteries))
                                                                   : batteries;
      if (bitsSet16(charged) < expected) battery = AC::ATTR_VALUE_BATTERY_STATUS_NOT_FULLY_CHARGED;
    }
    publish(controller, AC::ATTR_NAME_BATTERY_STATUS, battery);
  }
  const bool splitCache = controller.getValueFor(AC::ATTR_NAME_HAS_SPLITCACHE) == AC::ATTR_VALUE_HAS_SPLITCACHE_TRUE;
  if (subsystem != nullptr) {
    const uint32_t length = u32At(*subsystem, accel::kSubsystemLength);
    if (length > accel::kModuleDataWidth)
      publish(controller, AC::ATTR_NAME_CACHE_MODULE_MEMORY_DATA_WIDTH, u16Value(u16At(*subsystem, accel::kModuleDataWidth)));
    if (length > accel::kModuleTransferRate)
      publish(controller, AC::ATTR_NAME_CACHE_MODULE_MEMORY_TRANSFER_RATE,
              u16Value(u16At(*subsystem, accel::kModuleTransferRate)));
  }
  if (usable(controller)) {
    publishCacheSizeInfo(controller, c, identify, senseFeature, useSenseFeature, splitCache);
    set(controller, LD::ATTR_NAME_NO_BATTERY_WRITE_CACHE,
        (u8At(c, accel::kConfigurationFlags) & 0x02) ? LD::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED
                                                     : LD::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED);
  } else {
    controller.Clear(AC::ATTR_NAME_CACHE_STATUS);
    if (splitCache) publishCacheSizeInfo(controller, c, identify, senseFeature, useSenseFeature, true);
    const uint32_t memory = controller.getTransformationMemorySize();
    set(controller, AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, decimal(memory * 2u));
    set(controller, AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE_KB, decimal(memory));
    setFlag(controller, AC::ATTR_NAME_POWERLESS_TRANSFORMATION_SUPPORT, controller.getPowerlessTransformSupport());
  }
}

}  // namespace Operations
