#include "velkor/tavor/storage/operations/read/DriveStatus.h"

#include <cstdio>

namespace Operations {

std::string DriveStatus::text(std::size_t at, std::size_t width) const {
  std::string t;
  for (std::size_t i = 0; i < width; ++i) {
    const uint8_t c = u8(at + i);
    if (c == 0) break;
    t += static_cast<char>(c);
  }
  return t;
}

std::string DriveStatus::hex(std::size_t at, std::size_t width) const {
  std::string t;
  for (std::size_t i = 0; i < width; ++i) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned>(u8(at + i)));
    t += pair;
  }
  return t;
}

}  // namespace Operations
