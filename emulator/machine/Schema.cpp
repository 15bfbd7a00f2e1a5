#include "emulator/machine/Schema.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace emulator {

namespace {

// Version 0 to 1: the version is written; every field keeps its meaning (the
// old fault forms are still read, each upgraded to the fault plan's entries
// when the plan loads).
void fromVersion0(nlohmann::json& d) { d["version"] = 1; }

using Step = void (*)(nlohmann::json&);
// kSteps[v] upgrades version v to v + 1.
constexpr Step kSteps[kDescriptionVersion] = {fromVersion0};

}  // namespace

void upgradeDescription(nlohmann::json& d) {
  if (!d.is_object()) return;  // the description's own check names it
  int version = 0;
  if (auto it = d.find("version"); it != d.end()) {
    if (!it->is_number_unsigned())
      throw std::runtime_error("\"version\": expected a whole number");
    if (it->get<unsigned long long>() > static_cast<unsigned long long>(kDescriptionVersion)) {
      throw std::runtime_error("\"version\": " + it->dump() + " is newer than this emulator reads (" +
                               std::to_string(kDescriptionVersion) + ")");
    }
    version = it->get<int>();
  }
  for (int v = version; v < kDescriptionVersion; ++v) kSteps[v](d);
}

}  // namespace emulator
