// The battery records the controller returns, as opcodes, sizes and field
// offsets. Records are little-endian and packed; every one is zeroed before
// it is read.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tolmar::bbu {

// Direct commands (data from the controller unless named a write).
inline constexpr uint32_t kOpGetStatus = 0x05010000;
inline constexpr uint32_t kOpGetCapacityInfo = 0x05020000;
inline constexpr uint32_t kOpGetDesignInfo = 0x05030000;
inline constexpr uint32_t kOpGetMfcMfg2 = 0x010E0302;
inline constexpr uint32_t kOpGetProperties = 0x05050100;
inline constexpr uint32_t kOpSetProperties = 0x05050200;
inline constexpr uint32_t kOpGetModes = 0x05070100;
inline constexpr uint32_t kOpGetMfgInfo = 0x05070200;

// Answers of the status read that mean "no battery unit".
inline constexpr int32_t kStatusNotPresent = 34;
inline constexpr int32_t kStatusNotSupported = 1;

// Battery status record.
inline constexpr size_t kStatusSize = 64;
inline constexpr size_t kStatusType = 0;
inline constexpr size_t kStatusRevision = 1;
inline constexpr size_t kStatusTemperature = 6;  // u16, degrees Celsius
inline constexpr size_t kStatusFwBits = 8;       // u32
inline constexpr size_t kStatusRetentionHours = 46;

// Battery types of the status record.
inline constexpr uint8_t kTypeNone = 0;
inline constexpr uint8_t kTypeFixedName5 = 5;  // with revision 0: a fixed model name
inline constexpr uint8_t kTypeHoldwell = 6;    // capacitor pack with a flash module

// Capacity record.
inline constexpr size_t kCapacitySize = 48;

// Design record.
inline constexpr size_t kDesignSize = 64;
inline constexpr size_t kDesignMfgDate = 0;  // u32: day bits 0-4, month 5-8, year 9-24
inline constexpr size_t kDesignDeviceName = 26;
inline constexpr size_t kDesignDeviceNameWidth = 8;
inline constexpr size_t kDesignMode = 47;
inline constexpr size_t kDesignTransparentLearn = 48;

// Manufacturing data of the battery and memory module.
inline constexpr size_t kMfcMfg2Size = 32;

// Learn properties record.
inline constexpr size_t kPropertiesSize = 32;
inline constexpr size_t kPropsAutoLearnPeriod = 0;  // u32 seconds
inline constexpr size_t kPropsNextLearnTime = 4;    // u32 firmware time stamp
inline constexpr size_t kPropsLearnDelay = 8;
inline constexpr size_t kPropsAutoLearnMode = 9;  // 0 automatic, 1 disabled, 2 warn via event
inline constexpr size_t kPropsBbuMode = 10;
inline constexpr size_t kPropsLastLearnTime = 12;

// Holdwell module manufacturing record (memory module 1, capacitor pack 2).
inline constexpr size_t kMfgInfoSize = 64;

// Mode list: a u32 count, then 8-byte entries from byte 4.
inline constexpr size_t kModesHeadSize = 12;
inline constexpr size_t kModesFirstEntry = 4;
inline constexpr size_t kModeEntrySize = 8;
inline constexpr size_t kModeNumber = 0;
inline constexpr size_t kModeRetentionHours = 1;
inline constexpr size_t kModeServiceLife = 2;
inline constexpr size_t kModeFlags = 4;  // bit 0: transparent learn cycles
// Mode numbers are one byte: a longer list repeats numbers, and a count
// beyond this is not believed.
inline constexpr uint32_t kMaxModes = 256;

}  // namespace tolmar::bbu
