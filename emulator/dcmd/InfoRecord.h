// The controller information record (2488 bytes) built from a controller's
// description by field name, and the other fixed records.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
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

// Builds the record: named fields, then "raw" overrides ({"0x5E0": "01 02"}).
// Throws std::runtime_error on an unknown name or a value that does not fit.
std::vector<uint8_t> buildInfoRecord(const nlohmann::json& info);

// "01 02 ff" (blanks optional) to bytes; throws on anything else.
std::vector<uint8_t> parseHexBytes(const std::string& text);

}  // namespace emulator::zorvath
