#include "tolmar/controllers/DiscoverySwitches.h"

namespace tolmar {

bool controllerBusySeen = false;
bool recoveryFlags[4] = {false, false, false, false};
bool hbaLibraryOff = false;
bool oem3Wording = false;

bool anyRecoveryFlag() {
  for (bool f : recoveryFlags)
    if (f) return true;
  return false;
}

}  // namespace tolmar
