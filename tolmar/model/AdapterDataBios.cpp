// The BIOS data record: settings read and changed on the cached copy, the
// boot device, and the write-back with its checksum.
#include "tolmar/controllers/Bytes.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/model/AdapterDataKfx.h"
#include "tolmar/model/Elements.h"
#include "tolmar/model/KfxData.h"

namespace tolmar {

namespace biosdata {

constexpr uint32_t kOpBiosWrite = 0x010C0200;
constexpr size_t kBiosSize = 64;
constexpr size_t kBootDevice = 0;
constexpr size_t kDisabled = 2;
constexpr size_t kBootMode = 3;
constexpr size_t kExposure = 6;
constexpr size_t kBootKind = 8;
constexpr size_t kAutoSelect = 10;
constexpr size_t kChecksum = 63;
constexpr uint16_t kNoBootDevice = 0xFFFF;

// Boot mode byte: 0 stop (pause) on errors, 1 continue, 2 headless continue
// on error, 3 headless safe mode. Each rule maps between a setting's value
// and its byte, one direction each.
uint8_t enabledFromDisabled(uint8_t b) { return b == 0 ? 1 : 0; }
uint8_t disabledFromEnabled(uint8_t v) { return v == 0 ? 1 : 0; }
// Stop on error is on while the BIOS stops, that is for mode 0, so that a
// value set is the value read back.
uint8_t stopOnErrorFromMode(uint8_t b) { return b == 0 ? 1 : 0; }
uint8_t modeFromStopOnError(uint8_t v) { return v == 1 ? 0 : 1; }
uint8_t bypassFromMode(uint8_t b) { return b != 0 ? 1 : 0; }
uint8_t modeFromBypass(uint8_t v) { return v == 0 ? 0 : 1; }
uint8_t headlessContinueFromMode(uint8_t b) { return b == 2 ? 2 : 0; }
uint8_t modeFromHeadlessContinue(uint8_t v) { return v == 2 ? 2 : 0; }
uint8_t headlessSafeFromMode(uint8_t b) { return b == 3 ? 3 : 0; }
uint8_t modeFromHeadlessSafe(uint8_t v) { return v == 3 ? 3 : 0; }
uint8_t onFromNonZero(uint8_t b) { return b != 0 ? 1 : 0; }
// The set processor passes 0 to switch automatic selection on.
uint8_t autoSelectFromValue(uint8_t v) { return v == 0 ? 1 : 0; }
uint8_t unchanged(uint8_t b) { return b; }

}  // namespace biosdata

int32_t AdapterDataKfx::beginBIOSDataUpdate() { return getBIOSData(); }

int32_t AdapterDataKfx::endBIOSDataUpdate() {
  logDebugMessage(3, "Entering AdapterDataKfx::endBIOSDataUpdate");
  if (!biosDataChanged_) return 0;
  biosDataChanged_ = false;
  if (biosData_.size() != biosdata::kBiosSize) return -1;
  uint8_t sum = 0;
  for (size_t i = 0; i < biosdata::kChecksum; ++i) sum = static_cast<uint8_t>(sum + biosData_[i]);
  biosData_[biosdata::kChecksum] = static_cast<uint8_t>(0x100 - sum);
  int32_t st = sendDcmd(biosdata::kOpBiosWrite, 0, biosData_.data(), biosdata::kBiosSize);
  // A record the controller refused is not what it holds: read it again next time.
  if (st != 0) biosData_.clear();
  logDebugMessage(3, "Exiting AdapterDataKfx::endBIOSDataUpdate retCode = %d", st);
  return st;
}

int32_t AdapterDataKfx::biosGet(const char* name, uint8_t (*rule)(uint8_t), size_t offset,
                                uint8_t* out) {
  logDebugMessage(3, "Entering AdapterDataKfx::%s", name);
  int32_t st = getBIOSData();
  if (st == 0 && out == nullptr) st = -1;
  if (st == 0) *out = rule(biosData_[offset]);
  logDebugMessage(3, "Exiting AdapterDataKfx::%s retCode = %d", name, st);
  return st;
}

int32_t AdapterDataKfx::biosSet(const char* name, uint8_t (*rule)(uint8_t), size_t offset,
                                uint8_t value) {
  logDebugMessage(3, "Entering AdapterDataKfx::%s", name);
  int32_t st = getBIOSData();
  if (st == 0) {
    biosData_[offset] = rule(value);
    biosDataChanged_ = true;
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::%s retCode = %d", name, st);
  return st;
}

#define BIOS_SETTING(get, set, offset, getRule, setRule)              \
  int32_t AdapterDataKfx::get(uint8_t* out) {                         \
    return biosGet(#get, biosdata::getRule, biosdata::offset, out);   \
  }                                                                   \
  int32_t AdapterDataKfx::set(uint8_t value) {                        \
    return biosSet(#set, biosdata::setRule, biosdata::offset, value); \
  }
BIOS_SETTING(getbiosStatus, setbiosStatus, kDisabled, enabledFromDisabled, disabledFromEnabled)
BIOS_SETTING(getbiosSOEStatus, setbiosSOEStatus, kBootMode, stopOnErrorFromMode,
             modeFromStopOnError)
BIOS_SETTING(getbiosBEStatus, setbiosBEStatus, kBootMode, bypassFromMode, modeFromBypass)
BIOS_SETTING(getbiosHCOEStatus, setbiosHCOEStatus, kBootMode, headlessContinueFromMode,
             modeFromHeadlessContinue)
BIOS_SETTING(getbiosHSMStatus, setbiosHSMStatus, kBootMode, headlessSafeFromMode,
             modeFromHeadlessSafe)
BIOS_SETTING(getbiosABS, setbiosABS, kAutoSelect, onFromNonZero, autoSelectFromValue)
BIOS_SETTING(getbiosDeviceExposure, setbiosDeviceExposure, kExposure, unchanged, unchanged)
#undef BIOS_SETTING

int32_t AdapterDataKfx::setBootDevice(const char* name, uint16_t device, uint8_t kind) {
  logDebugMessage(3, "Entering AdapterDataKfx::%s", name);
  int32_t st = getBIOSData();
  if (st == 0) {
    bytes::put16(biosData_, biosdata::kBootDevice, device);
    biosData_[biosdata::kBootKind] = kind;
    biosDataChanged_ = true;
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::%s retCode = %d", name, st);
  return st;
}

// The boot virtual drive is named by its target id, as getBootVdId reads it.
int32_t AdapterDataKfx::setBootVd(VirtualDisk* vd) {
  const auto* id = vd != nullptr ? dynamic_cast<const VdIdKfx*>(vd->getId()) : nullptr;
  if (id == nullptr) return -1;
  return setBootDevice("setBootVd", id->getTargetId(), 0);
}

int32_t AdapterDataKfx::setBootVd(PhysicalDevice* pd) {
  if (pd == nullptr) return -1;
  uint16_t deviceId = 0;
  int32_t st = pd->getDeviceId(&deviceId);
  if (st != 0) return st;
  return setBootDevice("setBootVd", deviceId, 1);
}

int32_t AdapterDataKfx::unsetBootVd() {
  return setBootDevice("unsetBootVd", biosdata::kNoBootDevice, 0);
}

}  // namespace tolmar
