// Debug-log lines of discovery and the transport, written to the program's
// debug log. Levels: 1 failures of the data providers, 2 failed record reads,
// 3 Entering/Exiting lines, 4 discovery details.
#pragma once

#include "tolmar/infra/DebugLog.h"

#define ctlLog(level, ...) ::tolmar::logDebugMessage((level), __VA_ARGS__)
