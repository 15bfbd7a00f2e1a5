// Self-diagnostics, the battery test, shutdown and restart, whether a
// configuration may be added or cleared now, and the profile information
// block.
#include <memory>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/KfxDataProvider.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Json.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace tolmar {

namespace diag {

constexpr uint32_t kOpStartDiag = 0x01120100;
constexpr uint32_t kOpBbuTest = 0x01120200;
constexpr uint32_t kOpShutdownRestart = 0x01050000;
constexpr uint32_t kOpProfileInfo = 0x011C0300;
constexpr uint16_t kProfileDefaultLength = 80;
constexpr size_t kDiagSize = 204800;
constexpr uint32_t kExtendedRecordSize = 440;
constexpr size_t kEntry = 72;
constexpr size_t kEntryName = 64;
// Entries the buffer can hold after its 8-byte head.
constexpr size_t kMaxEntries = (kDiagSize - 8) / kEntry;

const char* typeName(uint8_t type) {
  static const char* const names[] = {"DMA", "XOR", "DISK", "Memory", "NVRAM", "LINK"};
  return type < 6 ? names[type] : "Unknown";
}

}  // namespace diag

int32_t AdapterDataKfx::getProfileInfo(uint8_t* buffer, uint16_t length) {
  logDebugMessage(3, "Entering AdapterDataKfx::getProfileInfo");
  if (buffer == nullptr) return -1;
  if (length == 0) length = diag::kProfileDefaultLength;
  return sendDcmd(diag::kOpProfileInfo, 0, buffer, length);
}

int32_t AdapterDataKfx::startDiag(uint32_t seconds, json::Array* rows) {
  using namespace diag;
  logDebugMessage(3, "Entering AdapterDataKfx::startDiag");
  std::vector<uint8_t> buf(kDiagSize, 0);
  bool extended = getCtlrInfo() == 0 && infoBit(1959, 6);
  if (extended) bytes::put32(buf, 0, kExtendedRecordSize);
  int32_t st = sendDcmdMbox(kOpStartDiag, seconds, extended ? 1 : 0, 0, buf.data(), kDiagSize);
  if (st != 0 || !extended || rows == nullptr) return st;
  size_t count = bytes::get16(buf, 4);
  if (count > kMaxEntries) count = kMaxEntries;
  for (size_t i = 0; i < count; ++i) {
    const common::ByteView e = bytes::entry(buf, 8 + kEntry * i, kEntry);
    json::Object row;
    row["Type"] = json::String(typeName(bytes::get8(e, kEntryName)));
    row["Name"] = json::String(bytes::text(e, 0, kEntryName));
    row["Status"] = json::String(bytes::get8(e, kEntryName + 1) != 0 ? "Failed" : "Success");
    rows->Insert(json::UnknownElement(row));
  }
  return st;
}

int32_t AdapterDataKfx::adpBBUTest() {
  logDebugMessage(3, "Entering AdapterDataKfx::adpBBUTest");
  if (LinuxKfxDataProvider::getInstance() == nullptr) return -1;
  return sendDcmd(diag::kOpBbuTest, 0, nullptr, 0);
}

int32_t AdapterDataKfx::adpShutDown(uint8_t value) {
  logDebugMessage(3, "Entering AdapterDataKfx::adpShutDown");
  return sendDcmd(diag::kOpShutdownRestart, value, nullptr, 0);
}

int32_t AdapterDataKfx::adpRestart(uint8_t value) {
  logDebugMessage(3, "Entering AdapterDataKfx::adpRestart");
  return sendDcmd(diag::kOpShutdownRestart, uint32_t{value} << 8, nullptr, 0);
}

int32_t AdapterDataKfx::doesFWSupportAllowedOpValdation(uint8_t* out) {
  logDebugMessage(3, "Entering AdapterDataKfx::doesFWSupportAllowedOpValdation");
  int32_t st = getCtlrInfo();
  if (st == 0 && out == nullptr) st = -1;
  if (st == 0) *out = infoBit(1506, 6) ? 1 : 0;
  return st;
}

namespace diag {
// Allowed unless the firmware validates configuration operations and its
// record says otherwise.
int32_t allowed(AdapterDataKfx* a, int bit, uint8_t* out) {
  if (out == nullptr) return -1;
  uint8_t validates = 0;
  int32_t st = a->doesFWSupportAllowedOpValdation(&validates);
  if (st != 0) return st;
  if (validates == 0) {
    *out = 1;
    return 0;
  }
  st = a->getConfigAllowedOps();
  if (st != 0) return st;
  *out = (a->configAllowedOps() >> bit) & 1;
  return 0;
}
}  // namespace diag

int32_t AdapterDataKfx::isClearConfigAllowed(uint8_t* out) {
  logDebugMessage(3, "Entering AdapterDataKfx::isClearConfigAllowed");
  return diag::allowed(this, 1, out);
}

int32_t AdapterDataKfx::isAddConfigAllowed(uint8_t* out) {
  logDebugMessage(3, "Entering AdapterDataKfx::isAddConfigAllowed");
  return diag::allowed(this, 0, out);
}

}  // namespace tolmar
