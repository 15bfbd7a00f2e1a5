#include "tolmar/processors/ctrlshow/PropertyBlockTexts.h"

#include <cstdio>
#include <iterator>

namespace tolmar {

namespace {

const char* const kCcModes[] = {"Disabled", "Sequential", "Concurrent", "Invalid"};
const char* const kCcStates[] = {"Stopped", "Ready", "Active", "Aborted", "Unknown"};
const char* const kPrModes[] = {"Auto", "Manual", "Disable"};
const char* const kDetectionTypes[] = {"Disabled", "Enabled, High latency is OK",
                                       "Enabled, High latency is Not OK",
                                       "Enabled, Use NVDATA value"};
const char* const kErrorThresholds[] = {"Every 8 Hours", "Every 1 Hours", "Every 15 minutes",
                                        "Every 5 minutes"};
const char* const kBootModes[] = {"Stop on errors", "Pause on errors", "Ignore errors",
                                  "Safe mode on errors"};
// Behaviour codes by number; null where a code has no name.
const char* const kBehaviours[] = {"NONE", "SSCR0", "R0", "ALLR0", nullptr, "EPD", "JBOD"};

template <size_t N>
std::string fromTable(const char* const (&table)[N], unsigned index, const char* otherwise) {
  return index < N ? table[index] : otherwise;
}

// One advanced auto-configuration setting: the row is shown when the
// supported record has any of the mask's bits; its value comes from the
// current record's bits.
enum class Advanced : uint8_t {
  kSesManagement,
  kSecureSed,
  kLowLatency,
  kBadBbuLatency,
  kErrorRecovery,
  kFailOnError,
  kSmartMode,
  kPinnedCache,
  kMultipath,
  kExtendedCopy,
  kMultiInit,
  kFailOnReadError,
  kDiscardPinnedCache,
};

struct AdvancedSetting {
  uint8_t byte;
  uint8_t mask;
  uint8_t shift;
  enum { kSetIsOn, kSetIsOff, kSetIsLow, kNumber } value;
};

AdvancedSetting settingOf(Advanced row) {
  switch (row) {
    case Advanced::kSesManagement:
      return {12, 0x04, 2, AdvancedSetting::kSetIsOff};
    case Advanced::kSecureSed:
      return {12, 0x02, 1, AdvancedSetting::kSetIsOn};
    case Advanced::kLowLatency:
      return {8, 0x03, 0, AdvancedSetting::kSetIsLow};
    case Advanced::kBadBbuLatency:
      return {8, 0x04, 2, AdvancedSetting::kSetIsLow};
    case Advanced::kErrorRecovery:
      return {8, 0x08, 3, AdvancedSetting::kSetIsOff};
    case Advanced::kFailOnError:
      return {8, 0x10, 4, AdvancedSetting::kSetIsOff};
    case Advanced::kSmartMode:
      return {8, 0x60, 5, AdvancedSetting::kNumber};
    case Advanced::kPinnedCache:
      return {8, 0x80, 7, AdvancedSetting::kSetIsOff};
    case Advanced::kMultipath:
      return {9, 0x01, 0, AdvancedSetting::kSetIsOn};
    case Advanced::kExtendedCopy:
      return {9, 0x02, 1, AdvancedSetting::kSetIsOn};
    case Advanced::kMultiInit:
      return {9, 0x04, 2, AdvancedSetting::kSetIsOn};
    case Advanced::kFailOnReadError:
      return {9, 0x08, 3, AdvancedSetting::kSetIsOn};
    case Advanced::kDiscardPinnedCache:
      return {9, 0x30, 4, AdvancedSetting::kNumber};
  }
  return {0, 0, 0, AdvancedSetting::kNumber};
}

std::string advancedLabel(Advanced row, bool altSed, bool failDriveWording) {
  switch (row) {
    case Advanced::kSesManagement:
      return "SES Management";
    case Advanced::kSecureSed:
      return altSed ? "Auto Secure JBOD SED" : "Secure SED";
    case Advanced::kLowLatency:
      return "Low Latency";
    case Advanced::kBadBbuLatency:
      return "BadBBU Latency";
    case Advanced::kErrorRecovery:
      return "Error Recovery";
    case Advanced::kFailOnError:
      return failDriveWording ? "Fail Drive on Error" : "Fail PD on Error";
    case Advanced::kSmartMode:
      return "SMART Mode";
    case Advanced::kPinnedCache:
      return "Pinned Cache";
    case Advanced::kMultipath:
      return "Multipath";
    case Advanced::kExtendedCopy:
      return "Extended copy";
    case Advanced::kMultiInit:
      return "Multi Init";
    case Advanced::kFailOnReadError:
      return "Fail Pd On Read MEError";
    case Advanced::kDiscardPinnedCache:
      return "Discard PinnedCache ";
  }
  return std::string();
}

std::string advancedValue(const AdvancedSetting& setting, uint8_t currentByte) {
  const uint8_t bits = currentByte & setting.mask;
  switch (setting.value) {
    case AdvancedSetting::kSetIsOn:
      return bits != 0 ? "ON" : "OFF";
    case AdvancedSetting::kSetIsOff:
      return bits != 0 ? "OFF" : "ON";
    case AdvancedSetting::kSetIsLow:
      return bits != 0 ? "LOW" : "OFF";
    case AdvancedSetting::kNumber:
      return std::to_string(bits >> setting.shift);
  }
  return std::string();
}

constexpr Advanced kPersonalityOrder[] = {
    Advanced::kSesManagement,      Advanced::kSecureSed,     Advanced::kLowLatency,
    Advanced::kBadBbuLatency,      Advanced::kErrorRecovery, Advanced::kFailOnError,
    Advanced::kSmartMode,          Advanced::kPinnedCache,   Advanced::kMultipath,
    Advanced::kExtendedCopy,       Advanced::kMultiInit,     Advanced::kFailOnReadError,
    Advanced::kDiscardPinnedCache,
};
constexpr Advanced kAutoConfigOrder[] = {
    Advanced::kSesManagement, Advanced::kSecureSed,    Advanced::kMultipath,
    Advanced::kMultiInit,     Advanced::kLowLatency,   Advanced::kBadBbuLatency,
    Advanced::kErrorRecovery, Advanced::kFailOnError,  Advanced::kSmartMode,
    Advanced::kPinnedCache,   Advanced::kExtendedCopy,
};

}  // namespace

std::string scheduleStartText(const std::tm& start) {
  char text[64];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d, %02d:00:00", start.tm_mon + 1, start.tm_mday,
                start.tm_year + 1900, start.tm_hour);
  return text;
}

std::string delayHoursText(uint32_t seconds) {
  if (seconds == 0xFFFFFFFFu) return "Continuous";
  return std::to_string(seconds / 3600) + " hours";
}

std::string excludedListText(const std::vector<uint16_t>& ids) {
  if (ids.empty()) return "None";
  std::string text;
  for (uint16_t id : ids) {
    if (!text.empty()) text += ",";
    text += std::to_string(id);
  }
  return text;
}

std::string ccModeText(uint8_t mode) { return fromTable(kCcModes, mode, "Unknown"); }
std::string ccStateText(uint8_t state) { return fromTable(kCcStates, state, "Unknown"); }
std::string prModeText(uint8_t mode) { return fromTable(kPrModes, mode, ""); }
std::string detectionTypeText(uint8_t type) { return fromTable(kDetectionTypes, type, "Unknown"); }
std::string errorThresholdText(uint8_t threshold) {
  return fromTable(kErrorThresholds, threshold, "Unknown");
}
std::string biosBootModeText(uint8_t mode) { return fromTable(kBootModes, mode, kBootModes[0]); }

std::string personalityNames(uint8_t bits, bool altJbod) {
  std::string names;
  if (bits & 0x01) names += "RAID ";
  if (bits & 0x02) names += "HBA ";
  if (bits & 0x04) names += "SDS ";
  if (bits & 0x08) names += altJbod ? "eHBA" : "JBOD ";
  return names;
}

std::string supportedPersonalities(const uint8_t* record24, bool altJbod) {
  const uint8_t current = record24[0];
  if (current == 0) return std::string();
  for (int k = 0; k < 8; ++k) {
    if (record24[8 + 2 * k] == current) return personalityNames(record24[9 + 2 * k], altJbod);
  }
  return std::string();
}

std::string allowedBehaviours(uint16_t allowed) {
  std::string text;
  for (unsigned code = 0; code < 16; ++code) {
    if ((allowed & (1u << code)) == 0) continue;
    if (!text.empty()) text += " ";
    const char* name = code < std::size(kBehaviours) ? kBehaviours[code] : nullptr;
    text += name != nullptr ? name : "-";
  }
  return text;
}

std::string autoConfigBehaviourText(uint16_t code) {
  const char* name = code < std::size(kBehaviours) ? kBehaviours[code] : nullptr;
  return name != nullptr ? name : "";
}

std::string personalityBehaviourText(uint16_t code) {
  switch (code) {
    case 0:
      return "NONE";
    case 2:
      return "SINGLE DRIVE R0 ";
    case 5:
      return "EPD ";
    case 6:
      return "JBOD ";
    default:
      return "";
  }
}

std::vector<BlockRow> advancedAutoConfigRows(const uint8_t* supported16, const uint8_t* current16,
                                             AdvancedRowsOf block, bool altSed, bool oem3) {
  std::vector<BlockRow> rows;
  if ((current16[12] & 0x08) == 0) return rows;
  const bool personality = block == AdvancedRowsOf::kPersonality;
  const Advanced* order = personality ? kPersonalityOrder : kAutoConfigOrder;
  const size_t count = personality ? std::size(kPersonalityOrder) : std::size(kAutoConfigOrder);
  for (size_t i = 0; i < count; ++i) {
    const AdvancedSetting setting = settingOf(order[i]);
    if ((supported16[setting.byte] & setting.mask) == 0) continue;
    rows.push_back({0, advancedLabel(order[i], altSed, personality && oem3),
                    advancedValue(setting, current16[setting.byte])});
  }
  return rows;
}

}  // namespace tolmar
