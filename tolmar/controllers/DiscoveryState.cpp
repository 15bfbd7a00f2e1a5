#include "tolmar/controllers/DiscoveryState.h"

#include <algorithm>
#include <iterator>

#include "tolmar/controllers/ControllerMgmt.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/controllers/DravlibItDp.h"

namespace tolmar {

void resetDiscoveryState() {
  resetControllerMgmtState();
  LinuxControllerExplorer::getInstance()->forgetScan();
  DravlibItDp::resetState();
  controllerBusySeen = false;
  hbaLibraryOff = false;
  oem3Wording = false;
  std::fill(std::begin(recoveryFlags), std::end(recoveryFlags), false);
}

}  // namespace tolmar
