#include "velkor/tavor/config/registration/ConfigModule.h"

#include "velkor/tavor/config/registration/ConfigRegistrations.h"

namespace Interface::ConfigMod {

void InitializeModule() {
  static bool sModuleInitialized = false;
  RegisterModuleOnce(sModuleInitialized, kConfigRegistrations, kConfigRegistrationsCount, nullptr);
}

}  // namespace Interface::ConfigMod
