// Whether the library may ask the operating system to rescan a controller's
// bus: after configuration changes, and as part of discovery. Both allowed
// when the program starts; the bus-rescan-type operation changes them.
#pragma once

namespace Operations {
extern bool s_allowBusScans;
extern bool s_allowDiscoveryBusScans;
}  // namespace Operations
