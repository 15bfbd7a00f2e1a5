// The build profile compiled into the program: which edition it presents
// itself as and which controllers (by OEM code) it serves.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tolmar {

struct BuildProfile {
  // 1: every OEM code allowed; 3: the listed codes denied; otherwise only
  // the listed codes allowed.
  uint8_t mode = 1;
  // Up to 24 codes; 0xFF ends the list early.
  std::array<uint8_t, 24> ids = {2,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
};

// The profile in force (tests may replace it).
BuildProfile& buildProfile();

bool isBuildIdAllowed(uint8_t code);
bool isBuildFlagSet();
// "brevik" or "tolmar" by the profile; capitalised on request.
std::string displayName(bool capitalised);

// The version text shown by every reply and by the banner.
inline constexpr const char* kCliVersion = "001.0100.0000.0000 December 17, 2026";

}  // namespace tolmar
