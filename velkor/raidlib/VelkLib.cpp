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
  return system;
}
