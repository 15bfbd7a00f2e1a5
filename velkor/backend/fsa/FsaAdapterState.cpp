// The controller's alarm and battery state and its channels, as the first
// family reports them.
#include <memory>

#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/fsa/FsaAdapterLine.h"
#include "velkor/backend/fsa/FsaChildSource.h"
#include "velkor/fsa/devices/Battery.h"
#include "velkor/fsa/devices/Channels.h"
#include "velkor/model/Channel.h"
#include "velkor/support/StorDebug.h"

namespace {

constexpr uint32_t kAlarmPresent = 1u << 11;

int seriesStep(int32_t linkSpeed) {
  if (linkSpeed < 300) return 0;
  if (linkSpeed < 600) return 1;
  if (linkSpeed < 1200) return 2;
  return 3;
}

}  // namespace

int FsaChannelSpeed(int32_t type, int32_t linkSpeed) {
  switch (type) {
    case 2: case 3: return 2;
    case 4: case 5: return 3;
    case 6: return 4;
    case 7: return 5;
    case 8: return 200;
    case 9: return 6;
    case 10: return 7;
    case 11: return 300 + seriesStep(linkSpeed);
    case 12: return 400 + seriesStep(linkSpeed);
    case 13: return 500 + seriesStep(linkSpeed);
    default: return 1;
  }
}

void FsaAdapterLine::fsaEnumChannelCallback(uint32_t, const _tagFSA_CHANNEL_ENUM_INFO* record, void* context) {
  if (record == nullptr || context == nullptr) return;
  auto& adapter = *static_cast<VelkAdapter*>(context);
  const int speed = FsaChannelSpeed(record->physicalType, record->maxSpeedInMbps);
  if (record->clustered != 0) adapter.SetClustered();
  const auto number = static_cast<unsigned long>(record->channelNumber);
  const auto enumSpeed = static_cast<EnumSpeed>(speed);
  std::unique_ptr<Channel> channel;
  if (speed < 100) {
    channel = std::make_unique<SCSIChannel>(&adapter, number, static_cast<unsigned long>(record->adapterScsiId),
                                            enumSpeed);
  } else if (speed < 300) {
    VelkErrorPrintf(__FILE__, __LINE__, "Unsupported Channel type (Fibre)");
    return;
  } else if (speed < 400) {
    channel = std::make_unique<SATAChannel>(&adapter, number, enumSpeed,
                                            static_cast<unsigned long>(record->targetsAvailable));
  } else {
    channel = std::make_unique<SASChannel>(&adapter, number, enumSpeed);
  }
  adapter.addChild(channel.release());
}

void FsaAdapterLine::refreshAlarmState(VelkAdapter& adapter, FsaChildSource& source) {
  adapter.setAlarmState(0);
  if ((record_.supportedOptions & kAlarmPresent) == 0) return;
  FSA_ALARM_SETTING setting{};
  if (source.alarm(&setting) != 1) return;
  adapter.setAlarmState(setting.state == 1 ? 1 : 2);
}

void FsaAdapterLine::refreshBatteryState(VelkAdapter& a, FsaChildSource& source) {
  FSA_BATTERY_INFO info{};
  const FSA_STATUS status = source.battery(&info);
  if (status == kFsaNoBattery) {
    a.batStatus_ = 3;
    return;
  }
  if (status != 1) {
    VelkTracePrintf("batteryPlatform:%d", 4);
    a.batStatus_ = 4;
    return;
  }
  const uint32_t cap = info.validFlags, st = info.statusBits;
  const auto bit = [](uint32_t w, int n) { return ((w >> n) & 1u) != 0; };
  a.batStatus_ = 3;
  if ((st >> 28) == 4) {
    a.bLBUPresent_ = true;
    StorDebugTracer capabilities(KESTLIB_TYPE_VELK, 0x20, "BLBU: Checking for capabilities bits that BLBU supports");
    StorDebugTracer statuses(KESTLIB_TYPE_VELK, 0x20, "BLBU: Checking for Status bits that BLBU supports");
    if (!bit(st, 0)) {
      VelkTracePrintf("BLBU: In condition check for BLBU_STATUS_NOT_INSTALLED");
      a.bLBUStatus_ = 4;
    } else if (!bit(st, 3)) {
      VelkTracePrintf("BLBU: In condition check for BLBU_STATUS_FAILED");
      a.bLBUStatus_ = 3;
    } else if (bit(st, 2)) {
      VelkTracePrintf("BLBU: In condition check for BLBU_STATUS_OK_CHARGING");
      a.bLBUStatus_ = 2;
    } else {
      VelkTracePrintf("BLBU: In condition check for BLBU_STATUS_OK");
      a.bLBUStatus_ = 1;
    }
    if (bit(st, 3) && !bit(st, 1)) a.bLBUStatus_ = 2;
    return;
  }
  if (!bit(cap, 0)) return;
  a.batStatus_ = 5;
  if (!bit(st, 0)) {
    a.batStatus_ = 4;
    return;
  }
  if (bit(cap, 17) && !bit(st, 7)) {
    a.batStatus_ = 1;
    return;
  }
  if (!bit(st, 3)) {
    a.batStatus_ = 6;
    return;
  }
  // The current draw is the 16-bit value at byte 26 of the record.
  if (bit(cap, 7)) a.batCurrentDraw_ = static_cast<int16_t>(info.enhancedValue1);
  if (bit(cap, 2)) a.batFullCapacity_ = info.fullChargeCapacity;
  if (bit(cap, 1)) a.batRemainingCapacity_ = info.remainingCapacity;
  if (bit(cap, 5) && bit(st, 4)) {
    a.batStatus_ = 9;
  } else if (bit(st, 2)) {
    a.batStatus_ = 7;
  }
  a.batReconditionRequired_ = false;
  if (bit(cap, 12) && bit(st, 5)) {
    a.batTempWarning_ = true;
    if ((st >> 28) == 0) {
      a.batStatus_ = 10;
      return;
    }
  } else {
    a.batTempWarning_ = false;
  }
  if ((st >> 28) == 1 && bit(st, 9)) a.batStatus_ = 10;
}
