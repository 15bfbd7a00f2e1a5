// Helpers through which processors reach controllers in HBA firmware by the
// HBA controller library, and the names of the security algorithms that
// controllers report as bit masks.
#pragma once

#include <cstdint>
#include <string>

namespace tolmar {

class ITUtils {
 public:
  // The 2488-byte controller information record of a library controller
  // into buffer; the library's code (-1 without a provider for the type).
  static int32_t getDvCtrlInfo(uint32_t type, uint32_t libCtrlId, uint8_t* buffer);

  // Names of the set bits of an algorithm mask, joined by ", "; bits
  // without a name of their own give "Unknown".
  static std::string getAsymAlgoString(uint32_t mask);
  static std::string getHashAlgoString(uint32_t mask);
  static std::string getSigningAlgoString(uint8_t mask);
};

}  // namespace tolmar
