// The description's schema version: the top-level "version" (absent in a
// description written before it existed: version 0). A description of an
// older version is upgraded when it is loaded; the upgraded description is
// what the machine keeps, so the next save writes it at the current version.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace emulator {

inline constexpr int kDescriptionVersion = 1;

// Upgrades `description` in place to the current version. Throws
// std::runtime_error (one line naming the field) when "version" is not a
// version this emulator reads.
void upgradeDescription(nlohmann::json& description);

}  // namespace emulator
