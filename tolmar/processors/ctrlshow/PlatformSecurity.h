// The security protocol a controller speaks (from its manufacturing
// extension pages 49 to 52) and the protocol's properties.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tolmar/infra/Json.h"

namespace tolmar {

// Reads one manufacturing extension page whole into a zeroed buffer of the
// given length; 0 or the read's status.
using MfgPageReader = std::function<int32_t(uint8_t page, uint8_t* buffer, uint32_t length)>;

// "SPDM" (page 49 flags bit 2), else "CERBERUS" (bit 1), else empty; SPDM
// names its versions from page 52 when that page was read.
std::string securityProtocolText(const uint8_t* page49, const uint8_t* page52, bool page52Read);

// The "Security Protocol properties" members. 0, or the status of the first
// of pages 49, 50 and 51 that cannot be read (nothing is added then).
int32_t buildPlatformSecurityDetails(const MfgPageReader& read, json::Object& out);

}  // namespace tolmar
