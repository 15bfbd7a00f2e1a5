#include "emulator/core/Key.h"

#include <cstdio>

namespace emulator::core {

std::string Key::text() const {
  std::string out;
  for (std::size_t i = 0; i < depth; ++i) {
    if (i != 0) out += '/';
    if (levels[i] == kAny) {
      out += '*';
      continue;
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", static_cast<unsigned>(levels[i]));
    out += buf;
  }
  return out;
}

}  // namespace emulator::core
