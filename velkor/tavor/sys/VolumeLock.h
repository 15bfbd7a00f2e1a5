// The lock around the process-wide mount map: a volume discovery rebuilds
// it while an extent discovery of another thread may be reading it.
#pragma once

#include <mutex>

namespace Interface {
namespace SysMod {
namespace Discovery {

std::mutex& volumeLock();

}  // namespace Discovery
}  // namespace SysMod
}  // namespace Interface
