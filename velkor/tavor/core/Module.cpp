#include "velkor/tavor/core/Module.h"

#include <atomic>

namespace Interface::TAVORMod {

namespace {
std::atomic<bool> initialised{false};
std::atomic<bool> debugXMLSwitch{false};
std::atomic<bool> profilingSwitch{false};
}  // namespace

void InitializeModule(const bool& debugXMLFile, const bool& profiling) {
  if (initialised.exchange(true)) return;
  debugXMLSwitch = debugXMLFile;
  profilingSwitch = profiling;
}

bool profilingEnabled() { return profilingSwitch; }
bool debugXMLFileEnabled() { return debugXMLSwitch; }

unsigned VersionMajor() { return 1; }
unsigned VersionMinor() { return 10; }
unsigned VersionBuild() { return 1; }
unsigned VersionInternal() { return 0; }

}  // namespace Interface::TAVORMod
