// The controller information record (2488 bytes) built from a controller's
// description by field name, and the other fixed records.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace emulator::zorvath {

inline constexpr size_t kInfoRecordSize = 2488;

// Fields that can be set by name in "info": offset, width (1, 2, 4, 8) or a
// text of the given length.
struct InfoField {
  const char* name;
  uint16_t offset;
  uint16_t width;
  bool text;
};
const std::vector<InfoField>& infoFields();

// Room for image components in each of the record's two tables (running at
// 0xB8, pending at 0x2FC), and the size of an entry.
inline constexpr size_t kInfoComponentSlots = 8;
inline constexpr size_t kComponentEntrySize = 72;

// The components the record's tables carry: name and version text.
struct InfoComponents {
  std::vector<std::pair<std::string, std::string>> running, pending;
};

// One 72-byte image component entry: the name at 0 (8 characters), the
// version at 8 (32 characters).
std::vector<uint8_t> componentEntry(const std::string& name, const std::string& version);

// Builds the record: named fields, the component tables (their counts unless
// "imageComponentCount"/"pendingComponentCount" are given), then "raw"
// overrides ({"0x5E0": "01 02"}). Throws std::runtime_error on an unknown
// name or a value that does not fit.
std::vector<uint8_t> buildInfoRecord(const nlohmann::json& info,
                                     const InfoComponents& components = {});

// "01 02 ff" (blanks optional) to bytes; throws on anything else.
std::vector<uint8_t> parseHexBytes(const std::string& text);

}  // namespace emulator::zorvath
