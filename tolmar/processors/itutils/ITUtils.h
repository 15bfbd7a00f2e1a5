// Helpers through which processors reach controllers in HBA firmware by the
// HBA controller library, and the names of the security algorithms that
// controllers report as bit masks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tolmar {

class ITUtils {
 public:
  // The 2488-byte controller information record of a library controller
  // into buffer; the library's code (-1 without a provider for the type).
  static int32_t getDvCtrlInfo(uint32_t type, uint32_t libCtrlId, uint8_t* buffer);

  // The first 32 bytes of manufacturing page 5 (byte 4: the number of PHYs)
  // into out, read header first. 0; -1 without a provider or when the header
  // cannot be read; the library's code when the page cannot be read. Nothing
  // is written to out on failure.
  static int32_t GetManufacturingPage5(uint32_t type, uint32_t libCtrlId, uint8_t* out);
  static constexpr size_t kManufacturingPage5Bytes = 32;

  // Names of the set bits of an algorithm mask, joined by ", "; bits
  // without a name of their own give "Unknown".
  static std::string getAsymAlgoString(uint32_t mask);
  static std::string getHashAlgoString(uint32_t mask);
  static std::string getSigningAlgoString(uint8_t mask);
};

}  // namespace tolmar
