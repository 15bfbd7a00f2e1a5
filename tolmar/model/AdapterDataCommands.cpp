// Single controller commands: the alarm, cache flush, factory defaults, the
// drive-security key identifier, the BIOS extension byte and the event log.
#include <cstring>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace tolmar {

namespace ctlrcmds {

constexpr uint32_t kOpAlarmRead = 0x01030100;
constexpr uint32_t kOpAlarmOn = 0x01030200;
constexpr uint32_t kOpAlarmOff = 0x01030300;
constexpr uint32_t kOpAlarmSilence = 0x01030400;
constexpr uint32_t kOpFlushCache = 0x01101000;
constexpr uint32_t kOpFactoryDefaults = 0x010D0000;
constexpr uint32_t kOpKeyIdRead = 0x01150301;
constexpr uint32_t kOpKeyIdWrite = 0x01150302;
constexpr uint32_t kOpBiosExtData = 0x010C0700;
constexpr uint32_t kOpEventLogInfo = 0x01040100;
constexpr uint32_t kOpEventLogClear = 0x01040200;
constexpr uint32_t kOpEventList = 0x01040300;
constexpr uint32_t kOpEventCount = 0x01040400;
constexpr int32_t kNoAlarm = 34;
constexpr uint8_t kAlarmAbsentState = 3;
constexpr size_t kAlarmByte = 18;
constexpr size_t kKeyIdSize = 256;
// Mailbox bytes 0 and 1 of the key identifier commands.
constexpr uint32_t kKeyIdMailbox = 0xFFFF;
constexpr uint32_t kEventListDefaultLength = 20;

}  // namespace ctlrcmds

int32_t AdapterDataKfx::getalarmState(uint8_t* state) {
  logDebugMessage(3, "Entering AdapterDataKfx::getalarmState");
  uint8_t value = 0;
  int32_t st = sendDcmd(ctlrcmds::kOpAlarmRead, 0, &value, 1);
  if (st == ctlrcmds::kNoAlarm) {
    if (state != nullptr) *state = ctlrcmds::kAlarmAbsentState;
    st = 0;
  } else if (st == 0 && state != nullptr && value <= 2) {
    *state = value;
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::getalarmState retCode = %d", st);
  return st;
}

int32_t AdapterDataKfx::setalarmState(uint8_t state) {
  logDebugMessage(3, "Entering AdapterDataKfx::setalarmState");
  uint32_t opcode = 0;
  switch (state) {
    case 0:
      opcode = ctlrcmds::kOpAlarmOff;
      break;
    case 1:
      opcode = ctlrcmds::kOpAlarmOn;
      break;
    case 2:
      opcode = ctlrcmds::kOpAlarmSilence;
      break;
    default:
      logDebugMessage(3, "Exiting AdapterDataKfx::setalarmState retCode = %d", -1);
      return -1;
  }
  int32_t st = sendDcmd(opcode, 0, nullptr, 0);
  // The cached properties follow the controller; nothing is left to write.
  if (st == 0 && state <= 1 && !ctrlProp_.empty()) ctrlProp_[ctlrcmds::kAlarmByte] = state;
  logDebugMessage(3, "Exiting AdapterDataKfx::setalarmState retCode = %d", st);
  return st;
}

int32_t AdapterDataKfx::flushCache() {
  logDebugMessage(3, "Entering AdapterDataKfx::flushCache");
  return sendDcmd(ctlrcmds::kOpFlushCache, 3, nullptr, 0);
}

int32_t AdapterDataKfx::setfactoryDefaults() {
  logDebugMessage(3, "Entering AdapterDataKfx::setfactoryDefaults");
  int32_t st = sendDcmd(ctlrcmds::kOpFactoryDefaults, 0, nullptr, 0);
  logDebugMessage(3, "Exiting AdapterDataKfx::setfactoryDefaults retCode = %d", st);
  return st;
}

int32_t AdapterDataKfx::getKeyID(std::string* out, uint8_t selector) {
  logDebugMessage(3, "Entering AdapterDataKfx::getKeyID");
  uint8_t block[ctlrcmds::kKeyIdSize] = {};
  uint32_t mbox0 = ctlrcmds::kKeyIdMailbox | (uint32_t{selector} << 16);
  int32_t st = sendDcmd(ctlrcmds::kOpKeyIdRead, mbox0, block, sizeof block);
  if (st == 0 && out == nullptr) st = -1;
  if (st == 0) {
    const char* text = reinterpret_cast<const char*>(block);
    out->assign(text, strnlen(text, sizeof block));
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::getKeyID retCode = %d", st);
  return st;
}

// The identifier travels with its terminating NUL; one that does not fit the
// block is refused rather than cut.
int32_t AdapterDataKfx::setKeyID(const std::string* id) {
  logDebugMessage(3, "Entering AdapterDataKfx::setKeyID");
  if (id == nullptr || id->size() >= ctlrcmds::kKeyIdSize) {
    logDebugMessage(3, "Exiting AdapterDataKfx::setKeyID retCode = %d", -1);
    return -1;
  }
  uint8_t block[ctlrcmds::kKeyIdSize] = {};
  std::memcpy(block, id->data(), id->size());
  int32_t st = sendDcmd(ctlrcmds::kOpKeyIdWrite, ctlrcmds::kKeyIdMailbox, block, sizeof block);
  logDebugMessage(3, "Exiting AdapterDataKfx::setKeyID retCode = %d", st);
  return st;
}

int32_t AdapterDataKfx::getBIOSExtData(uint8_t* out) {
  uint8_t block[64] = {};
  int32_t st = sendDcmd(ctlrcmds::kOpBiosExtData, 0, block, sizeof block);
  if (st == 0 && out != nullptr) *out = block[0];
  return st;
}

int32_t AdapterDataKfx::clearEventLog() {
  logDebugMessage(3, "Entering AdapterDataKfx::clearEventLog");
  return sendDcmd(ctlrcmds::kOpEventLogClear, 0, nullptr, 0);
}

// The markers are read into a buffer of their own and copied into the
// object's record only when the read succeeds, so that the address handed
// out stays valid and keeps the last good values.
int32_t AdapterDataKfx::getEventLogInfo(const uint8_t** out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getEventLogInfo");
  uint8_t fresh[sizeof eventLogInfo_] = {};
  int32_t st = sendDcmd(ctlrcmds::kOpEventLogInfo, 0, fresh, sizeof fresh);
  if (st == 0) {
    std::memcpy(eventLogInfo_, fresh, sizeof fresh);
    if (out != nullptr) *out = eventLogInfo_;
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::getEventLogInfo retCode = %d", st);
  return st;
}

int32_t AdapterDataKfx::getEventCnt(uint32_t* count, uint32_t start, uint32_t filter) {
  logDebugMessage(3, "Entering AdapterDataKfx::getEventCnt");
  if (count == nullptr) return -1;
  uint8_t answer[4] = {};
  int32_t st = sendDcmdMbox(ctlrcmds::kOpEventCount, start, filter, 0, answer, sizeof answer);
  if (st == 0) *count = bytes::get32(answer, 0);
  return st;
}

int32_t AdapterDataKfx::getEventList(uint32_t start, uint8_t* buffer, uint32_t length,
                                     uint32_t filter) {
  logDebugMessage(3, "Entering AdapterDataKfx::getEventList");
  if (length == 0) length = ctlrcmds::kEventListDefaultLength;
  if (buffer == nullptr) return -1;
  return sendDcmdMbox(ctlrcmds::kOpEventList, start, filter, 0, buffer, length);
}

}  // namespace tolmar
