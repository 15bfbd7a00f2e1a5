// Controller commands with records of their own: write-policy choices, HA and
// maintenance modes, the 64-target limit, automatic configuration, cache
// device flush, personality, I/O virtualisation, learn cycle, firmware debug
// and the patrol-read start time.
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "platform/Os.h"
#include "tolmar/controllers/Bytes.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Json.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace tolmar {

namespace {

namespace b = tolmar::bytes;

struct ModeMailbox {
  uint8_t bytes[12] = {};
};

ModeMailbox modeMailbox(std::initializer_list<std::pair<size_t, uint8_t>> set) {
  ModeMailbox m;
  for (auto [i, v] : set) m.bytes[i] = v;
  return m;
}

// Largest target-id list believed from the firmware's size word.
constexpr uint32_t kMaxTargetListBytes = 64 * 1024;

// Seconds since 2000-01-01 00:00:00 local standard time to local time, read
// back without the daylight-saving hour the conversion adds in summer.
struct tm controllerEpochTime(uint32_t seconds) {
  struct tm base {};
  base.tm_year = 100;
  base.tm_mday = 1;
  base.tm_isdst = 0;
  time_t epoch = std::mktime(&base);
  time_t t = epoch + static_cast<time_t>(seconds);
  struct tm out {};
  platform::os().localtime_r(&t, &out);
  if (out.tm_isdst > 0) {
    struct tm summer {};
    summer.tm_year = 100;
    summer.tm_mday = 1;
    summer.tm_isdst = 1;
    time_t shift = epoch - std::mktime(&summer);
    if (shift < 0) shift = -shift;
    t -= shift;
    platform::os().localtime_r(&t, &out);
  }
  return out;
}

}  // namespace

// ---- write-policy choices ----

int32_t AdapterDataKfx::getWrPolicyDefaultChng(uint8_t* out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getWrPolicyDefaultChng");
  int32_t st = getMFCdata();
  if (st != 0) return st;
  uint8_t battery = 0;
  st = getCtrlInfoBbu(&battery);
  if (st != 0) return st;
  uint8_t m = mfcData_[12], n = mfcData_[14];
  uint8_t answer = 3;
  if (m == 0)
    answer = 1;
  else if (m == 1 && n == 0)
    answer = battery ? 0 : 1;
  if (out != nullptr) *out = answer;
  logDebugMessage(3, "Exiting AdapterDataKfx::getWrPolicyDefaultChng");
  return 0;
}

// Write-policy codes the user may choose: write-through (1) always; write
// back (0) and always write back (3) with a battery and a controller that
// allows them.
int32_t AdapterDataKfx::getValidWrPolicyLstChng(std::vector<uint8_t>* out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getValidWrPolicyLstChng");
  uint8_t battery = 0, policy = 0, badBbu = 0;
  int32_t st = getCtrlInfoBbu(&battery);
  if (st == 0) st = getDefaultWrPolicy(&policy);
  if (st == 0) st = getDefaultWriteCacheBadBBU(&badBbu);
  if (st != 0) return st;
  uint8_t writeBack = 0;
  isWritePolicy(&writeBack);
  std::vector<uint8_t> list{1};
  if (battery && writeBack == 1) {
    list.push_back(0);
    list.push_back(3);
  }
  if (out != nullptr) *out = std::move(list);
  logDebugMessage(3, "Exiting AdapterDataKfx::getValidWrPolicyLstChng");
  return 0;
}

int32_t AdapterDataKfx::isWritePolicy(uint8_t* out) {
  logDebugMessage(3, "Entering AdapterDataKfx::isWritePolicy");
  std::vector<uint8_t> info(kCtrlInfoSize, 0);
  int32_t st = sendDcmd(0x01010000, 0, info.data(), 0);
  if (st == 0 && out != nullptr) *out = (info[1508] >> 1) & 1;
  logDebugMessage(3, "Exiting AdapterDataKfx::isWritePolicy");
  return st;
}

// ---- HA and maintenance modes ----

int32_t AdapterDataKfx::getControllerHA(uint8_t* mode) {
  logDebugMessage(3, "Entering AdapterDataKfx::getControllerHA");
  uint8_t value[1] = {};
  int32_t st = sendFrame(0x011A0100, ModeMailbox().bytes, value, 1);
  if (mode != nullptr) *mode = st == 0 ? value[0] : 0;
  logDebugMessage(3, "Exiting AdapterDataKfx::getControllerHA");
  return st;
}

// These commands carry no data, but their table length is one byte: a
// scratch byte stands behind the frame's element.
int32_t AdapterDataKfx::setControllerHA(uint8_t mode) {
  logDebugMessage(3, "Entering AdapterDataKfx::setControllerHA");
  uint8_t scratch[1] = {};
  int32_t st = sendFrame(0x011A0200, modeMailbox({{0, mode}}).bytes, scratch, 1);
  logDebugMessage(3, "Exiting AdapterDataKfx::setControllerHA");
  return st;
}

int32_t AdapterDataKfx::setMaintenanceMode(uint8_t mode) {
  logDebugMessage(3, "Entering AdapterDataKfx::setMaintenanceMode");
  uint8_t scratch[1] = {};
  int32_t st = sendFrame(0x011B0100, modeMailbox({{0, mode}}).bytes, scratch, 1);
  logDebugMessage(3, "Exiting AdapterDataKfx::setMaintenanceMode");
  return st;
}

// 1 when any target id is above 63, or when the list cannot be read whole.
int32_t AdapterDataKfx::isCtrlhas64VDLimit() {
  logDebugMessage(3, "Entering AdapterDataKfx::isCtrlhas64VDLimit");
  ModeMailbox m = modeMailbox({{2, 1}});
  uint8_t head[16] = {};
  if (sendFrame(0x03010100, m.bytes, head, sizeof head) != 0) return 1;
  uint32_t total = b::get32(head, 0);
  uint32_t count = b::get32(head, 4);
  // A size that cannot hold the header and its ids is not believed.
  if (total > kMaxTargetListBytes || count > total || total < 11 + count) return 1;
  std::vector<uint8_t> list(total, 0);
  if (sendFrame(0x03010100, m.bytes, list.data(), total) != 0) return 1;
  int32_t answer = 0;
  for (uint32_t i = 0; i < count; ++i)
    if (list[11 + i] > 63) answer = 1;
  logDebugMessage(3, "Exiting AdapterDataKfx::isCtrlhas64VDLimit");
  return answer;
}

// ---- automatic configuration ----

int32_t AdapterDataKfx::autoConfigRequest(uint32_t request, uint8_t target, uint8_t selector,
                                          uint8_t* record16) {
  ModeMailbox m;
  b::put32(m.bytes, 0, request);
  m.bytes[4] = target;
  m.bytes[5] = selector;
  return sendFrame(0x04070100, m.bytes, record16, 16);
}

int32_t AdapterDataKfx::getAutoPDCache(uint8_t* value) {
  logDebugMessage(3, "Entering AdapterDataKfx::getAutoPDCache");
  uint8_t rec[16] = {};
  int32_t st = autoConfigRequest(0, 0, 0, rec);
  if (st == 0 && value != nullptr) *value = rec[6];
  logDebugMessage(3, "Exiting AdapterDataKfx::getAutoPDCache");
  return st;
}

int32_t AdapterDataKfx::setAutoPDCache(uint8_t* value, uint8_t persistent) {
  logDebugMessage(3, "Entering AdapterDataKfx::setAutoPDCache");
  if (value == nullptr) return -1;
  uint8_t rec[16] = {};
  int32_t st = autoConfigRequest(0, 0, 0, rec);
  if (st == 0) {
    b::put16(rec, 6, *value);
    st = autoConfigRequest(persistent ? 2 : 1, 0, 0, rec);
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::setAutoPDCache");
  return st;
}

int32_t AdapterDataKfx::getAutoConfigParam(uint8_t* record16, uint8_t supported, uint8_t target,
                                           uint8_t selector) {
  logDebugMessage(3, "Entering AdapterDataKfx::getAutoConfigParam support=%d target=%d", supported,
                  target);
  if (record16 == nullptr) return -1;
  std::memset(record16, 0, 16);
  int32_t st = autoConfigRequest(supported ? 3 : 0, target, selector, record16);
  logDebugMessage(3, "Exiting AdapterDataKfx::getAutoConfigParam");
  return st;
}

int32_t AdapterDataKfx::setAutoConfigParam(uint8_t* record16, uint8_t persistent) {
  logDebugMessage(3, "Entering AdapterDataKfx::setAutoConfigParam");
  if (record16 == nullptr) return -1;
  return autoConfigRequest(persistent ? 2 : 1, 0, 0, record16);
}

// ---- cache device ----

int32_t AdapterDataKfx::sscForceFlush(uint8_t force, uint16_t target) {
  logDebugMessage(3, "Entering AdapterDataKfx::sscForceFlush");
  ModeMailbox m =
      modeMailbox({{0, force ? uint8_t{7} : uint8_t{4}}, {1, static_cast<uint8_t>(target)}});
  int32_t st = sendFrame(0x01101000, m.bytes, nullptr, 0);
  logDebugMessage(3, "Exiting AdapterDataKfx::sscForceFlush");
  return st;
}

int32_t AdapterDataKfx::showSSCDFlush(json::Array& out) {
  logDebugMessage(3, "Entering AdapterDataKfx::showSSCDFlush");
  uint8_t counters[24] = {};
  int32_t st = sendFrame(0x01102000, ModeMailbox().bytes, counters, sizeof counters);
  if (st == 0) {
    json::Object row;
    row["ForceFlushCount"] = json::Number(b::get32(counters, 4), 0);
    row["CurrentDirtyWindows"] = json::Number(b::get32(counters, 8), 0);
    out.Insert(row);
  }
  logDebugMessage(3, "Exiting AdapterDataKfx::showSSCDFlush");
  return st;
}

// ---- personality ----

int32_t AdapterDataKfx::readPersonality(uint8_t* record24) {
  return sendFrame(0x011C0100, ModeMailbox().bytes, record24, 24);
}

int32_t AdapterDataKfx::getPersonality(uint8_t* record24) {
  logDebugMessage(3, "Entering AdapterDataKfx::getPersonality");
  if (record24 == nullptr) return -1;
  int32_t st = readPersonality(record24);
  logDebugMessage(3, "Exiting AdapterDataKfx::getPersonality");
  return st;
}

int32_t AdapterDataKfx::isSDSsupported() {
  logDebugMessage(3, "Entering AdapterDataKfx::isSDSsupported");
  uint8_t rec[24] = {};
  int32_t answer = readPersonality(rec) == 0 && (rec[0] & 0x04) ? 1 : 0;
  logDebugMessage(3, "Exiting AdapterDataKfx::isSDSsupported");
  return answer;
}

int32_t AdapterDataKfx::isJBODPersonalitysupported() {
  logDebugMessage(3, "Entering AdapterDataKfx::isJBODPersonalitysupported");
  uint8_t rec[24] = {};
  int32_t answer = readPersonality(rec) == 0 && (rec[0] & 0x08) ? 1 : 0;
  logDebugMessage(3, "Exiting AdapterDataKfx::isJBODPersonalitysupported");
  return answer;
}

int32_t AdapterDataKfx::setPersonality(uint16_t value) {
  logDebugMessage(3, "Entering AdapterDataKfx::setPersonality");
  ModeMailbox m;
  b::put16(m.bytes, 0, value);
  int32_t st = sendFrame(0x011C0200, m.bytes, nullptr, 0);
  logDebugMessage(3, "Exiting AdapterDataKfx::setPersonality");
  return st;
}

int32_t AdapterDataKfx::setPersonality(uint16_t first, uint16_t second) {
  logDebugMessage(3, "Entering AdapterDataKfx::setPersonality");
  ModeMailbox m;
  b::put16(m.bytes, 0, first);
  b::put16(m.bytes, 2, second);
  int32_t st = sendFrame(0x011C0200, m.bytes, nullptr, 0);
  logDebugMessage(3, "Exiting AdapterDataKfx::setPersonality");
  return st;
}

// ---- I/O virtualisation, learn cycle, firmware debug ----

int32_t AdapterDataKfx::getIOVPrivateInfo(uint8_t* record32) {
  logDebugMessage(3, "Entering AdapterDataKfx::getIOVPrivateInfo");
  if (record32 == nullptr) return -1;
  int32_t st = sendFrame(0x01190200, ModeMailbox().bytes, record32, 32);
  logDebugMessage(3, "Exiting AdapterDataKfx::getIOVPrivateInfo");
  return st;
}

int32_t AdapterDataKfx::startManualLearnCycle() {
  logDebugMessage(3, "Entering AdapterDataKfx::startManualLearnCycle");
  int32_t st = sendFrame(0x05040000, ModeMailbox().bytes, nullptr, 0);
  logDebugMessage(3, "Exiting AdapterDataKfx::startManualLearnCycle");
  return st;
}

int32_t AdapterDataKfx::setFirmwareDebug(uint16_t a, uint8_t bValue, uint64_t* c) {
  logDebugMessage(3, "Entering AdapterDataKfx::setFirmwareDebug");
  if (c == nullptr) return -1;
  uint8_t request[80] = {};
  b::put16(request, 4, a);
  request[6] = bValue;
  request[7] = 1;
  b::put64(request, 8, *c);
  int32_t st = sendFrame(0x01190500, ModeMailbox().bytes, request, sizeof request);
  logDebugMessage(3, "Exiting AdapterDataKfx::setFirmwareDebug");
  return st;
}

// ---- patrol read of emulated drives and its start time ----

int32_t AdapterDataKfx::setEPDPrStatus(uint8_t value) {
  logDebugMessage(3, "Entering AdapterDataKfx::setEPDPrStatus");
  bool longForm = !prProperties_.empty();
  std::vector<uint8_t>& rec = longForm ? prProperties_ : prPropertiesExt_;
  // Only a record read before can be written back.
  if (rec.empty()) return 1;
  rec[2] = value;
  ModeMailbox m = modeMailbox({{0, infoBit(2024, 5) ? uint8_t{1} : uint8_t{0}}});
  return sendFrame(0x01070300, m.bytes, rec.data(), longForm ? 208 : 120);
}

int32_t AdapterDataKfx::getPatrolReadSchedStartTime(struct tm* out) {
  logDebugMessage(3, "Entering AdapterDataKfx::getPatrolReadSchedStartTime");
  int32_t st = getPrProperties();
  if (st != 0) return st;
  bool longForm = !prProperties_.empty();
  const std::vector<uint8_t>& rec = longForm ? prProperties_ : prPropertiesExt_;
  uint32_t start = b::get32(rec, longForm ? 196 : 104);
  if (out != nullptr) *out = controllerEpochTime(start);
  logDebugMessage(3, "Exiting AdapterDataKfx::getPatrolReadSchedStartTime");
  return 0;
}

}  // namespace tolmar
