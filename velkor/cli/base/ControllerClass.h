// Classification of the controllers found, which steers the command list and
// the usage texts.
#pragma once

class Kestlib;
class Adapter;
class HardDrive;

namespace velkor::cli {

// Classifies controllers 0 to count-1 of the library's current tree into
// controllerType, controllerMode, isControllerSWRAID and
// isConnectorModeModifySupported.
void setControllerTypeAndMode(Kestlib* lib, long count);
// Updates isConnectorModeModifySupported from one controller.
void getConnectorModeSupportedInfo(Adapter* adapter);
// True when the controller's drives that are neither failed nor raw pass
// through number fewer than its configuration limit 21.
bool initializeInVantleHBAEnable(Adapter* adapter);
// True when the controller supports HBA mode and one of the drive's
// connectors is in transit mode.
bool isDriveInTransistMode(Adapter* adapter, HardDrive* drive);

}  // namespace velkor::cli
