// The two keyword tables of the command scanner and their lookup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tolmar {

struct KeywordEntry {
  uint16_t context;  // 0: verb row (first word only); 0xFFFF: any context
  const char* keyword;
  uint16_t token;
  uint16_t next;  // verb rows: new keyword context; others: 0xFFFF, or 2 (raw value follows)
};

inline constexpr uint16_t kAnyContext = 0xFFFF;
inline constexpr uint16_t kRawValueNext = 2;

std::span<const KeywordEntry> legacyKeywordTable();
std::span<const KeywordEntry> objectPathKeywordTable();

struct KeywordMatch {
  bool found = false;
  uint16_t token = 0;  // TOKEN_UNKNOWN when not found
  uint16_t next = 0;
};

// First row (front to back) whose context is the given one or "any" and whose
// keyword equals the key ignoring case.
KeywordMatch lookupKeyword(std::span<const KeywordEntry> table, uint16_t context, const char* key);

}  // namespace tolmar
