// Battery answers with rules of their own: temperature, presence, the
// overall state and the reason for a write-policy change, fresh status reads
// and the automatic learn mode.
#include <cstring>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace tolmar {

namespace battery {

constexpr uint32_t kOpBatteryStatus = 0x05010000;
constexpr uint32_t kOpBatteryPropsWrite = 0x05050200;
constexpr int32_t kNotPresent = 34;
constexpr size_t kStatusSize = 64;
constexpr size_t kPropsSize = 32;
constexpr size_t kDeviceNameOffset = 26;
constexpr size_t kLearnModeOffset = 9;
// Controller information: byte 1456 bit 0, battery hardware present.
constexpr size_t kInfoBatteryByte = 1456;

// The fault bits that matter for each battery type.
uint32_t statusMask(uint8_t type) {
  switch (type) {
    case 1:
    case 4:
      return 0x0C73;
    case 2:
      return 0x0C01;
    case 5:
      return 0x0C03;
    case 6:
      return 0x34C03;
    case 7:
      return 0x8060B;
    default:
      return 0;
  }
}

bool bitOf(uint32_t word, int bit) { return ((word >> bit) & 1u) != 0; }

}  // namespace battery

int32_t AdapterDataKfx::getBatteryTemperature(uint8_t* out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getBatteryTemperature");
  int32_t st = getCtlrInfo();
  if (st == 0 && infoBit(battery::kInfoBatteryByte, 0)) {
    st = getBatteryInfo();
    if (st == 0 && out == nullptr) st = -1;
    if (st == 0) *out = static_cast<uint8_t>(bytes::get16(batteryInfo_, 6));
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::getBatteryTemperature retCode = %d", st);
  return st;
}

int32_t AdapterDataKfx::getBatteryTemperatureStatus(uint32_t* out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getBatteryTemperatureStatus");
  int32_t st = getCtlrInfo();
  if (st == 0 && infoBit(battery::kInfoBatteryByte, 0)) {
    st = getBatteryInfo();
    if (st == 0 && out == nullptr) st = -1;
    if (st == 0) *out = battery::bitOf(bytes::get32(batteryInfo_, 8), 2) ? 1 : 0;
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::getBatteryTemperatureStatus retCode = %d", st);
  return st;
}

int32_t AdapterDataKfx::isBatteryPackPresent(uint8_t* out) {
  int32_t st = getBatteryInfo();
  if (out != nullptr) *out = st == 0 && (batteryInfo_[8] & 1) == 0 ? 1 : 0;
  return st;
}

int32_t AdapterDataKfx::getBatteryDeviceName(const char** out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getBatteryDeviceName");
  int32_t st = getBatteryDesignInfo();
  if (st == 0 && out == nullptr) st = -1;
  if (st == 0) {
    // The text ends within the record: its last byte is kept as a NUL.
    batteryDesignInfo_.back() = 0;
    *out = reinterpret_cast<const char*>(batteryDesignInfo_.data() + battery::kDeviceNameOffset);
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::getBatteryDeviceName retCode = %d", st);
  return st;
}

int32_t AdapterDataKfx::getBbuStatus(uint8_t* record64) {
  logDebugMessage(3, "Entering AdapterDataKfx::getBbuStatus");
  if (record64 == nullptr) return -1;
  std::memset(record64, 0, battery::kStatusSize);
  int32_t st = sendDcmd(battery::kOpBatteryStatus, 0, record64, battery::kStatusSize);
  logDebugMessage(3, "Exiting AdapterDataKfx::getBbuStatus retCode = %d", st);
  return st;
}

int32_t AdapterDataKfx::getBbuFwStatus(uint32_t* out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getBbuFwStatus");
  uint8_t record[battery::kStatusSize];
  int32_t st = getBbuStatus(record);
  if (st == 0 && out == nullptr) st = -1;
  if (st == 0) *out = bytes::get32(record, 8);
  logDebugMessage(3, "Exiting AdapterDataKfx::getBbuFwStatus retCode = %d", st);
  return st;
}

int32_t AdapterDataKfx::isBBUPresent(uint8_t* out) {
  logDebugMessage(3, "Entering AdapterDataKfx::isBBUPresent");
  uint8_t record[battery::kStatusSize];
  int32_t r = getBbuStatus(record);
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  if (out != nullptr) {
    if (r == 0) {
      *out = 1;
    } else if (r == battery::kNotPresent || !infoBit(battery::kInfoBatteryByte, 0)) {
      *out = 0;
    }
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::isBBUPresent retCode = %d", r);
  return r;
}

int32_t AdapterDataKfx::getBatteryState(uint32_t* out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getBatteryState");
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  if (out == nullptr) return -1;
  *out = 255;
  int32_t r = getBatteryInfo();
  if (r == battery::kNotPresent || !infoBit(battery::kInfoBatteryByte, 0)) {
    *out = 0;
    return 0;
  }
  if (r != 0) return -1;
  uint8_t type = batteryInfo_[0];
  uint32_t word = bytes::get32(batteryInfo_, 8);
  if (battery::bitOf(word, 0) || type == 0) {
    *out = 0;
    return 0;
  }
  uint32_t masked = word & battery::statusMask(type);
  bool faulty = masked != 0 || (type == 6 && battery::bitOf(word, 15));
  if (!faulty) {
    *out = 1;
    return 0;
  }
  bool failed = type == 1 || type == 2 || type == 4 ? battery::bitOf(word, 10)
                : type == 5 || type == 6 ? battery::bitOf(word, 10) && !battery::bitOf(word, 5)
                                         : false;
  if (failed) {
    *out = 2;
    return 0;
  }
  for (int bit : {6, 1, 11, 4, 14}) {
    if (battery::bitOf(word, bit)) {
      *out = 3;
      return 0;
    }
  }
  if (battery::bitOf(word, 5) && !battery::bitOf(word, 6)) *out = 4;
  if (battery::bitOf(word, 16)) {
    *out = 5;
  } else if (battery::bitOf(word, 17)) {
    *out = 6;
  } else if (battery::bitOf(word, 15)) {
    *out = 7;
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::getBatteryState retCode = %d", 0);
  return 0;
}

int32_t AdapterDataKfx::getWritePolicyChngReason(uint8_t* out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getWritePolicyChngReason");
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  int32_t r = getBatteryInfo();
  if (out == nullptr) return -1;
  if (!infoBit(battery::kInfoBatteryByte, 0)) {
    *out = 0;
    return r;
  }
  if (r != 0) return r;
  uint8_t type = batteryInfo_[0];
  uint32_t word = bytes::get32(batteryInfo_, 8);
  using battery::bitOf;
  if (type == 0) {
    *out = 0;
  } else if (bitOf(word, 10)) {
    *out = 1;
  } else if (bitOf(word, 11)) {
    *out = 2;
  } else if (type == 2) {
    // Left as the caller set it.
  } else if (bitOf(word, 5) || bitOf(word, 6) || bitOf(word, 4) || bitOf(word, 1)) {
    *out = 3;
  } else if (bitOf(word, 16)) {
    *out = 4;
  } else if (bitOf(word, 14)) {
    *out = 5;
  } else if (bitOf(word, 17)) {
    *out = 6;
  } else if (bitOf(word, 9)) {
    *out = 7;
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::getWritePolicyChngReason retCode = %d", r);
  return r;
}

int32_t AdapterDataKfx::getBbuOverallStatus(uint8_t* out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getBbuOverallStatus");
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  if (out == nullptr) return -1;
  if (!infoBit(battery::kInfoBatteryByte, 0)) {
    *out = 1;
    return 0;
  }
  uint8_t record[battery::kStatusSize];
  st = getBbuStatus(record);
  if (st != 0) return st;
  uint8_t type = record[0];
  uint32_t word = bytes::get32(record, 8);
  using battery::bitOf;
  if (bitOf(word, 0) || type == 0) {
    *out = 1;
  } else if (type == 1 || type == 2 || type == 4 || type == 5 || type == 6) {
    if ((word & battery::statusMask(type)) == 0) *out = 0;
  } else if (bitOf(word, 10) || bitOf(word, 5)) {
    if (bitOf(word, 16) || bitOf(word, 17) || bitOf(word, 15)) *out = 4;
  } else {
    *out = bitOf(word, 6) ? 3 : 5;
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::getBbuOverallStatus retCode = %d", 0);
  return 0;
}

int32_t AdapterDataKfx::setBatteryAutoLearnMode(uint8_t* mode) {
  logDebugMessage(3, "Entering AdapterDataKfx::setBatteryAutoLearnMode");
  int32_t st = getBBUProperties();
  if (st == 0 && mode == nullptr) st = -1;
  if (st == 0) {
    bbuProperties_[battery::kLearnModeOffset] = *mode;
    st = sendDcmd(battery::kOpBatteryPropsWrite, 0, bbuProperties_.data(), battery::kPropsSize);
    // A mode the controller refused is not kept: the next read asks again.
    if (st != 0) bbuProperties_.clear();
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::setBatteryAutoLearnMode retCode = %d", st);
  return st;
}

}  // namespace tolmar
