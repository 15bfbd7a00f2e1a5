// A revision of a component (this interface, the driver, the firmware, the
// BIOS...): four bytes dash, type, minor and major, then a build number.
// Read as one little-endian word the four bytes are major.minor.type.dash.
#pragma once

#include <cstdint>

struct FSA_REVISION {
  uint8_t dash = 0;
  uint8_t type = 0;
  uint8_t minor = 0;
  uint8_t major = 0;
  uint32_t buildNumber = 0;

  uint32_t word() const {
    return static_cast<uint32_t>(major) << 24 | static_cast<uint32_t>(minor) << 16 |
           static_cast<uint32_t>(type) << 8 | dash;
  }
  static FSA_REVISION fromWords(uint32_t word, uint32_t build) {
    FSA_REVISION r;
    r.dash = static_cast<uint8_t>(word);
    r.type = static_cast<uint8_t>(word >> 8);
    r.minor = static_cast<uint8_t>(word >> 16);
    r.major = static_cast<uint8_t>(word >> 24);
    r.buildNumber = build;
    return r;
  }
};
static_assert(sizeof(FSA_REVISION) == 8);

// This interface's own revision and build, sent to the firmware and the
// driver in their revision checks.
inline constexpr uint32_t kFsaApiRevision = 0x07040400;
inline constexpr uint32_t kFsaApiBuild = 20884;
