#include "velkor/tavor/storage/operations/discover/SmbiosTable.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/Os.h"
#include "velkor/tavor/storage/operations/discover/PublishText.h"
#include "velkor/tavor/sys/SystemMemory.h"

namespace Operations {

namespace {

// No table is read larger than this, whatever its entry point claims.
constexpr std::size_t kMaxTable = 1u << 20;
constexpr uint64_t kScanStart = 0xF0000, kScanLength = 0x10000;

uint32_t entryLe32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint64_t entryLe64(const uint8_t* p) { return entryLe32(p) | static_cast<uint64_t>(entryLe32(p + 4)) << 32; }

bool readMemory(uint64_t address, std::vector<uint8_t>& out, std::size_t length) {
  out.assign(length, 0);
  return length != 0 && Core::SysMod::System::Memory::Read(address, out.data(), length, false);
}

// The entry-point address of the EFI system table's SMBIOS3 or SMBIOS line.
std::optional<uint64_t> systabEntryPoint() {
  for (const char* path : {"/sys/firmware/efi/systab", "/proc/efi/systab"}) {
    const std::optional<std::string> text = platform::os().readFile(path);
    if (!text) continue;
    std::size_t start = 0;
    while (start < text->size()) {
      std::size_t end = text->find('\n', start);
      if (end == std::string::npos) end = text->size();
      const std::string line = text->substr(start, end - start);
      start = end + 1;
      const std::size_t equals = line.find('=');
      if (equals == std::string::npos) continue;
      const std::string key = line.substr(0, equals);
      if (key != "SMBIOS3" && key != "SMBIOS") continue;
      const std::string value = line.substr(equals + 1);
      try {
        std::size_t used = 0;
        const uint64_t address = value.compare(0, 2, "0x") == 0 ? std::stoull(value.substr(2), &used, 16)
                                                                  : std::stoull(value, &used, 10);
        return address;
      } catch (...) {
        return std::nullopt;
      }
    }
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

SmbiosTable::SmbiosTable() {
  if (!fromExportedTables()) {
    std::vector<uint8_t> entry;
    if (const std::optional<uint64_t> address = systabEntryPoint()) {
      if (readMemory(*address, entry, 32)) fromEntryPoint(entry.data(), entry.size());
    } else if (readMemory(kScanStart, entry, kScanLength)) {
      bool done = false;
      for (std::size_t at = 0; !done && at + 32 <= entry.size(); at += 16)
        if (std::memcmp(entry.data() + at, "_SM3_", 5) == 0) done = fromEntryPoint(entry.data() + at, 32);
      for (std::size_t at = 0; !done && at + 32 <= entry.size(); at += 16) {
        if (std::memcmp(entry.data() + at, "_DMI_", 5) == 0) break;
        if (std::memcmp(entry.data() + at, "_SM_", 4) == 0) done = fromEntryPoint(entry.data() + at, 32);
      }
    }
  }
  if (found_) parse();
}

bool SmbiosTable::fromExportedTables() {
  const std::optional<std::string> entry = platform::os().readFile("/sys/firmware/dmi/tables/smbios_entry_point");
  const std::optional<std::string> table = platform::os().readFile("/sys/firmware/dmi/tables/DMI");
  if (!entry || !table || entry->size() < 9) return false;
  const auto* e = reinterpret_cast<const uint8_t*>(entry->data());
  if (std::memcmp(e, "_SM3_", 5) == 0) {
    major_ = e[7];
    minor_ = e[8];
  } else if (std::memcmp(e, "_SM_", 4) == 0) {
    major_ = e[6];
    minor_ = e[7];
  } else {
    return false;
  }
  table_.assign(table->begin(), table->begin() + std::min(table->size(), kMaxTable));
  found_ = true;
  return true;
}

bool SmbiosTable::fromEntryPoint(const uint8_t* e, std::size_t size) {
  uint64_t address = 0;
  std::size_t length = 0;
  if (size >= 0x18 && std::memcmp(e, "_SM3_", 5) == 0) {
    major_ = e[7];
    minor_ = e[8];
    length = entryLe32(e + 0x0C);
    address = entryLe64(e + 0x10);
  } else if (size >= 0x1C && std::memcmp(e, "_SM_", 4) == 0) {
    major_ = e[6];
    minor_ = e[7];
    length = static_cast<std::size_t>(e[0x16] | e[0x17] << 8);
    address = entryLe32(e + 0x18);
  } else {
    return false;
  }
  found_ = readMemory(address, table_, std::min(length, kMaxTable));
  if (!found_) table_.clear();
  return found_;
}

void SmbiosTable::parse() {
  std::size_t at = 0;
  while (at + 4 <= table_.size()) {
    Structure s;
    s.type = table_[at];
    s.offset = at;
    s.length = table_[at + 1];
    if (s.length < 4 || at + s.length > table_.size()) break;
    // The string set ends with two NULs, inside the table.
    std::size_t end = at + s.length;
    while (end + 1 < table_.size() && !(table_[end] == 0 && table_[end + 1] == 0)) ++end;
    if (end + 1 >= table_.size()) break;
    s.end = end + 2;
    structures_.push_back(s);
    if (s.type == 127) break;  // end of table
    at = s.end;
  }
}

std::string SmbiosTable::version() const { return std::to_string(major_) + "." + std::to_string(minor_); }

const SmbiosTable::Structure* SmbiosTable::FindTableEntry(int type, unsigned long long& cursor) const {
  for (const Structure& s : structures_)
    if (s.type == type && s.offset + 1 > cursor) {
      cursor = s.offset + 1;
      return &s;
    }
  cursor = 0;
  return nullptr;
}

std::string SmbiosTable::GetStringByIndex(int number, const Structure& s) const {
  if (number <= 0) return std::string();
  std::size_t at = s.offset + s.length;
  for (int n = 1; at < s.end && table_[at] != 0; ++n) {
    const std::size_t stop = std::find(table_.begin() + at, table_.begin() + s.end, 0) - table_.begin();
    if (n == number) return std::string(table_.begin() + at, table_.begin() + std::min(stop, at + 1023));
    at = stop + 1;
  }
  return std::string();
}

bool SmbiosTable::byteAt(const Structure& s, std::size_t at, uint8_t& value) const {
  if (at >= s.length) return false;
  value = table_[s.offset + at];
  return true;
}

bool SmbiosTable::wordAt(const Structure& s, std::size_t at, uint16_t& value) const {
  if (at + 2 > s.length) return false;
  value = static_cast<uint16_t>(table_[s.offset + at] | table_[s.offset + at + 1] << 8);
  return true;
}

std::string SmbiosTable::stringAt(const Structure& s, std::size_t at) const {
  uint8_t number = 0;
  return byteAt(s, at, number) ? GetStringByIndex(number, s) : std::string();
}

bool SmbiosTable::Update(Schema::Server* newServer, Schema::ModRoot& root) const {
  // Owned from here: without a table the server is released unattached.
  Common::shared_ptr<Core::Device> device(newServer);
  if (!found_) return false;
  Schema::Server& server = *newServer;
  publishText(server, "ATTR_NAME_SMBIOS_VERSION", version());
  unsigned long long cursor = 0;
  const Structure* bios = FindTableEntry(0, cursor);
  if (bios != nullptr) {
    publishText(server, "ATTR_NAME_BIOS_VENDOR", stringAt(*bios, 0x04));
    publishText(server, "ATTR_NAME_BIOS_VERSION", stringAt(*bios, 0x05));
    publishText(server, "ATTR_NAME_BIOS_RELEASE_DATE", stringAt(*bios, 0x08));
  }
  cursor = 0;
  const Structure* system = FindTableEntry(1, cursor);
  if (system != nullptr) {
    publishText(server, "ATTR_NAME_PRODUCT_MANUFACTURER", stringAt(*system, 0x04));
    publishText(server, "ATTR_NAME_PRODUCT_NAME", stringAt(*system, 0x05));
    publishText(server, "ATTR_NAME_PRODUCT_VERSION", stringAt(*system, 0x06));
    publishText(server, "ATTR_NAME_PRODUCT_SERIAL_NUMBER", stringAt(*system, 0x07));
    publishText(server, "ATTR_NAME_PRODUCT_SKU", stringAt(*system, 0x19));
    publishText(server, "ATTR_NAME_PRODUCT_FAMILY", stringAt(*system, 0x1A));
    server.SetUniqueID(stringAt(*system, 0x05));
  }
  int32_t sockets = 0;
  cursor = 0;
  while (FindTableEntry(4, cursor) != nullptr) ++sockets;
  if (sockets != 0)
    Core::AttributePublisher::Publish(
        server, Core::Attribute("ATTR_NAME_PROCESSOR_SOCKETS", Core::AttributeValue(Common::Any(sockets))), false);
  static const char* const kServerAttributes[] = {
      "ATTR_NAME_SMBIOS_VERSION", "ATTR_NAME_BIOS_VENDOR", "ATTR_NAME_BIOS_VERSION", "ATTR_NAME_BIOS_RELEASE_DATE",
      "ATTR_NAME_PRODUCT_MANUFACTURER", "ATTR_NAME_PRODUCT_NAME", "ATTR_NAME_PRODUCT_VERSION",
      "ATTR_NAME_PRODUCT_SERIAL_NUMBER", "ATTR_NAME_PRODUCT_SKU", "ATTR_NAME_PRODUCT_FAMILY",
      "ATTR_NAME_PROCESSOR_SOCKETS"};
  for (auto it = root.beginChild(); it != root.endChild(); ++it)
    if (**it == server)
      for (const char* name : kServerAttributes) (*it)->Clear(name);
  root.receive(device);
  return bios != nullptr || system != nullptr;
}

}  // namespace Operations
