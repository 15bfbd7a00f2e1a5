// Numbers given as argument texts: decimal digits only, no sign, no wrap.
// A text that is not such a number, or a value above the maximum, is
// refused rather than cut to fit.
#pragma once

#include <cstdint>
#include <string>

namespace numbers {

bool parseDecimal(const std::string& text, uint64_t maximum, uint64_t& value);

}  // namespace numbers
