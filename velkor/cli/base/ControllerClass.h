// Classification of the controllers found, which steers the command list and
// the usage texts.
#pragma once

class Kestlib;
class Adapter;

namespace velkor::cli {

// Classifies controllers 0 to count-1 of the library's current tree into
// controllerType, controllerMode, isControllerSWRAID and
// isConnectorModeModifySupported.
void setControllerTypeAndMode(Kestlib* lib, long count);
// Updates isConnectorModeModifySupported from one controller.
void getConnectorModeSupportedInfo(Adapter* adapter);

}  // namespace velkor::cli
