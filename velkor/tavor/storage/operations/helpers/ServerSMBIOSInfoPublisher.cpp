#include "velkor/tavor/storage/operations/helpers/ServerSMBIOSInfoPublisher.h"

#include <algorithm>
#include <cstring>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/Os.h"
#include "velkor/tavor/sys/SystemMemory.h"

namespace Operations {

namespace {

// No table is read larger than this, whatever its entry point claims.
constexpr std::size_t kMaxTable = 1u << 20;
constexpr uint64_t kScanStart = 0xF0000, kScanLength = 0x10000;

void publishServerText(Core::Device& device, const char* name, const std::string& value) {
  Core::AttributePublisher::Publish(device, Core::Attribute(name, Core::AttributeValue(value)), false);
}

bool readMemory(uint64_t address, std::vector<uint8_t>& out, std::size_t length) {
  out.assign(length, 0);
  return length != 0 && Core::SysMod::System::Memory::Read(address, out.data(), length, false);
}

// What the EFI system table says: no file (scan the legacy area), a file
// without an SMBIOS line (no table), or the entry point's address.
struct Systab {
  bool present = false;
  std::optional<uint64_t> address;
};

// The number after "=": 0x hexadecimal, a leading 0 octal, else decimal;
// none when it has no digits or does not fit.
std::optional<uint64_t> systabNumber(const std::string& text) {
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
  if (errno != 0 || end == text.c_str()) return std::nullopt;
  return value;
}

Systab readSystab() {
  Systab out;
  for (const char* path : {"/sys/firmware/efi/systab", "/proc/efi/systab"}) {
    const std::optional<std::string> text = platform::os().readFile(path);
    if (!text) continue;
    out.present = true;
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
      std::string value = line.substr(equals + 1);
      while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
      out.address = systabNumber(value);
      return out;
    }
    return out;
  }
  return out;
}

}  // namespace

ServerSMBIOSInfoPublisher::ServerSMBIOSInfoPublisher() {
  if (!fromExportedTables()) {
    std::vector<uint8_t> entry;
    const Systab systab = readSystab();
    if (systab.present) {
      // A system table without an SMBIOS line means no table: no scan.
      if (systab.address && readMemory(*systab.address, entry, 32)) fromEntryPoint(common::ByteView(entry));
    } else if (readMemory(kScanStart, entry, kScanLength)) {
      const common::ByteView area(entry);
      bool done = false;
      for (std::size_t at = 0; !done && at + 32 <= entry.size(); at += 16)
        if (std::memcmp(entry.data() + at, "_SM3_", 5) == 0) done = fromEntryPoint(*area.sub(at, 32));
      for (std::size_t at = 0; !done && at + 32 <= entry.size(); at += 16) {
        if (std::memcmp(entry.data() + at, "_DMI_", 5) == 0) break;
        if (std::memcmp(entry.data() + at, "_SM_", 4) == 0) done = fromEntryPoint(*area.sub(at, 32));
      }
    }
  }
  if (found_) parse();
}

bool ServerSMBIOSInfoPublisher::fromExportedTables() {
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

bool ServerSMBIOSInfoPublisher::fromEntryPoint(common::ByteView e) {
  uint64_t address = 0;
  std::size_t length = 0;
  if (e.has(0, 0x18) && std::memcmp(e.data(), "_SM3_", 5) == 0) {
    major_ = e.data()[7];
    minor_ = e.data()[8];
    length = *e.u32le(0x0C);
    address = *e.u64le(0x10);
  } else if (e.has(0, 0x1C) && std::memcmp(e.data(), "_SM_", 4) == 0) {
    major_ = e.data()[6];
    minor_ = e.data()[7];
    length = *e.u16le(0x16);
    address = *e.u32le(0x18);
  } else {
    return false;
  }
  found_ = readMemory(address, table_, std::min(length, kMaxTable));
  if (!found_) table_.clear();
  return found_;
}

void ServerSMBIOSInfoPublisher::parse() {
  // The walk runs to the end of the copy (past an end-of-table structure);
  // a structure whose formatted area or string set runs past the copy, or
  // that is shorter than its own header, ends it.
  const std::size_t size = table_.size();
  std::size_t at = 0;
  while (at + 4 <= size) {
    Structure s;
    s.type = table_[at];
    s.offset = at;
    s.length = table_[at + 1];
    if (s.length < 4 || at + s.length + 2 > size) break;
    std::size_t end = at + s.length;
    if (table_[end] == 0) {
      // An empty string set: two zero bytes, or one before the next structure.
      end += table_[end + 1] == 0 ? 2 : 1;
    } else {
      // Zero-terminated strings until one is followed by a second zero.
      while (end + 1 < size && !(table_[end] == 0 && table_[end + 1] == 0)) ++end;
      if (end + 1 >= size) break;
      end += 2;
    }
    s.end = end;
    structures_.push_back(s);
    at = s.end;
  }
}

std::string ServerSMBIOSInfoPublisher::version() const { return std::to_string(major_) + "." + std::to_string(minor_); }

const ServerSMBIOSInfoPublisher::Structure* ServerSMBIOSInfoPublisher::FindTableEntry(int type, unsigned long long& cursor) const {
  for (const Structure& s : structures_)
    if (s.type == type && s.offset + 1 > cursor) {
      cursor = s.offset + 1;
      return &s;
    }
  cursor = 0;
  return nullptr;
}

std::string ServerSMBIOSInfoPublisher::GetStringByIndex(int number, const Structure& s) const {
  if (number <= 0) return std::string();
  std::size_t at = s.offset + s.length;
  for (int n = 1; at < s.end && table_[at] != 0; ++n) {
    const std::size_t stop = std::find(table_.begin() + at, table_.begin() + s.end, 0) - table_.begin();
    if (n == number) return std::string(table_.begin() + at, table_.begin() + std::min(stop, at + 1023));
    at = stop + 1;
  }
  return std::string();
}

bool ServerSMBIOSInfoPublisher::byteAt(const Structure& s, std::size_t at, uint8_t& value) const {
  if (at >= s.length) return false;
  value = table_[s.offset + at];
  return true;
}

bool ServerSMBIOSInfoPublisher::wordAt(const Structure& s, std::size_t at, uint16_t& value) const {
  if (at + 2 > s.length) return false;
  value = *common::ByteView(table_).u16le(s.offset + at);
  return true;
}

std::string ServerSMBIOSInfoPublisher::stringAt(const Structure& s, std::size_t at) const {
  uint8_t number = 0;
  return byteAt(s, at, number) ? GetStringByIndex(number, s) : std::string();
}

bool ServerSMBIOSInfoPublisher::Update(Schema::Server* newServer, Schema::ModRoot& root) const {
  // Owned from here: without a table the server is released unattached.
  Common::shared_ptr<Core::Device> device(newServer);
  if (!found_) return false;
  Schema::Server& server = *newServer;
  publishServerText(server, "ATTR_NAME_SMBIOS_VERSION", version());
  unsigned long long cursor = 0;
  const Structure* bios = FindTableEntry(0, cursor);
  if (bios != nullptr) {
    publishServerText(server, "ATTR_NAME_BIOS_VENDOR", stringAt(*bios, 0x04));
    publishServerText(server, "ATTR_NAME_BIOS_VERSION", stringAt(*bios, 0x05));
    publishServerText(server, "ATTR_NAME_BIOS_RELEASE_DATE", stringAt(*bios, 0x08));
  }
  cursor = 0;
  const Structure* system = FindTableEntry(1, cursor);
  if (system != nullptr) {
    publishServerText(server, "ATTR_NAME_PRODUCT_MANUFACTURER", stringAt(*system, 0x04));
    publishServerText(server, "ATTR_NAME_PRODUCT_NAME", stringAt(*system, 0x05));
    publishServerText(server, "ATTR_NAME_PRODUCT_VERSION", stringAt(*system, 0x06));
    publishServerText(server, "ATTR_NAME_PRODUCT_SERIAL_NUMBER", stringAt(*system, 0x07));
    publishServerText(server, "ATTR_NAME_PRODUCT_SKU", stringAt(*system, 0x19));
    publishServerText(server, "ATTR_NAME_PRODUCT_FAMILY", stringAt(*system, 0x1A));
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
