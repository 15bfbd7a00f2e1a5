#include "tolmar/grammar/KeywordTable.h"

#include <strings.h>

#include "tolmar/grammar/TokenIds.h"

namespace tolmar {
namespace {

using namespace tok;

#define KEYWORD(context, keyword, token, next) {context, keyword, token, next},
constexpr KeywordEntry kLegacyRows[] = {
#include "tolmar/grammar/LegacyKeywords.def"
};

constexpr KeywordEntry kObjectPathRows[] = {
#include "tolmar/grammar/ObjectPathKeywords.def"
};
#undef KEYWORD

}  // namespace

std::span<const KeywordEntry> legacyKeywordTable() { return kLegacyRows; }
std::span<const KeywordEntry> objectPathKeywordTable() { return kObjectPathRows; }

KeywordMatch lookupKeyword(std::span<const KeywordEntry> table, uint16_t context, const char* key) {
  KeywordMatch match;
  match.token = tok::TOKEN_UNKNOWN;
  for (const KeywordEntry& row : table) {
    if ((row.context == context || row.context == kAnyContext) &&
        strcasecmp(row.keyword, key) == 0) {
      match.found = true;
      match.token = row.token;
      match.next = row.next;
      break;
    }
  }
  return match;
}

}  // namespace tolmar
