#include "velkor/raidlib/VelkLib.h"

#include "velkor/support/StorDebug.h"

namespace {
constexpr uint64_t kVelkLibTraceMask = 0x8020;
}

VelkLib::VelkLib() : KestlibPlugin(KESTLIB_TYPE_VELK) {
  StorDebugTracer tracer(KESTLIB_TYPE_VELK, kVelkLibTraceMask, "VelkLib::VelkLib()");
}

VelkLib::~VelkLib() {
  StorDebugTracer tracer(KESTLIB_TYPE_VELK, kVelkLibTraceMask, "VelkLib::~VelkLib()");
}

System* VelkLib::newSystem() {
  auto* system = new VelkSystem();
  system->setKestlibObject(this);
  // Adapters opened during discovery run without their event thread when the
  // library was asked so.
  system->setFsaEventThreadDisabled(eventThreadDisabled);
  system->setProgressSink([this](int value, int code) { Notify(value, static_cast<EnumCodeCovered>(code)); });
  const char* appName = getKestlibAppName();
  system->setLibraryContext(appName != nullptr ? appName : "", canDiscoverStorageVolumeInfo(),
                            [this] { return dynamic_cast<VelkSystem*>(getCurrentSystem()); });
  lastCreated_ = system->handle();
  return system;
}

Adapter* VelkLib::getVelkAdapter(size_t index) const {
  auto last = lastCreated_.lock();
  return last ? (*last)->getAdapter(index) : nullptr;
}

size_t VelkLib::getNumVelkAdapters() const {
  auto last = lastCreated_.lock();
  return last ? (*last)->getNumAdapters() : 0;
}
