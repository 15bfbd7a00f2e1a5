// Addressed operations on drives and enclosures (firmware, pass-through,
// configuration mode) and the controller's statistics and diagnostics.
#include "velkor/model/Adapter.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/PhysicalDevice.h"
#include "velkor/model/SES2EnclosureDevice.h"
#include "velkor/raidlib/KestlibPlugin.h"

namespace {
// The drive's download buffer used for microcode sent through the library.
constexpr uint8_t kSasMicrocodeBufferId = 255;
}  // namespace

Ret KestlibPlugin::upgradeSASDriveMicrocode(const Addr& addr, const char* image,
                                            unsigned long chunkSize, unsigned char mode) {
  return addressed(addr, "Kestlib::upgradeSASDriveMicrocode()", {"HardDrive"},
                   [&](RaidObject* o, size_t) {
                     return static_cast<PhysicalDevice*>(static_cast<HardDrive*>(o))
                         ->upgradeSASDriveFirmware(image, chunkSize, mode, kSasMicrocodeBufferId);
                   });
}

Ret KestlibPlugin::upgradeSES2EnclosureFirmware(const Addr& addr, const char* image,
                                                EnumSES2EnclosureUpgradeType type,
                                                unsigned long chunkSize, unsigned char mode) {
  return addressed(addr, "Kestlib::upgradeSES2EnclosureFirmware()", {"SES2EnclosureDevice"},
                   [&](RaidObject* o, size_t) {
                     return static_cast<SES2EnclosureDevice*>(o)->upgradeSES2EnclosureFirmware(
                         image, type, chunkSize, mode);
                   });
}

Ret KestlibPlugin::scsiPassThruCommand(const Addr& addr, SCSICommand& command) {
  return addressed(addr, "Kestlib::scsiPassThruCommand()", {"PhysicalDevice"},
                   [&](RaidObject* o, size_t) {
                     return static_cast<PhysicalDevice*>(o)->scsiPassThruCommand(command);
                   });
}

Ret KestlibPlugin::sataPassThruCommand(const Addr& addr, SATACommand& command) {
  return addressed(addr, "Kestlib::sataPassThruCommand()", {"PhysicalDevice"},
                   [&](RaidObject* o, size_t) {
                     return static_cast<PhysicalDevice*>(o)->sataPassThruCommand(command);
                   });
}

Ret KestlibPlugin::setConfigurationMode(const Addr& addr, unsigned int mode) {
  return addressed(addr, "Kestlib::setConfigurationMode()", {"SES2EnclosureDevice"},
                   [&](RaidObject* o, size_t) {
                     return static_cast<SES2EnclosureDevice*>(o)->setConfigurationMode(mode);
                   });
}

Ret KestlibPlugin::getControllerStats(const Addr& addr, char* stats) {
  return addressed(
      addr, "Kestlib::getControllerStats()", {"VelkAdapter"},
      [&](RaidObject* o, size_t) { return static_cast<Adapter*>(o)->getAdapterStats(stats); });
}

Ret KestlibPlugin::runDiagnosticTest(const Addr& addr, EnumHardwareType hardware,
                                     EnumHardwareDiagSubTask subTask,
                                     void (*progress)(HARDWARE_DIAG_STATUS_STRUCT*)) {
  return addressed(addr, "Kestlib::runDiagnosticTest()", {"Adapter"}, [&](RaidObject* o, size_t) {
    return static_cast<Adapter*>(o)->runDiagnosticTest(hardware, subTask, progress);
  });
}
