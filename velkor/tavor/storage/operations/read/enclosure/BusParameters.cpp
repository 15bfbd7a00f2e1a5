#include "velkor/tavor/storage/operations/read/enclosure/BusParameters.h"

namespace Operations {

std::string BusParameters::text(std::size_t at, std::size_t width) const {
  std::string t;
  for (std::size_t i = 0; i < width; ++i) {
    const uint8_t c = u8(at + i);
    if (c == 0) break;
    t += static_cast<char>(c);
  }
  return t;
}

}  // namespace Operations
