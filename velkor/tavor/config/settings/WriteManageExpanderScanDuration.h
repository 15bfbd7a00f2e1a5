// The scan-duration operation lives with its twin, relaxed ordering.
#pragma once
#include "velkor/tavor/config/settings/ControllerParameterSwitches.h"
