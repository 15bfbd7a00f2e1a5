// The locks the device tree uses: a recursive mutex shared by the devices of
// one tree, and the plain mutex that serialises re-enumerations.
#pragma once

#include "velkor/tavor/common/ProcessMutex.h"

namespace Core {

using RecursiveMutex = Common::Synchronization::RecursiveProcessMutex;
using PlainMutex = Common::Synchronization::ProcessMutex;

}  // namespace Core
