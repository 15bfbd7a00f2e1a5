// The adapter's cache battery (or battery-less backup unit) and its alarm.
//
// Offers:
//   FSA_BATTERY_INFO     the battery record (version 1 ends after byte pair 2)
//   FsaBattery           the public battery read (version 1 or 2)
//   FSA_ALARM_SETTING    the alarm record
//   FsaAlarm             the public alarm call: 0 read whether enabled, 1
//                        enable or disable, 2 sound or silence, 3 read
//                        whether sounding
#pragma once

#include <array>
#include <cstdint>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr FSA_STATUS kFsaNoBattery = 620;
inline constexpr FSA_STATUS kFsaNoAlarm = 604;

struct FSA_BATTERY_INFO {
  uint32_t validFlags = 0;
  uint32_t reserved0 = 0;
  uint32_t statusBits = 0;
  uint16_t temperature = 0;  // tenths of a kelvin
  int16_t current = 0;       // mA
  uint16_t designCapacity = 0;
  uint16_t fullChargeCapacity = 0;
  uint16_t remainingCapacity = 0;
  std::array<uint16_t, 2> reserved1{};
  uint16_t enhancedValue1 = 0;
  uint32_t nextReconditionDate = 0;
  uint32_t lastReconditionDate = 0;
  std::array<uint8_t, 2> bytePair1{};
  std::array<uint8_t, 2> bytePair2{};
  // Version 2 only.
  uint16_t enhancedWord1 = 0;
  uint16_t voltage = 0;  // mV
  std::array<uint16_t, 4> enhancedWords2to5{};
  std::array<uint16_t, 4> enhancedWords6to9{};
};

FSA_STATUS FsaBattery(FsaHandle handle, unsigned version, FSA_BATTERY_INFO* info);

struct FSA_ALARM_SETTING {
  uint32_t state = 0;
  int32_t soundMode = 0;  // 2, 3 or -1
  uint32_t soundValue = 0;
};

FSA_STATUS FsaAlarm(FsaHandle handle, int operation, FSA_ALARM_SETTING* setting);
