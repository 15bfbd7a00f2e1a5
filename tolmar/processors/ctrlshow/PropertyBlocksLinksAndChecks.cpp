#include "tolmar/processors/ctrlshow/SwCtPrCp.h"

namespace tolmar {

bool SwCtPrCp::showPropertyBlockLinksAndChecks(uint16_t, Adapter*, const uint8_t*, PropertyRows&, int32_t*) {
  return false;
}

}  // namespace tolmar
