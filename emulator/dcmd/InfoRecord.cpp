#include "emulator/dcmd/InfoRecord.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace emulator::zorvath {

const std::vector<InfoField>& infoFields() {
  static const std::vector<InfoField> fields = {
      {"vendorId", 0x000, 2, false},
      {"deviceId", 0x002, 2, false},
      {"subVendorId", 0x004, 2, false},
      {"subDeviceId", 0x006, 2, false},
      {"chipRevision", 0x00A, 2, true},
      {"hostInterface", 0x020, 1, false},
      {"pcieRate", 0x022, 1, false},
      {"frontEndPorts", 0x027, 1, false},
      {"driveInterface", 0x068, 1, false},
      {"backEndPorts", 0x06F, 1, false},
      {"imageComponentCount", 0x0B4, 4, false},
      {"pendingComponentCount", 0x2F8, 4, false},
      {"productName", 0x540, 80, true},
      {"serialNumber", 0x590, 32, true},
      {"hardwarePresent", 0x5B0, 1, false},
      {"hardwarePresent2", 0x5B1, 1, false},
      {"controllerTime", 0x5B4, 4, false},
      {"maxArms", 0x53C, 1, false},
      {"maxSpans", 0x53D, 1, false},
      {"maxArrays", 0x53E, 1, false},
      {"maxLds", 0x53F, 1, false},
      {"maxLdsPerArray", 0x788, 1, false},
      {"maxParallelCommands", 0x5B8, 2, false},
      {"maxSge", 0x5BA, 2, false},
      {"maxTransferSectors", 0x5BC, 4, false},
      {"vdCount", 0x5C0, 2, false},
      {"pdCount", 0x5C8, 2, false},
      {"nvramKB", 0x5CE, 2, false},
      {"memoryMB", 0x5D0, 2, false},
      {"flashMB", 0x5D2, 2, false},
      {"memoryCorrectableErrors", 0x5D4, 2, false},
      {"memoryUncorrectableErrors", 0x5D6, 2, false},
      {"clusterPermitted", 0x5D8, 1, false},
      {"clusterActive", 0x5D9, 1, false},
      {"raidLevels", 0x5DC, 2, false},
      {"adapterOperations", 0x5E0, 4, false},
      {"adapterOperations2", 0x5E4, 4, false},
      {"minStripCode", 0x5E8, 1, false},
      {"maxStripCode", 0x5E9, 1, false},
      {"pdOperations", 0x5EC, 2, false},
      {"pdOperations2", 0x5EE, 1, false},
      {"pdMixSupport", 0x5F0, 4, false},
      {"eccBucketCount", 0x5F4, 1, false},
      {"statusBits", 0x5F8, 1, false},
      {"statusBits2", 0x5F9, 1, false},
      {"packageVersion", 0x640, 96, true},
      {"domainId", 0x7D4, 16, true},
      {"cpldVersion", 0x7F0, 12, true},
      {"partNumber", 0x9A0, 16, true},
  };
  return fields;
}

std::vector<uint8_t> parseHexBytes(const std::string& text) {
  std::vector<uint8_t> out;
  int pending = -1;
  for (char ch : text) {
    if (ch == ' ' || ch == ':' || ch == '\n') continue;
    if (!std::isxdigit(static_cast<unsigned char>(ch)))
      throw std::runtime_error("bad hex text \"" + text + "\"");
    int v = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0' : (std::tolower(ch) - 'a' + 10);
    if (pending < 0) {
      pending = v;
    } else {
      out.push_back(static_cast<uint8_t>(pending * 16 + v));
      pending = -1;
    }
  }
  if (pending >= 0) throw std::runtime_error("odd number of hex digits in \"" + text + "\"");
  return out;
}

std::vector<uint8_t> componentEntry(const std::string& name, const std::string& version) {
  std::vector<uint8_t> entry(kComponentEntrySize, 0);
  for (size_t i = 0; i < name.size() && i < 8; ++i) entry[i] = static_cast<uint8_t>(name[i]);
  for (size_t i = 0; i < version.size() && i < 32; ++i)
    entry[8 + i] = static_cast<uint8_t>(version[i]);
  return entry;
}

namespace {

// One of the record's component tables: the count at `countOffset`, the
// entries after it.
void putComponents(std::vector<uint8_t>& rec, size_t countOffset,
                   const std::vector<std::pair<std::string, std::string>>& components) {
  if (components.size() > kInfoComponentSlots)
    throw std::runtime_error("more image components than the record holds");
  const uint32_t count = static_cast<uint32_t>(components.size());
  for (int i = 0; i < 4; ++i) rec[countOffset + i] = static_cast<uint8_t>(count >> (8 * i));
  for (size_t i = 0; i < components.size(); ++i) {
    std::vector<uint8_t> entry = componentEntry(components[i].first, components[i].second);
    std::copy(entry.begin(), entry.end(),
              rec.begin() + static_cast<long>(countOffset + 4 + i * kComponentEntrySize));
  }
}

}  // namespace

std::vector<uint8_t> buildInfoRecord(const nlohmann::json& info, const InfoComponents& components) {
  std::vector<uint8_t> rec(kInfoRecordSize, 0);
  if (!components.running.empty()) putComponents(rec, 0x0B4, components.running);
  if (!components.pending.empty()) putComponents(rec, 0x2F8, components.pending);
  if (info.is_null()) return rec;
  if (!info.is_object()) throw std::runtime_error("\"info\" must be an object");
  for (const auto& [key, value] : info.items()) {
    if (key == "raw") continue;
    const InfoField* field = nullptr;
    for (const InfoField& f : infoFields())
      if (key == f.name) field = &f;
    if (field == nullptr) throw std::runtime_error("\"info\" has an unknown field \"" + key + "\"");
    if (field->text) {
      if (!value.is_string()) throw std::runtime_error("\"info\".\"" + key + "\" must be a text");
      std::string s = value.get<std::string>();
      if (s.size() > field->width) throw std::runtime_error("\"info\".\"" + key + "\" is too long");
      for (size_t i = 0; i < s.size(); ++i) rec[field->offset + i] = static_cast<uint8_t>(s[i]);
    } else {
      if (!value.is_number_integer())
        throw std::runtime_error("\"info\".\"" + key + "\" must be a number");
      uint64_t v = value.get<uint64_t>();
      if (field->width < 8 && v >> (8 * field->width) != 0)
        throw std::runtime_error("\"info\".\"" + key + "\" does not fit its field");
      for (int i = 0; i < field->width; ++i)
        rec[field->offset + i] = static_cast<uint8_t>(v >> (8 * i));
    }
  }
  if (auto raw = info.find("raw"); raw != info.end()) {
    if (!raw->is_object()) throw std::runtime_error("\"info\".\"raw\" must be an object");
    for (const auto& [off, hex] : raw->items()) {
      size_t offset = std::stoul(off, nullptr, 0);
      std::vector<uint8_t> bytes = parseHexBytes(hex.get<std::string>());
      if (offset + bytes.size() > kInfoRecordSize)
        throw std::runtime_error("\"info\".\"raw\".\"" + off + "\" runs past the record");
      std::copy(bytes.begin(), bytes.end(), rec.begin() + static_cast<long>(offset));
    }
  }
  return rec;
}

}  // namespace emulator::zorvath
