// The addressed operations that choose, adapt or complete the object's
// operation instead of passing their arguments straight on.
#include <cstring>

#include "velkor/model/SES2EnclosureDevice.h"
#include "velkor/raidlib/KestlibPlugin.h"
#include "velkor/support/Progress.h"

namespace {

constexpr int kBackgroundActivityCommand = 2;
constexpr int kInitMethod = 1;
constexpr int kInitPriority = 2;

// The hard-drive task of a task type, or -1 when the drive has none.
int hardDriveTask(int type) {
  switch (type) {
    case 1:
      return 3;
    case 4:
      return 2;
    case 5:
      return 1;
    case 13:
      return 4;
    case 18:
      return 5;
    default:
      return -1;
  }
}

}  // namespace

Ret KestlibPlugin::getAlarmState(const Addr& addr, EnumAlarmState& state) {
  return addressed(addr, "Kestlib::getAlarmState()", {"Adapter"}, [&](RaidObject* o, size_t) {
    state = static_cast<Adapter*>(o)->getAlarmState();
    return Ret(0);
  });
}

Ret KestlibPlugin::setAlarmState(const Addr& addr, EnumAlarmState state) {
  return addressed(addr, "Kestlib::setAlarmState()", {"Adapter", "SES2EnclosureDevice"},
                   [&](RaidObject* o, size_t k) {
                     if (k == 0) return static_cast<Adapter*>(o)->setAlarmState(state);
                     return static_cast<SES2EnclosureDevice*>(o)->setAlarmState(state);
                   });
}

Ret KestlibPlugin::setControllerConfiguration(const Addr& addr, EnumConfigurationSource,
                                              const Buffer& configuration) {
  return addressed(addr, "Kestlib::setControllerConfiguration()", {"Adapter"},
                   [&](RaidObject* o, size_t) {
                     return static_cast<Adapter*>(o)->setConfiguration(configuration);
                   });
}

Ret KestlibPlugin::pauseResumeIO(const Addr& addr, unsigned long value) {
  return addressed(addr, "Kestlib::pauseResumeIO()", {"Adapter"}, [&](RaidObject* o, size_t) {
    return static_cast<Adapter*>(o)->pauseResumeIO(
        value, static_cast<EnumBackgroundActivityCommand>(kBackgroundActivityCommand));
  });
}

Ret KestlibPlugin::syncRescan(const Addr& addr) {
  return addressed(addr, "Kestlib::syncRescan()", {"Adapter"}, [](RaidObject* o, size_t) {
    return static_cast<Adapter*>(o)->scanForDrives(false);
  });
}

Ret KestlibPlugin::asyncRescan(const Addr& addr) {
  return addressed(addr, "Kestlib::asyncRescan()", {"Adapter"}, [](RaidObject* o, size_t) {
    return static_cast<Adapter*>(o)->scanForDrives(true);
  });
}

Ret KestlibPlugin::setVerifyWriteSetting(const Addr& addr, unsigned int setting) {
  return addressed(addr, "Kestlib::setVerifyWriteSetting()", {"Adapter"},
                   [&](RaidObject* o, size_t) {
                     return static_cast<Adapter*>(o)->setVerifyWrite(
                         static_cast<EnumVerifyWriteSetting>(setting));
                   });
}

Ret KestlibPlugin::setBackplaneDiscoveryProtocol(const Addr& addr, const char* protocol) {
  if (protocol == nullptr) {
    FrameTrace scope(getKestlibType(), "Kestlib::setBackplaneDiscoveryProtocol()");
    Ret ret(0);
    badParameter(ret, "connectorWithBackplaneDiscoveryOperation is NULL");
    return ret;
  }
  return addressed(addr, "Kestlib::setBackplaneDiscoveryProtocol()", {"Adapter"},
                   [&](RaidObject* o, size_t) {
                     return static_cast<Adapter*>(o)->setBackplaneDiscoveryProtocol(protocol);
                   });
}

Ret KestlibPlugin::getTasks(const Addr& addr, ProgressCollection& tasks) {
  return addressed(addr, "Kestlib::getTasks(ProgressCollection &)",
                   {"Adapter", "HardDrive", "LogicalDrive"}, [&](RaidObject* o, size_t k) {
                     if (k == 0) return static_cast<Adapter*>(o)->getProgress(tasks);
                     if (k == 1) return static_cast<HardDrive*>(o)->getProgress(tasks);
                     return static_cast<LogicalDrive*>(o)->getProgress(tasks);
                   });
}

Ret KestlibPlugin::setTaskPriority(const Addr& addr, unsigned long task, EnumPriorityLevel level) {
  return addressed(addr, "Kestlib::setTaskPriority()", {"Adapter", "LogicalDrive"},
                   [&](RaidObject* o, size_t k) {
                     if (k == 0) return static_cast<Adapter*>(o)->setTaskPriority(task, level);
                     return static_cast<LogicalDrive*>(o)->setTaskPriority(task, level);
                   });
}

Ret KestlibPlugin::isQuickstowHasDirtyData(const Addr& addr) {
  return addressed(addr, "Kestlib::isQuickstowHasDirtyData()", {"Adapter", "LogicalDrive"},
                   [](RaidObject* o, size_t k) {
                     if (k == 0) return static_cast<Adapter*>(o)->isQuickstowHasDirtyData();
                     return static_cast<LogicalDrive*>(o)->isQuickstowHasDirtyData();
                   });
}

Ret KestlibPlugin::startTask(const Addr& addr, EnumTaskType type, EnumErasePattern pattern,
                             char* patternText, bool flag) {
  return addressed(
      addr, "Kestlib::startTask()", {"HardDrive", "LogicalDrive"}, [&](RaidObject* o, size_t k) {
        int t = static_cast<int>(type);
        if (k == 0) {
          int task = hardDriveTask(t);
          // A task type the drive has none for never starts another task.
          if (task < 0) return Ret(Ret::kNotSupported);
          auto* drive = static_cast<HardDrive*>(o);
          if (task == 4 && patternText != nullptr && patternText[0] != '\0') {
            return drive->startTask(static_cast<EnumHardDriveTask>(4), pattern, patternText, true);
          }
          return drive->startTask(static_cast<EnumHardDriveTask>(task), pattern, nullptr, flag);
        }
        auto* drive = static_cast<LogicalDrive*>(o);
        switch (t) {
          case 1:
            return drive->initializeLogicalDrive(static_cast<EnumInitMethod>(kInitMethod),
                                                 static_cast<EnumPriorityLevel>(kInitPriority));
          case 4:
            return drive->synchronize();
          case 5:
            return drive->verify();
          default:
            // Nothing was started: never report success.
            return Ret(Ret::kNotSupported);
        }
      });
}

Ret KestlibPlugin::synchronizeLogicalDrive(const Addr& addr, bool synchronize) {
  return addressed(addr, "Kestlib::synchronizeLogicalDrive()", {"LogicalDrive"},
                   [&](RaidObject* o, size_t) {
                     auto* drive = static_cast<LogicalDrive*>(o);
                     return synchronize ? drive->synchronize() : drive->verify();
                   });
}

Ret KestlibPlugin::configureATAPassword(const Addr& addr, const char* password, bool set) {
  return addressed(addr, "Kestlib::configureATAPassword()", {"HardDrive"},
                   [&](RaidObject* o, size_t) {
                     auto* drive = static_cast<HardDrive*>(o);
                     return set ? drive->setATASecurePassword(password)
                                : drive->clearATASecurePassword(password);
                   });
}

Ret KestlibPlugin::encryptionDisableOnUnit(const Addr& addr) {
  return addressed(addr, "Kestlib::encryptionDisableOnUnit()",
                   {"Array", "HardDrive", "LogicalDrive"}, [](RaidObject* o, size_t k) {
                     if (k == 0) return static_cast<Array*>(o)->encryptionDisableOnUnit();
                     if (k == 1) return static_cast<HardDrive*>(o)->encryptionDisableOnUnit();
                     return static_cast<LogicalDrive*>(o)->encryptionDisableOnUnit();
                   });
}
