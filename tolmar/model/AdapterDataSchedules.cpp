// Patrol read and the consistency-check schedule: commands, the properties
// records in their long and short forms, the status records, and the
// controller's time base (seconds since 1 January 2000, local standard time).
#include <cstdlib>
#include <cstring>

#include "platform/Os.h"
#include "tolmar/controllers/Bytes.h"
#include "tolmar/infra/ArrayList.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace tolmar {

namespace schedules {

constexpr uint32_t kOpPrStatus = 0x01070100;
constexpr uint32_t kOpPrPropsRead = 0x01070200;
constexpr uint32_t kOpPrPropsWrite = 0x01070300;
constexpr uint32_t kOpPrStart = 0x01070400;
constexpr uint32_t kOpPrStop = 0x01070500;
constexpr uint32_t kOpPrSuspendResume = 0x01070600;
constexpr uint32_t kOpCcStatus = 0x01140100;
constexpr uint32_t kOpCcPropsRead = 0x01140200;
constexpr uint32_t kOpCcPropsWrite = 0x01140300;
constexpr size_t kShortSize = 120;
constexpr size_t kPrLongSize = 208;
constexpr size_t kCcLongSize = 168;
constexpr size_t kStatusSize = 16;
// Controller information byte 2024 bit 5: the firmware keeps the short form.
constexpr size_t kInfoShortFormByte = 2024;
constexpr int kInfoShortFormBit = 5;
constexpr size_t kInfoMaxVds = 1343;
// Controller properties byte 32 bit 6: patrol read of SSDs.
constexpr size_t kPropSsdPrByte = 32;
constexpr int kPropSsdPrBit = 6;
constexpr int32_t kBeforeEpoch = -2;
constexpr int32_t kNotSupported = 2;

// Where the fields of a properties record are in each form.
struct Layout {
  size_t size;
  size_t start;
  size_t delay;
  size_t listRoom;  // 16-bit ids from byte 4 in the long form
};
constexpr Layout kPrLong = {kPrLongSize, 196, 200, 96};
constexpr Layout kCcLong = {kCcLongSize, 152, 156, 74};
constexpr Layout kShort = {kShortSize, 104, 108, 0};
constexpr size_t kBitmapOffset = 8;
constexpr size_t kMaxBitmapId = 255;

const Layout& layoutOf(bool shortForm, bool patrolRead) {
  if (shortForm) return kShort;
  return patrolRead ? kPrLong : kCcLong;
}

std::vector<uint8_t>& held(std::vector<uint8_t>& longForm, std::vector<uint8_t>& shortForm) {
  return longForm.empty() ? shortForm : longForm;
}

// Writes the excluded list into a record; false (nothing changed) when the
// form cannot hold it exactly: too many ids, or an id above 255 in the
// bitmap form.
bool putExcluded(std::vector<uint8_t>& rec, const Layout& form, ArrayList<uint16_t>& list) {
  uint16_t n = list.getCount();
  bool shortForm = form.listRoom == 0;
  if (shortForm) {
    for (uint16_t i = 0; i < n; ++i)
      if (list.get(i) > kMaxBitmapId) return false;
  } else if (n > form.listRoom) {
    return false;
  }
  rec[3] = static_cast<uint8_t>(n);
  if (shortForm) {
    std::memset(rec.data() + kBitmapOffset, 0, 32);
    for (uint16_t i = 0; i < n; ++i) {
      uint16_t id = list.get(i);
      rec[kBitmapOffset + id / 8] =
          static_cast<uint8_t>(rec[kBitmapOffset + id / 8] | (1u << (id % 8)));
    }
  } else {
    for (uint16_t i = 0; i < n; ++i) bytes::put16(rec, 4 + 2 * size_t{i}, list.get(i));
  }
  return true;
}

void getExcluded(const std::vector<uint8_t>& rec, const Layout& form, ArrayList<uint16_t>& list) {
  if (form.listRoom == 0) {
    for (size_t id = 0; id <= kMaxBitmapId; ++id)
      if ((rec[kBitmapOffset + id / 8] >> (id % 8)) & 1) list.add(static_cast<uint16_t>(id));
    return;
  }
  size_t n = rec[3] < form.listRoom ? rec[3] : form.listRoom;
  for (size_t i = 0; i < n; ++i) list.add(bytes::get16(rec, 4 + 2 * i));
}

time_t y2kTime() {
  std::tm t{};
  t.tm_mday = 1;
  t.tm_mon = 0;
  t.tm_year = 100;
  t.tm_isdst = 0;
  return std::mktime(&t);
}

int64_t getdstInSec() {
  std::tm standard{}, summer{};
  standard.tm_mday = summer.tm_mday = 1;
  standard.tm_year = summer.tm_year = 100;
  standard.tm_isdst = 0;
  summer.tm_isdst = 1;
  int32_t a = static_cast<int32_t>(std::mktime(&standard));
  int32_t b = static_cast<int32_t>(std::mktime(&summer));
  int32_t d = static_cast<int32_t>(static_cast<uint32_t>(b) - static_cast<uint32_t>(a));
  return d < 0 ? -int64_t{d} : int64_t{d};
}

// A local wall-clock time read as standard time, in controller seconds:
// 0 with the value, -1 when it cannot be converted, -2 outside the range.
int32_t controllerSeconds(const std::tm* local, uint32_t* out) {
  if (local == nullptr) return -1;
  std::tm t = *local;
  t.tm_isdst = 0;
  time_t when = std::mktime(&t);
  time_t epoch = y2kTime();
  if (when == static_cast<time_t>(-1) || epoch == static_cast<time_t>(-1)) return -1;
  if (when < epoch || static_cast<uint64_t>(when - epoch) > 0xFFFFFFFFull) return kBeforeEpoch;
  *out = static_cast<uint32_t>(when - epoch);
  return 0;
}

}  // namespace schedules

// ---- patrol read ----

int32_t AdapterDataKfx::getPrProperties() {
  using namespace schedules;
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  prProperties_.clear();
  prPropertiesExt_.clear();
  bool shortForm = infoBit(kInfoShortFormByte, kInfoShortFormBit);
  std::vector<uint8_t>& rec = shortForm ? prPropertiesExt_ : prProperties_;
  rec.assign(shortForm ? kShortSize : kPrLongSize, 0);
  st = sendDcmd(kOpPrPropsRead, shortForm ? 1 : 0, rec.data(), static_cast<uint32_t>(rec.size()));
  if (st != 0) rec.clear();
  return st;
}

namespace schedules {
// Sends the held record of one kind back to the controller; 1 when none is held.
int32_t writeHeld(AdapterDataKfx* a, std::vector<uint8_t>& longForm,
                  std::vector<uint8_t>& shortForm, uint32_t opcode,
                  int32_t (AdapterDataKfx::*send)(uint32_t, uint32_t, uint32_t, uint32_t, void*,
                                                  uint32_t)) {
  if (longForm.empty() && shortForm.empty()) return 1;
  std::vector<uint8_t>& rec = held(longForm, shortForm);
  bool isShort = &rec == &shortForm;
  return (a->*send)(opcode, isShort ? 1 : 0, 0, 0, rec.data(), static_cast<uint32_t>(rec.size()));
}
}  // namespace schedules

int32_t AdapterDataKfx::startPr() {
  logDebugMessage(3, "Entering AdapterDataKfx::startPr");
  return sendDcmd(schedules::kOpPrStart, 0, nullptr, 0);
}

int32_t AdapterDataKfx::stopPr() {
  logDebugMessage(3, "Entering AdapterDataKfx::stopPr");
  return sendDcmd(schedules::kOpPrStop, 0, nullptr, 0);
}

int32_t AdapterDataKfx::suspendPr() {
  logDebugMessage(3, "Entering AdapterDataKfx::suspendPr");
  return sendDcmd(schedules::kOpPrSuspendResume, 0, nullptr, 0);
}

int32_t AdapterDataKfx::resumePr() {
  logDebugMessage(3, "Entering AdapterDataKfx::resumePr");
  return sendDcmd(schedules::kOpPrSuspendResume, 1, nullptr, 0);
}

int32_t AdapterDataKfx::setPrField(const char* name, size_t offset, size_t width, uint32_t value) {
  logDebugMessage(3, "Entering AdapterDataKfx::%s", name);
  if (getPrProperties() != 0) return -1;
  std::vector<uint8_t>& rec = schedules::held(prProperties_, prPropertiesExt_);
  if (width == 1)
    rec[offset] = static_cast<uint8_t>(value);
  else
    bytes::put32(rec, offset, value);
  int32_t st = schedules::writeHeld(this, prProperties_, prPropertiesExt_,
                                    schedules::kOpPrPropsWrite, &AdapterDataKfx::sendDcmdMbox);
  logDebugMessage(3, "Exiting AdapterDataKfx::%s retCode = %d", name, st);
  return st;
}

int32_t AdapterDataKfx::setPrMode(uint8_t mode) { return setPrField("setPrMode", 0, 1, mode); }

int32_t AdapterDataKfx::setMaxConcurrentPD(uint8_t count) {
  return setPrField("setMaxConcurrentPD", 1, 1, count);
}

int32_t AdapterDataKfx::setPrExecDelay(uint32_t seconds) {
  if (getCtlrInfo() != 0) return -1;
  bool shortForm = infoBit(schedules::kInfoShortFormByte, schedules::kInfoShortFormBit);
  return setPrField("setPrExecDelay", schedules::layoutOf(shortForm, true).delay, 4, seconds);
}

int32_t AdapterDataKfx::setPRSchedExcludedLdList(ArrayList<uint16_t>* targets) {
  logDebugMessage(3, "Entering AdapterDataKfx::setPRSchedExcludedLdList");
  int32_t st = getPrProperties();
  if (st != 0) return st;
  if (targets == nullptr) return -1;
  bool shortForm = prProperties_.empty();
  std::vector<uint8_t>& rec = schedules::held(prProperties_, prPropertiesExt_);
  if (!schedules::putExcluded(rec, schedules::layoutOf(shortForm, true), *targets)) return -1;
  return schedules::writeHeld(this, prProperties_, prPropertiesExt_, schedules::kOpPrPropsWrite,
                              &AdapterDataKfx::sendDcmdMbox);
}

int32_t AdapterDataKfx::getPRSchedExcludedLdList(ArrayList<uint16_t>* targets) {
  logDebugMessage(3, "Entering AdapterDataKfx::getPRSchedExcludedLdList");
  int32_t st = getPrProperties();
  if (st != 0) return st;
  if (targets == nullptr) return -1;
  bool shortForm = prProperties_.empty();
  schedules::getExcluded(schedules::held(prProperties_, prPropertiesExt_),
                         schedules::layoutOf(shortForm, true), *targets);
  return 0;
}

int32_t AdapterDataKfx::setSSDPrStatus(uint8_t flags) {
  logDebugMessage(3, "Entering AdapterDataKfx::setSSDPrStatus");
  // The controller's own setting, read afresh. It becomes the cached record
  // unless a property update is pending, whose changes it must not undo.
  std::vector<uint8_t> props(64, 0);
  int32_t st = sendDcmd(0x01020100, 0, props.data(), 64);
  if (st != 0) return st;
  if (!ctrlPropChanged_) ctrlProp_ = props;
  st = getPrProperties();
  if (st != 0) return st;
  if (((props[schedules::kPropSsdPrByte] >> schedules::kPropSsdPrBit) & 1) == 0) return -1;
  schedules::held(prProperties_, prPropertiesExt_)[2] = flags;
  return schedules::writeHeld(this, prProperties_, prPropertiesExt_, schedules::kOpPrPropsWrite,
                              &AdapterDataKfx::sendDcmdMbox);
}

int32_t AdapterDataKfx::getSSDPrStatus(uint8_t* flags) {
  logDebugMessage(3, "Entering AdapterDataKfx::getSSDPrStatus");
  int32_t st = getQvCtlrProp();
  if (st == 0) st = getPrProperties();
  if (st == 0 && flags == nullptr) st = -1;
  if (st == 0) *flags = schedules::held(prProperties_, prPropertiesExt_)[2];
  return st;
}

int32_t AdapterDataKfx::getMaxConcurrentPD(uint8_t* count) {
  logDebugMessage(3, "Entering AdapterDataKfx::getMaxConcurrentPD");
  int32_t st = getPrProperties();
  if (st == 0 && count == nullptr) st = -1;
  if (st == 0) *count = schedules::held(prProperties_, prPropertiesExt_)[1];
  return st;
}

int32_t AdapterDataKfx::setPrStartTime(const std::tm* local) {
  logDebugMessage(3, "Entering AdapterDataKfx::setPrStartTime");
  if (getPrProperties() != 0 || local == nullptr) return -1;
  uint32_t seconds = 0;
  int32_t st = schedules::controllerSeconds(local, &seconds);
  if (st != 0) return st;
  bool shortForm = prProperties_.empty();
  bytes::put32(schedules::held(prProperties_, prPropertiesExt_),
               schedules::layoutOf(shortForm, true).start, seconds);
  return schedules::writeHeld(this, prProperties_, prPropertiesExt_, schedules::kOpPrPropsWrite,
                              &AdapterDataKfx::sendDcmdMbox);
}

uint8_t AdapterDataKfx::getPrMode() {
  logDebugMessage(3, "Entering AdapterDataKfx::getPrMode");
  if (getPrProperties() != 0) return 0xFF;
  return schedules::held(prProperties_, prPropertiesExt_)[0];
}

uint32_t AdapterDataKfx::getPrExecDelay() {
  logDebugMessage(3, "Entering AdapterDataKfx::getPrExecDelay");
  if (getPrProperties() != 0) return 0;
  bool shortForm = prProperties_.empty();
  return bytes::get32(schedules::held(prProperties_, prPropertiesExt_),
                      schedules::layoutOf(shortForm, true).delay);
}

uint8_t AdapterDataKfx::getPrConcurrentPd() {
  logDebugMessage(3, "Entering AdapterDataKfx::getPrConcurrentPd");
  if (getPrProperties() != 0) return 0;
  return schedules::held(prProperties_, prPropertiesExt_)[1];
}

int32_t AdapterDataKfx::getPrStatus(uint8_t* status16) {
  std::memset(status16, 0, schedules::kStatusSize);
  return sendDcmd(schedules::kOpPrStatus, 0, status16, schedules::kStatusSize);
}

uint8_t AdapterDataKfx::getPrState() {
  logDebugMessage(3, "Entering AdapterDataKfx::getPrState");
  uint8_t status[schedules::kStatusSize];
  if (getPrStatus(status) != 0) return 0xFE;
  return status[4];
}

uint32_t AdapterDataKfx::getPrNumIteration() {
  logDebugMessage(3, "Entering AdapterDataKfx::getPrNumIteration");
  uint8_t status[schedules::kStatusSize];
  if (getPrStatus(status) != 0) return 0;
  return bytes::get32(status, 0);
}

uint8_t AdapterDataKfx::getPrNumPdComplete() {
  logDebugMessage(3, "Entering AdapterDataKfx::getPrNumPdComplete");
  uint8_t status[schedules::kStatusSize];
  if (getPrStatus(status) != 0 || status[4] != 2) return 0;
  return status[5];
}

// ---- consistency-check schedule ----

// The long form is kept once read; the short form is read on every call.
int32_t AdapterDataKfx::getCcScProperties() {
  using namespace schedules;
  if (!ccScProperties_.empty()) return 0;
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  bool shortForm = infoBit(kInfoShortFormByte, kInfoShortFormBit);
  ccScPropertiesExt_.clear();
  std::vector<uint8_t>& rec = shortForm ? ccScPropertiesExt_ : ccScProperties_;
  rec.assign(shortForm ? kShortSize : kCcLongSize, 0);
  st = sendDcmd(kOpCcPropsRead, shortForm ? 1 : 0, rec.data(), static_cast<uint32_t>(rec.size()));
  if (st != 0) rec.clear();
  return st;
}

int32_t AdapterDataKfx::setCcScProperties() {
  int32_t st = schedules::writeHeld(this, ccScProperties_, ccScPropertiesExt_,
                                    schedules::kOpCcPropsWrite, &AdapterDataKfx::sendDcmdMbox);
  // A record the controller refused is read again rather than kept.
  if (st != 0 && st != 1) {
    ccScProperties_.clear();
    ccScPropertiesExt_.clear();
  }
  return st;
}

int32_t AdapterDataKfx::getCcScStatus(uint8_t* status16) {
  std::memset(status16, 0, schedules::kStatusSize);
  return sendDcmd(schedules::kOpCcStatus, 0, status16, schedules::kStatusSize);
}

uint32_t AdapterDataKfx::ccSchedSupported() {
  logDebugMessage(3, "Entering AdapterDataKfx::ccSchedSupported");
  ccScProperties_.clear();
  ccScPropertiesExt_.clear();
  return getCcScProperties() == schedules::kNotSupported ? 0 : 1;
}

int32_t AdapterDataKfx::setCcSchedMode(uint8_t mode, ArrayList<uint16_t>* excluded,
                                       const std::tm* start, uint32_t delay) {
  logDebugMessage(3, "Entering AdapterDataKfx::setCcSchedMode");
  int32_t st = getCcScProperties();
  if (st == 0) st = getCtlrInfo();
  if (st != 0) return st;
  bool shortForm = ccScProperties_.empty();
  const schedules::Layout& form = schedules::layoutOf(shortForm, false);
  // Everything is checked on a copy, so that a refused change writes nothing.
  std::vector<uint8_t> rec = schedules::held(ccScProperties_, ccScPropertiesExt_);
  rec[0] = mode;
  if (mode == 2) rec[1] = infoByte(schedules::kInfoMaxVds);
  if (excluded != nullptr && !schedules::putExcluded(rec, form, *excluded)) return -1;
  if (start != nullptr && (start->tm_mday != 0 || start->tm_year != 0)) {
    uint32_t seconds = 0;
    st = schedules::controllerSeconds(start, &seconds);
    if (st == schedules::kBeforeEpoch) return st;
    if (st == 0) bytes::put32(rec, form.start, seconds);
  }
  if (delay != 0xFFFFFFFFu) bytes::put32(rec, form.delay, delay == 0 ? 0xFFFFFFFFu : delay);
  schedules::held(ccScProperties_, ccScPropertiesExt_) = rec;
  return setCcScProperties();
}

int32_t AdapterDataKfx::setCcScStartTime(const std::tm* local) {
  logDebugMessage(3, "Entering AdapterDataKfx::setCcScStartTime");
  int32_t st = getCcScProperties();
  if (st != 0) return st;
  uint32_t seconds = 0;
  st = schedules::controllerSeconds(local, &seconds);
  if (st != 0) return st;
  bool shortForm = ccScProperties_.empty();
  bytes::put32(schedules::held(ccScProperties_, ccScPropertiesExt_),
               schedules::layoutOf(shortForm, false).start, seconds);
  return setCcScProperties();
}

int32_t AdapterDataKfx::setCcScExecDelay(uint32_t seconds) {
  logDebugMessage(3, "Entering AdapterDataKfx::setCcScExecDelay");
  int32_t st = getCcScProperties();
  if (st != 0) return st;
  bool shortForm = ccScProperties_.empty();
  bytes::put32(schedules::held(ccScProperties_, ccScPropertiesExt_),
               schedules::layoutOf(shortForm, false).delay, seconds == 0 ? 0xFFFFFFFFu : seconds);
  return setCcScProperties();
}

int32_t AdapterDataKfx::getCcSchedMode(uint8_t* mode) {
  logDebugMessage(3, "Entering AdapterDataKfx::getCcSchedMode");
  int32_t st = getCcScProperties();
  if (st == 0 && mode == nullptr) st = -1;
  if (st == 0) *mode = schedules::held(ccScProperties_, ccScPropertiesExt_)[0];
  return st;
}

int32_t AdapterDataKfx::getCcSchedExecDelay(uint32_t* seconds) {
  logDebugMessage(3, "Entering AdapterDataKfx::getCcSchedExecDelay");
  int32_t st = getCcScProperties();
  if (st == 0 && seconds == nullptr) st = -1;
  if (st == 0) {
    bool shortForm = ccScProperties_.empty();
    *seconds = bytes::get32(schedules::held(ccScProperties_, ccScPropertiesExt_),
                            schedules::layoutOf(shortForm, false).delay);
  }
  return st;
}

int32_t AdapterDataKfx::getCcSchedStartTime(std::tm* local) {
  logDebugMessage(3, "Entering AdapterDataKfx::getCcSchedStartTime");
  int32_t st = getCcScProperties();
  if (st == 0 && local == nullptr) st = -1;
  if (st != 0) return st;
  bool shortForm = ccScProperties_.empty();
  uint32_t stored = bytes::get32(schedules::held(ccScProperties_, ccScPropertiesExt_),
                                 schedules::layoutOf(shortForm, false).start);
  time_t t = schedules::y2kTime() + static_cast<time_t>(stored);
  std::tm out{};
  platform::os().localtime_r(&t, &out);
  if (out.tm_isdst == 1) {
    t = schedules::y2kTime() + static_cast<time_t>(stored) -
        static_cast<time_t>(schedules::getdstInSec());
    platform::os().localtime_r(&t, &out);
  }
  *local = out;
  return 0;
}

int32_t AdapterDataKfx::getCcSchedState(uint8_t* state) {
  logDebugMessage(3, "Entering AdapterDataKfx::getCcSchedState");
  uint8_t status[schedules::kStatusSize];
  int32_t st = getCcScStatus(status);
  if (st == 0 && state == nullptr) st = -1;
  if (st == 0) *state = status[4];
  return st;
}

int32_t AdapterDataKfx::getCcSchedNumIteration(uint32_t* count) {
  logDebugMessage(3, "Entering AdapterDataKfx::getCcSchedNumIteration");
  uint8_t status[schedules::kStatusSize];
  int32_t st = getCcScStatus(status);
  if (st == 0 && count == nullptr) st = -1;
  if (st == 0) *count = bytes::get32(status, 0);
  return st;
}

int32_t AdapterDataKfx::getCcSchedNumLdDone(uint8_t* count) {
  logDebugMessage(3, "Entering AdapterDataKfx::getCcSchedNumLdDone");
  uint8_t status[schedules::kStatusSize];
  int32_t st = getCcScStatus(status);
  if (st == 0 && count == nullptr) st = -1;
  if (st == 0) *count = status[5];
  return st;
}

int32_t AdapterDataKfx::getCcSchedExcludedLdList(ArrayList<uint16_t>* targets) {
  logDebugMessage(3, "Entering AdapterDataKfx::getCcSchedExcludedLdList");
  int32_t st = getCcScProperties();
  if (st == 0 && targets == nullptr) st = -1;
  if (st != 0) return st;
  bool shortForm = ccScProperties_.empty();
  schedules::getExcluded(schedules::held(ccScProperties_, ccScPropertiesExt_),
                         schedules::layoutOf(shortForm, false), *targets);
  return 0;
}

}  // namespace tolmar
