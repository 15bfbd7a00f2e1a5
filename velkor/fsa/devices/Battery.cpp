#include "velkor/fsa/devices/Battery.h"

#include <array>
#include <cstring>

#include "common/ByteView.h"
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
  const uint16_t f = common::ByteView(a).u16le(22).value_or(0);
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
      info->nextReconditionDate = common::ByteView(next).u32le(0).value_or(0);
    }
  }
  if (version2 && (f & 0x40) != 0) {
    info->validFlags |= 0x8000;
    info->voltage = common::ByteView(a).u16le(10).value_or(0);
  }
  if ((f & 0x10) != 0) {
    info->validFlags |= 0x80000020u;
    info->lastReconditionDate = common::ByteView(a).u32le(4).value_or(0);
  }
  if ((f & 0x20) != 0) {
    info->validFlags |= 0x800;
    info->temperature = common::ByteView(a).u16le(8).value_or(0);
  }
  if ((f & 0x80) != 0) {
    info->validFlags |= 0x10;
    info->current = static_cast<int16_t>(common::ByteView(a).u16le(12).value_or(0));
  }
  if ((f & 0x100) != 0) {
    info->validFlags |= 0x8;
    info->designCapacity = common::ByteView(a).u16le(14).value_or(0);
  }
  if ((f & 0x200) != 0) {
    info->validFlags |= 0x4;
    info->fullChargeCapacity = common::ByteView(a).u16le(16).value_or(0);
  }
  if ((f & 0x400) != 0) {
    info->validFlags |= 0x2;
    info->remainingCapacity = common::ByteView(a).u16le(18).value_or(0);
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
  const uint32_t e = common::ByteView(a).u32le(0).value_or(0);
  const uint32_t s = common::ByteView(a).u32le(28).value_or(0);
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
    info->nextReconditionDate = common::ByteView(a).u32le(16).value_or(0);
    info->lastReconditionDate = common::ByteView(a).u32le(20).value_or(0);
  }
  if ((e & 0x80) != 0) {
    info->validFlags |= 0x80;
    info->enhancedValue1 = common::ByteView(a).u16le(4).value_or(0);
  }
  if ((e & 0x800) != 0) {
    info->validFlags |= 0x800;
    info->temperature = common::ByteView(a).u16le(24).value_or(0);
  }
  if ((e & 0x10) != 0) {
    info->validFlags |= 0x10;
    info->current = static_cast<int16_t>(common::ByteView(a).u16le(12).value_or(0));
  }
  if ((e & 0x8) != 0) {
    info->validFlags |= 0x8;
    info->designCapacity = common::ByteView(a).u16le(10).value_or(0);
  }
  if ((e & 0x4) != 0) {
    info->validFlags |= 0x4;
    info->fullChargeCapacity = common::ByteView(a).u16le(8).value_or(0);
  }
  if ((e & 0x2) != 0) {
    info->validFlags |= 0x2;
    info->remainingCapacity = common::ByteView(a).u16le(6).value_or(0);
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
    info->voltage = common::ByteView(a).u16le(38).value_or(0);
  }
  if ((e & 0x8000) != 0) {
    info->validFlags |= 0x4400;
    info->enhancedWord1 = common::ByteView(a).u16le(36).value_or(0);
    for (size_t i = 0; i < 4; ++i) info->enhancedWords2to5[i] = common::ByteView(a).u16le(40 + 2 * i).value_or(0);
  }
  if ((e & 0x10000) != 0) {
    info->validFlags |= 0x10000;
    for (size_t i = 0; i < 4; ++i) info->enhancedWords6to9[i] = common::ByteView(a).u16le(48 + 2 * i).value_or(0);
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
    if ((common::ByteView(basic).u16le(22).value_or(0) & 0x2000) == 0) {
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
