#include "velkor/tavor/command/cache/Profiling.h"

#include <atomic>

namespace Interface::CommandMod {
namespace {
std::atomic<bool> g_enableProfiling{false};
}
bool profilingEnabled() { return g_enableProfiling.load(); }
void setProfilingEnabled(bool enabled) { g_enableProfiling.store(enabled); }
}  // namespace Interface::CommandMod
