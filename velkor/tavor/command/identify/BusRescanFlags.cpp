#include "velkor/tavor/command/identify/BusRescanFlags.h"

namespace Operations {
bool s_allowBusScans = true;
bool s_allowDiscoveryBusScans = true;
}  // namespace Operations
