#include "velkor/tavor/sys/BootOrder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/ByteView.h"
#include "velkor/tavor/sys/SystemMemory.h"
#include "velkor/tavor/sys/SystemVariables.h"

namespace Core {
namespace SysMod {

using Variables = Interface::SysMod::System;

namespace {

constexpr int kRecordsSize = 256;
constexpr int kRecordSize = 8;
constexpr int kTableSize = 16;
constexpr uint64_t kWindow = 0xF0000;
constexpr std::size_t kWindowSize = 0x10000;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kMaxEntries = 16;
// The marker subsystem id: the maker's PCI vendor id over 0xFFFF.
constexpr uint32_t kMarkerSubsystem = 0xABCDFFFFu;

struct ControllerRecords {
  uint8_t records[kRecordsSize] = {};
  int length = kRecordsSize;
  bool valid = false;
};

struct DeviceOrder {
  uint8_t table[kTableSize] = {255};
  int length = kTableSize;
  bool valid = false;
  bool read = false;  // the firmware's order was read
  IPLTable ipl;
};

ControllerRecords& controllers() {
  static ControllerRecords state;
  return state;
}

DeviceOrder& devices() {
  static DeviceOrder state;
  return state;
}

// A record's subsystem id, big-endian in its first four bytes.
uint32_t subsystemOf(const uint8_t* record) { return common::ByteView(record, kRecordSize).u32be(0).value_or(0); }

bool matches(const uint8_t* record, uint8_t slot, uint32_t id) {
  return record[4] == slot && subsystemOf(record) == id;
}

}  // namespace

// --- the IPL table ----------------------------------------------------------

const char* IPLTable::typeToName(uint8_t type) {
  static const Common::map<uint8_t, const char*> names = [] {
    Common::map<uint8_t, const char*> m;
    const std::pair<uint8_t, const char*> rows[] = {
        {0, "ATTR_VALUE_BOOT_DEVICE_ORDER_RESERVED"},  {1, "ATTR_VALUE_BOOT_DEVICE_ORDER_FLOPPY"},
        {2, "ATTR_VALUE_BOOT_DEVICE_ORDER_HD"},        {3, "ATTR_VALUE_BOOT_DEVICE_ORDER_CDROM"},
        {4, "ATTR_VALUE_BOOT_DEVICE_ORDER_PCMCIA"},    {5, "ATTR_VALUE_BOOT_DEVICE_ORDER_USB"},
        {6, "ATTR_VALUE_BOOT_DEVICE_ORDER_PXE"},       {16, "ATTR_VALUE_BOOT_DEVICE_ORDER_FRWCONTROLLER"},
        {128, "ATTR_VALUE_BOOT_DEVICE_ORDER_PXE"},     {255, "ATTR_VALUE_BOOT_DEVICE_ORDER_UNKNOWN_DEVICE"}};
    for (const auto& [type, name] : rows) m[type] = name;
    return m;
  }();
  auto it = names.find(type);
  return it == names.end() ? "" : it->second;
}

void IPLTable::Init() {
  std::vector<uint8_t> window(kWindowSize, 0);
  if (!System::Memory::Read(kWindow, window.data(), kWindowSize, false)) return;
  std::size_t start = kWindowSize;
  for (std::size_t i = 0; i + 4 <= kWindowSize; ++i)
    if (std::memcmp(window.data() + i, "$IPL", 4) == 0) {
      start = i + 4;
      break;
    }
  if (start > kWindowSize - kEntrySize) return;
  for (std::size_t k = 0; k < kMaxEntries; ++k) {
    const std::size_t at = start + k * kEntrySize;
    if (at + 2 > kWindowSize) break;
    uint8_t entry[kEntrySize] = {};
    std::memcpy(entry, window.data() + at, std::min(kEntrySize, kWindowSize - at));
    const uint16_t type = static_cast<uint16_t>(entry[0] | entry[1] << 8);
    if (type == 0) break;
    _IPL_TABLE_ENTRY& e = entries_[k];
    e.deviceType = type;
    e.location1 = entry[11];
    const uint32_t word = common::ByteView(entry).u32le(8).value_or(0);
    e.location2 = static_cast<uint8_t>((word >> 19) & 0x1F);
    e.location3 = static_cast<uint8_t>(entry[10] & 3);
    e.typeName = typeToName(static_cast<uint8_t>(type));
    const std::size_t text = static_cast<std::size_t>(entry[8] | entry[9] << 8);
    if (text < kWindowSize) {
      const char* p = reinterpret_cast<const char*>(window.data() + text);
      e.description = Common::istring(p, strnlen(p, kWindowSize - text));
    }
  }
}

uint64_t IPLTable::count() const { return entries_.size(); }

_IPL_TABLE_ENTRY& IPLTable::operator[](uint64_t index) {
  if (entries_.size() == 0) return entries_[0];
  if (index < entries_.size()) {
    auto it = entries_.find(index);
    if (it != entries_.end()) return it->second;
  }
  auto last = entries_.begin();
  for (auto it = entries_.begin(); it != entries_.end(); ++it) last = it;
  return last->second;
}

// --- controller order -------------------------------------------------------

void BootUtils::UpdateRecords() {
  ControllerRecords& s = controllers();
  if (s.valid) return;
  s.length = kRecordsSize;
  // A variable shorter than the buffer leaves its length: records beyond it are free.
  Variables::ReadLegacyEV("KVHORD", s.records, s.length, true);
  s.valid = true;
  s.length = std::min(s.length, kRecordsSize);
}

int BootUtils::GetIndexInBootRecord(uint8_t slot, uint32_t id) {
  UpdateRecords();
  const ControllerRecords& s = controllers();
  for (int i = 0; i < s.length / kRecordSize; ++i)
    if (matches(s.records + i * kRecordSize, slot, id)) return i;
  return -1;
}

bool BootUtils::IsBootController(uint8_t slot, uint32_t id) {
  UpdateRecords();
  const ControllerRecords& s = controllers();
  return s.length > 0 && matches(s.records, slot, id);
}

bool BootUtils::SetBootController(uint8_t slot, uint32_t id) {
  UpdateRecords();
  const int i = GetIndexInBootRecord(slot, id);
  if (i < 0) return false;
  if (i != 0) {
    ControllerRecords& s = controllers();
    FixupBootRecords(i);
    const bool written = Variables::WriteLegacyEV("KVHORD", s.records, s.length);
    s.valid = false;
    UpdateRecords();
    if (!written) return false;
  }
  UpdateRecords();
  return IsBootController(slot, id);
}

void BootUtils::FixupBootRecords(int index) {
  ControllerRecords& s = controllers();
  if (index < 0 || index >= kRecordsSize / kRecordSize) return;
  uint8_t fresh[kRecordsSize] = {};
  std::memcpy(fresh, s.records + index * kRecordSize, kRecordSize);
  int next = 1;
  for (int i = 0; i < kRecordsSize / kRecordSize; ++i) {
    if (i == index) continue;
    std::memcpy(fresh + next++ * kRecordSize, s.records + i * kRecordSize, kRecordSize);
  }
  if (subsystemOf(s.records + kRecordSize) == kMarkerSubsystem) {
    uint8_t swap[kRecordSize];
    std::memcpy(swap, fresh + kRecordSize, kRecordSize);
    std::memcpy(fresh + kRecordSize, fresh + 2 * kRecordSize, kRecordSize);
    std::memcpy(fresh + 2 * kRecordSize, swap, kRecordSize);
  }
  std::memcpy(s.records, fresh, kRecordsSize);
}

uint16_t BootUtils::AddControllerToBootRecords(uint32_t id, uint8_t slot, uint8_t bus,
                                               uint8_t function) {
  ControllerRecords& s = controllers();
  bool empty = true;
  for (int i = 0; i < s.length && empty; ++i) empty = s.records[i] == 0;
  int index = 0;
  const ControllerRecords before = s;
  if (s.length < kRecordsSize) {
    index = s.length / kRecordSize;
    s.length += kRecordSize;
  } else if (s.length == kRecordsSize && empty) {
    index = 0;
    s.length = kRecordSize;
  } else {
    return 0xFFFF;
  }
  uint8_t* r = s.records + index * kRecordSize;
  r[0] = static_cast<uint8_t>(id >> 24);
  r[1] = static_cast<uint8_t>(id >> 16);
  r[2] = static_cast<uint8_t>(id >> 8);
  r[3] = static_cast<uint8_t>(id);
  r[4] = slot;
  r[5] = bus;
  r[6] = function;
  r[7] = 1;
  if (!WriteRecords()) {
    // Nothing reached the firmware: the records stay as they were.
    s = before;
    return 0xFFFF;
  }
  return static_cast<uint16_t>(index);
}

bool BootUtils::WriteRecords() {
  ControllerRecords& s = controllers();
  s.valid = false;
  const bool written = Variables::WriteLegacyEV("KVHORD", s.records, s.length);
  UpdateRecords();
  return written;
}

void BootUtils::DeleteLastRecord() {
  ControllerRecords& s = controllers();
  if (s.length < kRecordSize) return;
  std::memset(s.records + (s.length / kRecordSize - 1) * kRecordSize, 0, kRecordSize);
  WriteRecords();
}

uint32_t BootUtils::GetBootControlerPciID(std::string& text) {
  UpdateRecords();
  const uint32_t id = subsystemOf(controllers().records);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(id));
  text = buffer;
  return id;
}

void BootUtils::Reset() { controllers() = ControllerRecords(); }
const uint8_t* BootUtils::records() { return controllers().records; }
int BootUtils::recordsLength() { return controllers().length; }

// --- boot device order ------------------------------------------------------

void BootOrder::UpdateRecords() {
  DeviceOrder& s = devices();
  if (s.valid) return;
  s.length = kTableSize;
  s.read = Variables::ReadLegacyEV("KVHIPL", s.table, s.length, true);
  s.length = std::min(s.length, kTableSize);
  s.ipl.Init();
  s.valid = true;
}

bool BootOrder::SetFirstBootDevice(const std::string& typeName) {
  UpdateRecords();
  DeviceOrder& s = devices();
  if (s.length <= 0 || !s.read) return false;
  for (int i = 0; i < s.length; ++i) {
    if (s.ipl[s.table[i]].typeName.str() != typeName) continue;
    FixupBootRecords(i);
    const bool written = Variables::WriteLegacyEV("KVHIPL", s.table, s.length);
    s.valid = false;
    return written;
  }
  return false;
}

Common::list<std::string> BootOrder::GetOrder() {
  UpdateRecords();
  Common::list<std::string> order;
  DeviceOrder& s = devices();
  if (!s.read) return order;
  for (int i = 0; i < s.length; ++i)
    if (s.table[i] != 255) order.push_back(s.ipl[s.table[i]].typeName.str());
  return order;
}

void BootOrder::FixupBootRecords(int index) {
  DeviceOrder& s = devices();
  if (index < 0 || index >= kTableSize) return;
  uint8_t fresh[kTableSize] = {};
  fresh[0] = s.table[index];
  int next = 1;
  for (int i = 0; i < kTableSize; ++i)
    if (i != index) fresh[next++] = s.table[i];
  std::memcpy(s.table, fresh, static_cast<std::size_t>(std::max(s.length, 0)));
}

void BootOrder::Reset() { devices() = DeviceOrder(); }
const uint8_t* BootOrder::table() { return devices().table; }

}  // namespace SysMod
}  // namespace Core
