// The cache, battery and backup properties of a library controller. Rows
// that copy a decimal, a flag or a code are tables; the sizes and the ratio
// follow in code.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/tavor/TavorAdapterLine.h"
#include "velkor/model/AttributeTranslation.h"
#include "velkor/tavor/common/Conversion.h"

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;

// A size in the library's units to the controller's: single precision,
// truncated to 64 bits, the low 32 bits shifted right by 11.
int32_t cacheSize(const std::string& text) {
  const float f = static_cast<float>(std::strtod(text.c_str(), nullptr));
  const int64_t wide = std::fabs(f) < 9.2e18f ? static_cast<int64_t>(f) : std::numeric_limits<int64_t>::min();
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide)) >> 11);
}

// A code from the value text's tail after the given prefix.
struct TailCodeRow {
  const char* attribute;
  const char* prefix;
  const char* const* tails;  // null-terminated; the index is the code
  int32_t VelkAdapter::*property;
};

const char* const kCacheStatus[] = {"NOT_CONFIGURED", "OK", "PERMANENTLY_DISABLED", "TEMPORARILY_DISABLED", nullptr};
const char* const kBackupPower[] = {"UNINITIALIZED", "DISCONNECTED", "CHARGING",       "CHARGED",
                                    "NOT_CHARGED",   "HOT_REMOVED",  "CHARGE_TIMEOUT", "FAILURE", nullptr};
const char* const kBatteryStatus[] = {"FAILED", "OK", "NOT_FULLY_CHARGED", nullptr};
const char* const kHardwareError[] = {"NO_ERROR",
                                      "NOT_RESPONDING",
                                      "REGION_ERROR",
                                      "ENABLE_PROTECTION_ERROR",
                                      "NAND_FLASH_CLEANUP_ERROR",
                                      "SET_PRESERVATION_ERROR",
                                      "CHARGE_START_ERROR",
                                      "CHECK_PRESERVATION_ERROR",
                                      "NAND_ERASE_ERROR",
                                      "UNKNOWN_ERROR",
                                      nullptr};

bool pickCode(const std::string& text, const char* prefix, const char* const* tails, int32_t& code) {
  for (int32_t i = 0; tails[i] != nullptr; ++i)
    if (text == std::string(prefix) + tails[i]) {
      code = i;
      return true;
    }
  return false;
}

}  // namespace

void TavorAdapterLine::readCacheAndBackup(VelkAdapter& a) {
  const DevicePtr d = a.getVantleArrayAdapterDevicePtr();
  if (!d) return;
  std::string text;
  auto read = [&](const char* name) { return GetValueForAttribute(d, name, text); };
  auto decimal = [&](const std::string& t) { return static_cast<int32_t>(Conversion::toNumber<int64_t>(t)); };
  auto readable = [&](const char* name) {
    std::string readableName, value;
    TranslateAttributesPair(name, text, readableName, value);
    return value;
  };

  if (read("ATTR_NAME_CACHE_SIZE_TOTAL")) {
    const float f = static_cast<float>(std::strtod(text.c_str(), nullptr)) * (1.0f / 1024.0f) * 0.5f;
    a.cacheMemory_ = f >= -2147483648.0f && f < 2147483648.0f ? static_cast<uint32_t>(static_cast<int32_t>(f))
                                                               : static_cast<uint32_t>(std::numeric_limits<int32_t>::min());
  }

  struct FlagRow {
    const char* attribute;
    const char* trueText;
    bool VelkAdapter::*property;
  };
  static const FlagRow kSettings[] = {
      {"ATTR_NAME_WAIT_FOR_CACHE_ROOM", "ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE", &VelkAdapter::waitForCacheRoom_},
      {"ATTR_NAME_NO_BATTERY_WRITE_CACHE", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED", &VelkAdapter::noBatteryWriteCache_},
      {"ATTR_NAME_CACHE_HAS_BBWC", "ATTR_VALUE_CACHE_HAS_BBWC_TRUE", &VelkAdapter::cacheHasBatteryBackedWriteCache_},
  };
  if (read("ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE")) a.writeCacheBypassThreshold_ = decimal(text);
  for (const FlagRow& row : kSettings)
    if (read(row.attribute)) a.*row.property = text == row.trueText;

  int32_t code = 0;
  if (read("ATTR_NAME_CACHE_STATUS") && pickCode(text, "ATTR_VALUE_CACHE_STATUS_", kCacheStatus, code))
    a.cacheStatus_ = static_cast<EnumCacheStatus>(code);
  if (read("ATTR_NAME_CACHE_STATE")) a.cacheState_ = readable("ATTR_NAME_CACHE_STATE");
  // The reason of a disabled cache: its message table comes with the
  // controller's diagnostics and is not built yet, so a present code leaves
  // both values; an absent one clears the code.
  if (!read("ATTR_NAME_CACHE_STATE_DISABLE_CODE")) a.cacheStateDisabledReason_ = 255;

  if (read("ATTR_NAME_SUPERCAP_TEMPERATURE")) a.capacitorTemperature_ = text;
  if (read("ATTR_NAME_BATTERY_STATUS")) a.batteryOrCapacitorStatus_ = readable("ATTR_NAME_BATTERY_STATUS");
  if (read("ATTR_NAME_BATTERY_PACK_COUNT")) a.batteryOrCapacitorCount_ = text;

  if (read("ATTR_NAME_CACHE_RATIO")) {
    const size_t bar = text.rfind('_');
    const std::string tail = bar == std::string::npos ? text : text.substr(bar + 1);
    if (!tail.empty()) {
      const int32_t write = Conversion::toNumber<int32_t>(tail);
      a.writeCachePercentage_ = write;
      a.readCachePercentage_ = 100 - write;
    }
  }
  struct SizeRow {
    const char* attribute;
    int32_t VelkAdapter::*property;
  };
  static const SizeRow kSizes[] = {
      {"ATTR_NAME_CACHE_SIZE_READ", &VelkAdapter::readCacheSize_},
      {"ATTR_NAME_CACHE_SIZE_WRITE", &VelkAdapter::writeCacheSize_},
      {"ATTR_NAME_CACHE_SIZE_TOTAL_BACKED", &VelkAdapter::batteryBackedCacheSize_},
      {"ATTR_NAME_CACHE_SIZE_TOTAL_NON_BACKED", &VelkAdapter::nonBatteryBackedCacheSize_},
  };
  for (const SizeRow& row : kSizes)
    if (read(row.attribute)) a.*row.property = cacheSize(text);

  static const TailCodeRow kCodes[] = {
      {"ATTR_NAME_BACKUP_POWER_STATUS", "ATTR_VALUE_BACKUP_POWER_STATUS_", kBackupPower,
       &VelkAdapter::fenlowBackupPowerStatus_},
      {"ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_", kBatteryStatus, &VelkAdapter::fenlowBackupBatteryStatus_},
      {"ATTR_NAME_BACKUP_HARDWARE_ERROR", "ATTR_VALUE_BACKUP_HARDWARE_ERROR_", kHardwareError,
       &VelkAdapter::fenlowBackupHardWareError_},
  };
  struct NumberRow {
    const char* attribute;
    int32_t VelkAdapter::*property;
  };
  static const NumberRow kNumbers[] = {
      {"ATTR_NAME_BATTERY_GOOD_COUNT", &VelkAdapter::fenlowBackupBatteryGoodCount_},
      {"ATTR_NAME_BATTERY_FAILED_LIST", &VelkAdapter::fenlowBackupBatteryFailedList_},
      {"ATTR_NAME_BATTERY_PACK_COUNT", &VelkAdapter::fenlowBackupBatteryPackCount_},
      {"ATTR_NAME_TOTAL_NUMBER_OF_BACKUPS", &VelkAdapter::totalNumberOfFenlowBackups_},
      {"ATTR_NAME_LAST_BACKUP_TIME", &VelkAdapter::lastFenlowBackupTime_},
      {"ATTR_NAME_LAST_RESTORE_TIME", &VelkAdapter::restoreFenlowBackupTime_},
      {"ATTR_NAME_FENLOW_BACKUP_VERSION_MAJOR", &VelkAdapter::fenlowBackupMajorVersion_},
      {"ATTR_NAME_FENLOW_BACKUP_VERSION_MINOR", &VelkAdapter::fenlowBackupMinorVersion_},
  };
  for (const TailCodeRow& row : kCodes)
    if (read(row.attribute) && pickCode(text, row.prefix, row.tails, code)) a.*row.property = code;
  for (const NumberRow& row : kNumbers)
    if (read(row.attribute)) a.*row.property = decimal(text);
  static const FlagRow kPreservation[] = {
      {"ATTR_NAME_FENLOW_BACKUP_PRESERVATION_ENABLE", "ATTR_VALUE_FENLOW_BACKUP_PRESERVATION_ENABLE_TRUE",
       &VelkAdapter::fenlowBackupPreservationStatus_},
      {"ATTR_NAME_FENLOW_BACKUP_PRESERVATION_SET", "ATTR_VALUE_FENLOW_BACKUP_PRESERVATION_SET_TRUE",
       &VelkAdapter::fenlowBackupPreservationSet_},
  };
  for (const FlagRow& row : kPreservation)
    if (read(row.attribute)) a.*row.property = text == row.trueText;
}
