#include "velkor/fsa/devices/Battery.h"

#include <array>
#include <cstring>

#include "velkor/fsa/containers/ContainerCommands.h"
#include "velkor/fsa/devices/DeviceTransport.h"
#include "velkor/fsa/transport/CallFrame.h"

namespace {

constexpr uint32_t kDcBatteryBasic = 0x30000;
constexpr uint32_t kDcBatteryNextRecondition = 0xA0000;
constexpr uint32_t kDcBatteryEnhanced = 0x700000;
constexpr uint32_t kBatteryScsiMethod = 3;
constexpr uint32_t kOptionsAlarm = 0x800;
constexpr uint8_t kAlarmSound = 0x1;
constexpr uint8_t kAlarmEnabled = 0x2;
constexpr uint8_t kAlarmSounding = 0x4;

template <size_t N>
uint16_t u16(const std::array<uint8_t, N>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
template <size_t N>
uint32_t u32(const std::array<uint8_t, N>& b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// The battery commands go out with SCSI method 3; the context's own is put
// back on every path.
class BatteryMethod {
 public:
  explicit BatteryMethod(FSAAPI_CONTEXT& c) : c_(c), saved_(c.scsiMethod) { c.scsiMethod = kBatteryScsiMethod; }
  ~BatteryMethod() { c_.scsiMethod = saved_; }
  BatteryMethod(const BatteryMethod&) = delete;
  BatteryMethod& operator=(const BatteryMethod&) = delete;

 private:
  FSAAPI_CONTEXT& c_;
  uint32_t saved_;
};

void fromBasic(FSAAPI_CONTEXT& c, const std::array<uint8_t, 24>& a, bool version2, FSA_BATTERY_INFO* info) {
  const uint16_t f = u16(a, 22);
  if ((f & 0x1) != 0) {
    info->validFlags |= 0x1;
    if (a[0] != 0) info->statusBits |= 0x1;
  }
  if ((f & 0x2) != 0 && a[1] != 0) info->statusBits |= 0x8;
  if ((f & 0x4) != 0 && a[2] != 0) {
    info->validFlags |= 0x20;
    info->statusBits |= 0x10;
  }
  if ((f & 0x8) != 0) {
    std::array<uint8_t, 4> next{};
    if (SCSI_sendfib(&c, 0, kDcBatteryNextRecondition, next.data(), 4, 0) == 1) {
      info->validFlags |= 0x80000020u;
      info->nextReconditionDate = u32(next, 0);
    }
  }
  if (version2 && (f & 0x40) != 0) {
    info->validFlags |= 0x8000;
    info->voltage = u16(a, 10);
  }
  if ((f & 0x10) != 0) {
    info->validFlags |= 0x80000020u;
    info->lastReconditionDate = u32(a, 4);
  }
  if ((f & 0x20) != 0) {
    info->validFlags |= 0x800;
    info->temperature = u16(a, 8);
  }
  if ((f & 0x80) != 0) {
    info->validFlags |= 0x10;
    info->current = static_cast<int16_t>(u16(a, 12));
  }
  if ((f & 0x100) != 0) {
    info->validFlags |= 0x8;
    info->designCapacity = u16(a, 14);
  }
  if ((f & 0x200) != 0) {
    info->validFlags |= 0x4;
    info->fullChargeCapacity = u16(a, 16);
  }
  if ((f & 0x400) != 0) {
    info->validFlags |= 0x2;
    info->remainingCapacity = u16(a, 18);
  }
  if ((f & 0x800) != 0) {
    info->validFlags |= 0x100;
    info->bytePair1[0] = a[20];
  }
  if ((f & 0x1000) != 0) {
    info->validFlags |= 0x100;
    info->bytePair1[1] = a[21];
  }
}

void fromEnhanced(const std::array<uint8_t, 56>& a, bool version2, FSA_BATTERY_INFO* info) {
  const uint32_t e = u32(a, 0);
  const uint32_t s = u32(a, 28);
  if ((e & 0x1) == 0) return;
  info->validFlags |= 0x1;
  info->statusBits |= s & (0x1 | 0x2 | 0x4 | 0x8 | 0x200 | 0xF0000000u);
  if ((e & 0x1000) != 0) {
    info->validFlags |= 0x1001;
    if ((s & 0x20) != 0) info->statusBits |= 0x20;
  }
  if ((e & 0x20) != 0) {
    info->validFlags |= 0x80000020u;
    if ((s & 0x10) != 0) info->statusBits |= 0x10;
    info->nextReconditionDate = u32(a, 16);
    info->lastReconditionDate = u32(a, 20);
  }
  if ((e & 0x80) != 0) {
    info->validFlags |= 0x80;
    info->enhancedValue1 = u16(a, 4);
  }
  if ((e & 0x800) != 0) {
    info->validFlags |= 0x800;
    info->temperature = u16(a, 24);
  }
  if ((e & 0x10) != 0) {
    info->validFlags |= 0x10;
    info->current = static_cast<int16_t>(u16(a, 12));
  }
  if ((e & 0x8) != 0) {
    info->validFlags |= 0x8;
    info->designCapacity = u16(a, 10);
  }
  if ((e & 0x4) != 0) {
    info->validFlags |= 0x4;
    info->fullChargeCapacity = u16(a, 8);
  }
  if ((e & 0x2) != 0) {
    info->validFlags |= 0x2;
    info->remainingCapacity = u16(a, 6);
  }
  if ((e & 0x100) != 0) {
    info->validFlags |= 0x100;
    info->bytePair1 = {a[32], a[33]};
  }
  if ((e & 0x200) != 0) {
    info->validFlags |= 0x200;
    info->bytePair2 = {a[34], a[35]};
  }
  const bool limited = (e & 0x20000) != 0 && (s & 0x80) == 0;
  if ((e & 0x20000) != 0) {
    info->validFlags |= 0x20000;
    if ((s & 0x80) != 0) {
      info->statusBits |= 0x80;
    } else {
      info->validFlags &= ~uint32_t{0x2 | 0x4 | 0x8};
      info->statusBits &= ~uint32_t{0x800 | 0x20};
    }
  }
  if (!version2) return;
  if ((e & 0x2000) != 0) {
    info->validFlags |= 0x2000;
    if ((s & 0x40) != 0) info->statusBits |= 0x40;
  }
  if ((e & 0x4000) != 0) {
    info->validFlags |= 0x8000;
    info->voltage = u16(a, 38);
  }
  if ((e & 0x8000) != 0) {
    info->validFlags |= 0x4400;
    info->enhancedWord1 = u16(a, 36);
    for (size_t i = 0; i < 4; ++i) info->enhancedWords2to5[i] = u16(a, 40 + 2 * i);
  }
  if ((e & 0x10000) != 0) {
    info->validFlags |= 0x10000;
    for (size_t i = 0; i < 4; ++i) info->enhancedWords6to9[i] = u16(a, 48 + 2 * i);
  }
  if (limited) {
    info->validFlags &= ~uint32_t{0x400 | 0x4000 | 0x8000 | 0x10000};
    info->statusBits &= ~uint32_t{0x40};
  }
}

}  // namespace

FSA_STATUS FsaBattery(FsaHandle handle, unsigned version, FSA_BATTERY_INFO* info) {
  return FsaRunPublic("FsaBattery", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if ((version != 1 && version != 2) || info == nullptr) return fsa_status::kBadParameter;
    *info = FSA_BATTERY_INFO{};
    const bool version2 = version == 2;
    BatteryMethod method(c);
    std::array<uint8_t, 24> basic{};
    const FSA_STATUS st = SCSI_sendfib(&c, 0, kDcBatteryBasic, basic.data(), 24, 0);
    if (st == fsa_status::kNotSupported) return kFsaNoBattery;
    if (st != 1) return st;
    if ((u16(basic, 22) & 0x2000) == 0) {
      fromBasic(c, basic, version2, info);
      return 1;
    }
    std::array<uint8_t, 56> enhanced{};
    const FSA_STATUS est = SCSI_sendfib(&c, 0, kDcBatteryEnhanced, enhanced.data(), 56, 0);
    if (est != 1) return est;
    fromEnhanced(enhanced, version2, info);
    return 1;
  });
}

FSA_STATUS FsaAlarm(FsaHandle handle, int operation, FSA_ALARM_SETTING* setting) {
  return FsaRunPublic("FsaAlarm", handle, kFsaReadAccess, [&](FSAAPI_CONTEXT& c) -> FSA_STATUS {
    if ((c.adapterInfoOptions & kOptionsAlarm) == 0) return kFsaNoAlarm;
    if (setting == nullptr) return fsa_status::kBadParameter;
    switch (operation) {
      case 0: {
        const uint8_t flags = CT_AlarmGetState(&c);
        setting->state = (flags & kAlarmEnabled) != 0 ? 1 : 0;
        return 1;
      }
      case 3: {
        const uint8_t flags = CT_AlarmGetState(&c);
        setting->state = (flags & kAlarmEnabled) == 0 ? 2 : ((flags & kAlarmSounding) != 0 ? 1 : 0);
        return 1;
      }
      case 1: {
        if (!kFsaWriteAccess.allows(c.accessMode)) return kFsaWriteAccess.refusal;
        if (setting->state > 1) return fsa_status::kBadParameter;
        std::array<uint8_t, kAlarmStateSize> info{};
        info[0] = setting->state == 1 ? kAlarmEnabled : 0;
        CT_AlarmCmdIn(&c, kCtAlarmSetStateCode, info.data());
        return 1;
      }
      case 2: {
        if (!kFsaWriteAccess.allows(c.accessMode)) return kFsaWriteAccess.refusal;
        std::array<uint8_t, kAlarmStateSize> info{};
        if (setting->state == 1) {
          uint32_t value = 0;
          if (setting->soundMode == 2 || setting->soundMode == -1) {
            value = static_cast<uint32_t>(setting->soundMode);
          } else if (setting->soundMode == 3) {
            value = setting->soundValue;
          } else {
            return fsa_status::kBadParameter;
          }
          info[0] = kAlarmSound;
          std::memcpy(info.data() + 4, &value, 4);
        } else if (setting->state != 0) {
          return fsa_status::kBadParameter;
        }
        CT_AlarmCmdIn(&c, kCtAlarmOnOffCode, info.data());
        return 1;
      }
      default:
        return fsa_status::kBadParameter;
    }
  });
}
