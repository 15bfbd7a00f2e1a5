// The fixed help table: usage lines, detailed descriptions, closing note.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tolmar {

struct HelpRow {
  std::vector<unsigned> tags;  // help tags (token numbers)
  const char* text;            // "%s" stands for the program's name
  uint32_t requiredCommandId;  // 0, or hidden when no processor serves this id
  uint32_t edition;            // 0, or the edition condition (255, 2, 3)
};

extern const HelpRow kHelpRows[];
extern const size_t kHelpRowCount;

}  // namespace tolmar
