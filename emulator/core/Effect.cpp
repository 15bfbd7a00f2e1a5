#include "emulator/core/Effect.h"

namespace emulator::core {

const char* partName(Part p) {
  switch (p) {
    case Part::Configuration:
      return "configuration";
    case Part::Drives:
      return "drives";
    case Part::Settings:
      return "settings";
    case Part::Tasks:
      return "tasks";
    case Part::Security:
      return "security";
    case Part::Log:
      return "log";
    case Part::Session:
      return "session";
  }
  return "?";
}

std::string Effect::text() const {
  if (readsOnly()) return "reads";
  std::string out = "changes";
  const char* sep = " ";
  for (Part p : kAllParts) {
    if (!mayChange(p)) continue;
    out += sep;
    out += partName(p);
    sep = ", ";
  }
  return out;
}

}  // namespace emulator::core
