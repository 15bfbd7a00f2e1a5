#include "tolmar/cli/BuildProfile.h"

namespace tolmar {

BuildProfile& buildProfile() {
  static BuildProfile profile;
  return profile;
}

bool isBuildIdAllowed(uint8_t code) {
  const BuildProfile& profile = buildProfile();
  if (profile.mode == 1) return true;
  for (size_t i = 0; i < profile.ids.size() && profile.ids[i] != 0xFF; ++i) {
    if (profile.ids[i] == code) return profile.mode != 3;
  }
  return profile.mode == 3;
}

bool isBuildFlagSet() { return false; }

std::string displayName(bool capitalised) {
  bool maker = isBuildIdAllowed(1);
  if (capitalised) return maker ? "Brevik" : "Tolmar";
  return maker ? "brevik" : "tolmar";
}

}  // namespace tolmar
