// Value texts of the property words that "/cx show <word>" shows as blocks
// of several rows: schedules, lists, personalities and auto-configuration.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace tolmar {

// One row of a property block: a property row when status is 0, else a
// failure row whose text is the failure text.
struct BlockRow {
  int32_t status;
  std::string label;
  std::string text;
};

// "MM/DD/YYYY, hh:00:00" of a schedule's local start time.
std::string scheduleStartText(const std::tm& start);
// A delay in seconds as whole hours: "Continuous" for 0xFFFFFFFF, else "%d hours".
std::string delayHoursText(uint32_t seconds);
// "None", or the ids joined by ",".
std::string excludedListText(const std::vector<uint16_t>& ids);
// The consistency-check mode and state names; "Unknown" past the tables.
std::string ccModeText(uint8_t mode);
std::string ccStateText(uint8_t state);
// Patrol-read mode: 0 "Auto", 1 "Manual", 2 "Disable"; empty otherwise.
std::string prModeText(uint8_t mode);
// Drive failure event options; "Unknown" past the tables.
std::string detectionTypeText(uint8_t type);
std::string errorThresholdText(uint8_t threshold);
// BIOS boot mode; any value past the table is the first mode.
std::string biosBootModeText(uint8_t mode);

// Personality names of a bit set, each with its trailing blank ("RAID HBA ");
// with altJbod the JBOD bit is named "eHBA".
std::string personalityNames(uint8_t bits, bool altJbod);
// The supported personalities of the current one in a 24-byte personality
// record; empty when none is listed.
std::string supportedPersonalities(const uint8_t* record24, bool altJbod);
// The behaviours of an allowed set, blank-separated ("NONE R0 EPD"); codes
// without a name are "-".
std::string allowedBehaviours(uint16_t allowed);
// Behaviour names as the auto-configuration row shows them ("" without one).
std::string autoConfigBehaviourText(uint16_t code);
// Behaviour names as the personality block shows them ("" without one).
std::string personalityBehaviourText(uint16_t code);

// The advanced auto-configuration rows, in order: those the supported
// record lists, valued from the current record. Empty when the current
// record has no advanced settings.
enum class AdvancedRowsOf { kPersonality, kAutoConfig };
std::vector<BlockRow> advancedAutoConfigRows(const uint8_t* supported16, const uint8_t* current16,
                                             AdvancedRowsOf block, bool altSed, bool oem3);

}  // namespace tolmar
