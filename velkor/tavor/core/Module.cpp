#include "velkor/tavor/core/Module.h"

#include <atomic>

#include "velkor/tavor/core/EventBroker.h"
#include "velkor/tavor/core/EventSourceTreeDelta.h"
#include "velkor/tavor/core/Names.h"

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
  // The source itself is made by the first event broker that names it.
  RegisterEventSource(EventSourceTreeDelta::EVENT_SOURCE_TAVORMOD_TREE_DELTA,
                      Common::shared_ptr<EventSourceCreatorBase>(
                          new EventSourceCreator<EventSourceTAVORModTreeDelta>));
}

bool profilingEnabled() { return profilingSwitch; }
bool debugXMLFileEnabled() { return debugXMLSwitch; }

unsigned VersionMajor() { return 1; }
unsigned VersionMinor() { return 10; }
unsigned VersionBuild() { return 1; }
unsigned VersionExternal() { return 1; }
unsigned VersionInternal() { return 0; }
const char* BuildDate() { return tavormodversion::BUILD_DATE; }
const char* SCMRevision() { return tavormodversion::SCM_REVISION; }

}  // namespace Interface::TAVORMod
