// The relaxed-ordering operation lives with its twin, the scan duration.
#pragma once
#include "velkor/tavor/config/settings/ControllerParameterSwitches.h"
