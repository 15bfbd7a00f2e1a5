// The locks the device tree uses: a recursive mutex shared by the devices of
// one tree, and the plain mutex that serialises re-enumerations.
#pragma once

#include <mutex>

namespace Core {

using RecursiveMutex = std::recursive_mutex;
using PlainMutex = std::mutex;

}  // namespace Core
