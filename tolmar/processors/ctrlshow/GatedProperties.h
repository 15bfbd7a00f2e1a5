// Property words of "/cx show <word>" shown as one row, most of them behind a
// capability of the controller: the capability test, the read and the row.
#pragma once

#include <cstdint>
#include <vector>

#include "tolmar/processors/ctrlshow/PropertyBlocks.h"

namespace tolmar {

// The row of a word; false when the word is not one of these.
bool gatedPropertyRows(uint16_t key, const BlockContext& context, std::vector<BlockRow>* rows);

}  // namespace tolmar
