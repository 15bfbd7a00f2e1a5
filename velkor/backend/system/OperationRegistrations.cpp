// The one place where the back end chooses which of the device-management
// library's operations its devices offer.
#include <string>

#include "velkor/backend/system/VelkSystem.h"
#include "velkor/support/StorDebug.h"
#include "velkor/tavor/config/registration/ConfigModule.h"
#include "velkor/tavor/core/Device.h"
#include "velkor/tavor/core/Module.h"
#include "velkor/tavor/storage/operations/registration/StorageModule.h"

namespace {

constexpr VelkSystem::OperationPair kRegistrations[] = {
#include "velkor/backend/system/OperationRegistrations.inc"
};

}  // namespace

const VelkSystem::OperationPair* VelkSystem::registeredOperations(size_t* count) {
  *count = sizeof kRegistrations / sizeof kRegistrations[0];
  return kRegistrations;
}

void VelkSystem::RegisterOperations() {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkSystem::RegisterOperations()");
  const bool off = false;
  Interface::TAVORMod::InitializeModule(off, off);
  Interface::StorageMod::InitializeModule();
  // The flash module's operations are not part of this library yet; the
  // pairs that name them stay unavailable.
  Interface::ConfigMod::InitializeModule();
  // Nor are the diagnostic and command modules'.
  for (const OperationPair& r : kRegistrations) Core::Device::RegisterOperation(r.type, r.operation);
}
