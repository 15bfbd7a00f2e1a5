#include "velkor/model/RefSystem.h"

#include <mutex>

#include "velkor/model/RaidObject.h"
#include "velkor/model/System.h"
#include "velkor/support/StorDebug.h"

namespace {

constexpr uint64_t kRefSystemTraceMask = 0x4020;

}  // namespace

RefSystem::RefSystem() {
  StorDebugTracer trace(KESTLIB_TYPE_NONE, kRefSystemTraceMask, "RefSystem::RefSystem()");
}

RefSystem::RefSystem(System* system) {
  StorDebugTracer trace(KESTLIB_TYPE_NONE, kRefSystemTraceMask,
                        "RefSystem::RefSystem(System * pSystemIN)");
  Set(system);
}

RefSystem::RefSystem(const RefSystem& other) {
  StorDebugTracer trace(KESTLIB_TYPE_NONE, kRefSystemTraceMask,
                        "RefSystem::RefSystem(const RefSystem &right)");
  Set(other);
}

RefSystem::~RefSystem() {
  StorDebugTracer trace(KESTLIB_TYPE_NONE, kRefSystemTraceMask, "RefSystem::~RefSystem()");
  DecrementRefCount();
  StorTracePrintf(KESTLIB_TYPE_NONE, kRefSystemTraceMask, "# RaidObjects = %u",
                  static_cast<unsigned>(globalRaidObjectCounter));
}

RefSystem& RefSystem::Set(System* system) {
  StorDebugTracer trace(KESTLIB_TYPE_NONE, kRefSystemTraceMask,
                        "RefSystem::Set(System * pSystemIN)");
  if (system == system_) return *this;
  DecrementRefCount();
  if (system != nullptr) {
    std::lock_guard<std::recursive_mutex> lock(system->getLocker());
    ++system->refCount;
    system_ = system;
  }
  return *this;
}

RefSystem& RefSystem::Set(const RefSystem& other) {
  StorDebugTracer trace(KESTLIB_TYPE_NONE, kRefSystemTraceMask,
                        "RefSystem::Set(const RefSystem &right)");
  if (&other != this) Set(other.system_);
  return *this;
}

void RefSystem::Release() {
  StorDebugTracer trace(KESTLIB_TYPE_NONE, kRefSystemTraceMask, "RefSystem::Release()");
  DecrementRefCount();
}

void RefSystem::DecrementRefCount() {
  StorDebugTracer trace(KESTLIB_TYPE_NONE, kRefSystemTraceMask, "RefSystem::DecrementRefCount()");
  System* held = system_;
  if (held == nullptr) return;
  // The holder lets go and the last count is decided under the lock, so the
  // tree is freed by exactly one holder.
  bool last = false;
  {
    std::lock_guard<std::recursive_mutex> lock(held->getLocker());
    system_ = nullptr;
    if (held->refCount == 0) return;
    last = --held->refCount == 0;
  }
  if (!last) return;
  try {
    held->deleteAllChildren();
  } catch (...) {
  }
  delete held;
}
