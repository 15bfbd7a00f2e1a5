#include "tolmar/model/AdapterDataKfx.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/Os.h"
#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/Controller.h"
#include "tolmar/controllers/DpParams.h"
#include "tolmar/infra/DebugLog.h"

namespace tolmar {

namespace {

constexpr size_t kImageEntrySize = 72;
constexpr uint32_t kMaxImageEntries = 64;
// Compatibility level of this program: any level the firmware requires is
// newer.
constexpr uint16_t kAppCompatVersion = 0;

time_t y2kTime(int isdst) {
  struct tm t {};
  t.tm_year = 100;
  t.tm_mon = 0;
  t.tm_mday = 1;
  t.tm_isdst = isdst;
  return std::mktime(&t);
}

std::string formatTm(const struct tm& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d, %02d:%02d:%02d", t.tm_mon + 1, t.tm_mday,
                t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
  return buf;
}

}  // namespace

std::string formatControllerTime(uint32_t seconds) {
  time_t y2k = y2kTime(0);
  time_t t = y2k + static_cast<time_t>(seconds);
  struct tm out {};
  platform::os().localtime_r(&t, &out);
  if (out.tm_isdst == 1) {
    time_t d = y2kTime(1) - y2k;
    if (d < 0) d = -d;
    t = y2k + static_cast<time_t>(seconds) - d;
    platform::os().localtime_r(&t, &out);
  }
  return formatTm(out);
}

std::string formatHostTime() {
  time_t now = platform::os().time(nullptr);
  struct tm out {};
  platform::os().localtime_r(&now, &out);
  return formatTm(out);
}

std::string formatPackedDate(uint16_t packed) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", (packed >> 5) & 0xF, packed & 0x1F, packed >> 9);
  return buf;
}

AdapterDataKfx::AdapterDataKfx(Controller* controller, RaidElementId* id)
    : AdapterData(controller, id) {}

AdapterDataKfx::AdapterDataKfx(Controller* controller, RaidElementId* id,
                               std::shared_ptr<SharedCtrlInfo> sharedInfo)
    : AdapterData(controller, id), sharedInfo_(std::move(sharedInfo)) {}

AdapterDataKfx::~AdapterDataKfx() = default;

bool AdapterDataKfx::isSoftwareRaid() const {
  return getControllerId() != nullptr && getControllerId()->getType() == kCtrlTypeSwRaidNode;
}

uint8_t AdapterDataKfx::infoByte(size_t offset) const {
  return offset < ctrlInfo_.size() ? ctrlInfo_[offset] : 0;
}

int32_t AdapterDataKfx::sendDcmd(uint32_t opcode, uint32_t mbox0, void* buffer, uint32_t length) {
  if (getController() == nullptr) return -1;
  DcmdKfxDpParams p(opcode, mbox0, 0u, 0u, buffer, length, 0, 0);
  return getController()->processCommand(&p);
}

int32_t AdapterDataKfx::cachedRead(std::vector<uint8_t>& field, uint32_t opcode, size_t size,
                                   const char* name) {
  logDebugMessage(3, "Entering AdapterDataKfx::%s", name);
  if (!field.empty()) return 0;
  field.assign(size, 0);
  int32_t st = sendDcmd(opcode, 0, field.data(), 0);
  if (st != 0) field.clear();
  logDebugMessage(3, "Exiting AdapterDataKfx::%s retCode = %d", name, st);
  return st;
}

int32_t AdapterDataKfx::getCtlrInfo() {
  // Another data object of this controller may have read the record already,
  // with nothing sent since that could have changed it.
  if (ctrlInfo_.empty() && sharedInfo_ != nullptr && !sharedInfo_->record.empty() &&
      getController() != nullptr && sharedInfo_->changeCount == getController()->getChangeCount())
    ctrlInfo_ = sharedInfo_->record;
  bool wasEmpty = ctrlInfo_.empty();
  int32_t st = cachedRead(ctrlInfo_, 0x01010000, kCtrlInfoSize, "getCtlrInfo");
  if (st == 0 && wasEmpty && sharedInfo_ != nullptr && getController() != nullptr) {
    sharedInfo_->record = ctrlInfo_;
    sharedInfo_->changeCount = getController()->getChangeCount();
  }
  return st;
}
int32_t AdapterDataKfx::getMFCdata() { return cachedRead(mfcData_, 0x010E0201, 80, "getMFCdata"); }
int32_t AdapterDataKfx::getBatteryInfo() {
  return cachedRead(batteryInfo_, 0x05010000, 64, "getBatteryInfo");
}
int32_t AdapterDataKfx::getBatteryCapacityInfo() {
  return cachedRead(batteryCapacityInfo_, 0x05020000, 48, "getBatteryCapacityInfo");
}
int32_t AdapterDataKfx::getBatteryDesignInfo() {
  return cachedRead(batteryDesignInfo_, 0x05030000, 64, "getBatteryDesignInfo");
}
int32_t AdapterDataKfx::getBBUProperties() {
  return cachedRead(bbuProperties_, 0x05050100, 32, "getBBUProperties");
}
int32_t AdapterDataKfx::getBIOSData() {
  return cachedRead(biosData_, 0x010C0100, 64, "getBIOSData");
}

int32_t AdapterDataKfx::getConfigAllowedOps() {
  logDebugMessage(3, "Entering AdapterDataKfx::getConfigAllowedOps");
  uint8_t buf[4] = {};
  int32_t st = sendDcmd(0x04070000, 0, buf, 0);
  configAllowedOps_ = bytes::get32(buf, 0);
  logDebugMessage(3, "Exiting AdapterDataKfx::getConfigAllowedOps  retCode = %d", st);
  return st;
}

int32_t AdapterDataKfx::readImageList(uint8_t selector, std::vector<uint8_t>* list, uint32_t* count,
                                      bool sizeIsBytes) {
  uint8_t probe[80] = {};
  int32_t st = sendDcmd(0x010F0500, selector, probe, 0);
  uint32_t n = st == 0 ? bytes::get32(probe, 4) : 0;
  // A count past what any firmware lists is not believed.
  if (n > kMaxImageEntries) n = kMaxImageEntries;
  *count = n;
  list->clear();
  if (n == 0) return st;
  // Room for the header and every entry.
  uint32_t length = static_cast<uint32_t>(8 + n * kImageEntrySize);
  list->assign(length, 0);
  bytes::put32(*list, 0, sizeIsBytes ? length : bytes::get32(probe, 0));
  bytes::put32(*list, 4, n);
  st = sendDcmd(0x010F0500, selector, list->data(), length);
  if (st != 0) list->clear();
  return st;
}

int32_t AdapterDataKfx::getImageComponentList() {
  pendingImageCount_ = 0;
  uint32_t n = 0;
  // A probe that finds no entries leaves no list; only a failed list read counts.
  int32_t st = readImageList(0, &activeImages_, &n, false);
  if (st != 0 && n != 0) return st;
  if (infoBit(0x7FD, 1)) {
    st = readImageList(2, &backupImages_, &n, true);
    if (st != 0 && n != 0) return st;
  }
  st = readImageList(1, &pendingImages_, &pendingImageCount_, true);
  return st;
}

int32_t AdapterDataKfx::getOem(int32_t* out) {
  if (getController() == nullptr) return -1;
  uint8_t buf[24] = {};
  int32_t st = sendDcmd(0x010E8481, 0, buf, 0);
  if (st == 0) *out = buf[0];
  return st;
}

int32_t AdapterDataKfx::getControllerInfo(uint8_t* out) {
  int32_t st = getCtlrInfo();
  if (st == 0) std::memcpy(out, ctrlInfo_.data(), kCtrlInfoSize);
  return st;
}

// Compatibility words of the controller information record: the oldest
// application the firmware works with (0x5FC) and the firmware's own
// compatibility level (0x5FE).
int32_t AdapterDataKfx::doesAppNeedToBeUpdated(uint8_t* flag, uint16_t* fwVersion,
                                               uint16_t* appVersion) {
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  uint16_t needed = bytes::get16(ctrlInfo_, 0x5FC);
  *flag = needed > kAppCompatVersion ? 1 : 0;
  *fwVersion = needed;
  *appVersion = kAppCompatVersion;
  return 0;
}

int32_t AdapterDataKfx::doesFwNeedToBeUpdated(uint8_t* flag, uint16_t* fwVersion,
                                              uint16_t* appVersion) {
  int32_t st = getCtlrInfo();
  if (st != 0) return st;
  uint16_t level = bytes::get16(ctrlInfo_, 0x5FE);
  // No firmware level is below this program's own level (0).
  *flag = 0;
  *fwVersion = level;
  *appVersion = kAppCompatVersion;
  return 0;
}

namespace {
int32_t infoFlag(AdapterDataKfx* a, size_t offset, int bit, uint8_t* out) {
  int32_t st = a->getCtlrInfo();
  if (st == 0) *out = a->infoBit(offset, bit) ? 1 : 0;
  return st;
}
}  // namespace

// Drive mix rules live in byte 0x5F0: bit 3 drive interfaces within a
// virtual drive, bit 5 SSD interfaces within one, bit 6 hard drives and SSDs.
int32_t AdapterDataKfx::isAllowMixInLd(uint8_t* out) { return infoFlag(this, 0x5F0, 3, out); }
int32_t AdapterDataKfx::isAllowHDDSSDMix(uint8_t* out) { return infoFlag(this, 0x5F0, 6, out); }
int32_t AdapterDataKfx::isAllowSSDMixInLd(uint8_t* out) { return infoFlag(this, 0x5F0, 5, out); }
// Adapter operations byte 2, bit 4: "Support Enhanced Foreign Import".
int32_t AdapterDataKfx::isNewFrnCfgAPISupported(uint8_t* out) {
  return infoFlag(this, 0x5E2, 4, out);
}
int32_t AdapterDataKfx::isEnhancedRaid1Esupported(uint8_t* out) {
  return infoFlag(this, 0x7A6, 4, out);
}

int32_t AdapterDataKfx::isSRL03Supported(uint8_t* out) {
  int32_t st = getCtlrInfo();
  if (st == 0) *out = 0;
  return st;
}

int32_t AdapterDataKfx::getMaxAllowedVd(uint8_t* out) {
  int32_t st = getCtlrInfo();
  if (st == 0) *out = ctrlInfo_[0x53F];
  return st;
}

}  // namespace tolmar
