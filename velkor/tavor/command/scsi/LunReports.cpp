#include "velkor/tavor/command/scsi/LunReports.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "velkor/tavor/command/scsi/BigEndian.h"
#include "velkor/tavor/common/DebugLogger.h"

using Interface::SysMod::Command::TRANSFER_IN;
using Interface::SysMod::Command::TRANSFER_OUT;

using namespace scsi_be;

namespace {

// The largest LUN list a report accepts: far beyond any controller's.
constexpr uint32_t kMaxLunList = 16u << 20;

}  // namespace

void keyBytes(const std::string& key, uint8_t* out) {
  std::memset(out, 0, 8);
  std::memcpy(out, key.data(), std::min<std::size_t>(key.size(), 8));
}

// Shared by the LUN reports: header, then the list; -1 when the first step
// fails, else the number of entries handed to `add`.
#define TAVOR_LUN_REPORT(opcode, format, entrySize, add)                                        \
  do {                                                                                          \
    uint8_t cdb[12] = {opcode, format};                                                         \
    uint8_t header[8] = {};                                                                     \
    put32(cdb + 6, 8);                                                                          \
    if (!send(device, cdb, 12, TRANSFER_IN, header, 8)) return false;                           \
    const uint32_t size = get32(header);                                                        \
    if (header[4] != (format) || size > kMaxLunList) return false;                              \
    std::vector<uint8_t> list(size + 8u, 0);                                                    \
    put32(cdb + 6, size + 8u);                                                                  \
    if (send(device, cdb, 12, TRANSFER_IN, list.data(), size + 8u)) {                           \
      const std::size_t count = size / (entrySize);                                             \
      for (std::size_t i = 0; i < count; ++i) add(&list[8 + i * (entrySize)]);                  \
    }                                                                                           \
    return true;                                                                                \
  } while (false)

bool ReportLogicalLuns::sendCommand(SCSIDevice& device) {
  const uint8_t format = extended_ ? 1 : 0;
  const std::size_t entry = extended_ ? 24 : 8;
  auto add = [this](uint8_t* e) { AddItem(e); };
  TAVOR_LUN_REPORT(0xC2, format, entry, add);
}

void ReportLogicalLuns::AddItem(void* entry) {
  LunEntry8 e;
  std::memcpy(e.bytes, entry, sizeof e.bytes);
  entries_.push_back(e);
}

void ReportLogicalLunsEx::AddItem(void* entry) {
  LunEntry24 e;
  std::memcpy(e.bytes, entry, sizeof e.bytes);
  entries_.push_back(e);
}

bool ReportPhysicalLunsType2::sendCommand(SCSIDevice& device) {
  auto add = [this](uint8_t* p) {
    LunEntry24 e;
    std::memcpy(e.bytes, p, sizeof e.bytes);
    entries_.push_back(e);
  };
  TAVOR_LUN_REPORT(0xC3, 2, 24, add);
}
#undef TAVOR_LUN_REPORT

namespace {
// Entries a report of `length` bytes with `stride`-byte entries from byte 8
// carries, bounded by the length the device gave and by the buffer.
std::size_t boundedCount(const std::vector<uint8_t>& buffer, uint32_t listLength, std::size_t stride) {
  const std::size_t fromDevice = listLength < 4 ? 0 : (listLength - 4) / stride;
  return std::min(fromDevice, (buffer.size() - 8) / stride);
}
}  // namespace

bool ReportHostModes::sendCommand(SCSIDevice& device) {
  std::vector<uint8_t> buffer(2588, 0);
  uint8_t cdb[16] = {0x86, 0x18};
  keyBytes(key_, cdb + 2);
  put32(cdb + 10, 2588);
  modes_->clear();
  if (!send(device, cdb, 16, TRANSFER_IN, buffer.data(), 2588)) return false;
  *generation_ = get32(&buffer[4]);
  const std::size_t count = boundedCount(buffer, get32(&buffer[0]), 20);
  for (std::size_t i = 0; i < count; ++i) {
    const uint8_t* e = &buffer[8 + 20 * i];
    const char* name = reinterpret_cast<const char*>(e + 4);
    (*modes_)[e[0]] = std::string(name, strnlen(name, 16));
  }
  return true;
}

bool ReportHostAttributes::sendCommand(SCSIDevice& device) {
  std::vector<uint8_t> buffer(5088, 0);
  uint8_t cdb[16] = {0x86, 0x19};
  keyBytes(key_, cdb + 2);
  put32(cdb + 10, 5088);
  attributes_->clear();
  if (!send(device, cdb, 16, TRANSFER_IN, buffer.data(), 5088)) return false;
  *generation_ = get32(&buffer[4]);
  const std::size_t count =
      std::min<std::size_t>(boundedCount(buffer, get32(&buffer[0]), 40), kMaxAttributes);
  for (std::size_t i = 0; i < count; ++i) {
    const uint8_t* e = &buffer[8 + 40 * i];
    HOST_MODE_ATTRIBUTE a{};
    a.first = e[0];
    a.second = e[1];
    std::memcpy(a.identifier, e + 8, 8);
    std::memcpy(a.field, e + 16, 16);
    std::memcpy(&a.value, e + 32, 4);
    a.marker = 0;
    attributes_->push_back(a);
  }
  return true;
}

bool MaintainHostAttributes::sendCommand(SCSIDevice& device) {
  const std::size_t n = attributes_->size();
  if (n > ReportHostAttributes::kMaxAttributes) return false;
  const uint32_t length = static_cast<uint32_t>(28 + 40 * n);
  std::vector<uint8_t> list(length, 0);
  keyBytes(key_, &list[4]);
  keyBytes(secondKey_, &list[12]);
  put32(&list[24], value_);
  std::size_t i = 0;
  for (auto it = attributes_->begin(); it != attributes_->end(); ++it, ++i) {
    uint8_t* e = &list[28 + 40 * i];
    e[0] = it->first;
    e[1] = static_cast<uint8_t>(it->marker ? 0x80 : 0);
    std::memcpy(e + 8, it->identifier, 8);
    std::memcpy(e + 16, it->field, 16);
  }
  uint8_t cdb[16] = {0x87, 0x19};
  put32(cdb + 10, length);
  return send(device, cdb, 16, TRANSFER_OUT, list.data(), length);
}

bool SSP1ReportACL::sendCommand(SCSIDevice& device) {
  std::vector<uint8_t> buffer(2568, 0);
  uint8_t cdb[16] = {0x86, 0x00};
  keyBytes(key_, cdb + 2);
  put32(cdb + 10, 2568);
  entries_->clear();
  if (!send(device, cdb, 16, TRANSFER_IN, buffer.data(), 2568)) return false;
  const std::size_t count = std::min<std::size_t>(buffer[2] << 8 | buffer[3], kMaxEntries);
  Common::DebugLogger::LogCommand("Data Buffer: ");
  *flag_ = (buffer[1] & 1) != 0;
  for (std::size_t i = 0; i < count; ++i) {
    const uint8_t* e = &buffer[8 + 40 * i];
    SSP1_ACLENTRY a{};
    std::memcpy(a.firstIdentifier, e + 32, 8);
    std::memcpy(a.secondIdentifier, e + 24, 8);
    a.flag = 0;
    entries_->push_back(a);
  }
  return true;
}
