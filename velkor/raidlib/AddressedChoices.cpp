// Addressed operations that test several classes or fix an argument.
#include "velkor/model/Channel.h"
#include "velkor/model/SES2EnclosureDevice.h"
#include "velkor/model/SESElement.h"
#include "velkor/raidlib/KestlibPlugin.h"

Ret KestlibPlugin::identifyDevice(const Addr& addr, EnumIdentifyOption option,
                                  unsigned int duration) {
  bool start = static_cast<int>(option) == 0;
  return addressed(addr, "Kestlib::identifyDevice()",
                   {"PhysicalDevice", "Array", "LogicalDrive", "Channel", "Adapter"},
                   [&](RaidObject* o, size_t k) {
                     switch (k) {
                       case 0:
                         return static_cast<PhysicalDevice*>(o)->identifyDevice(start, duration);
                       case 1:
                         return static_cast<Array*>(o)->identifyDevice(start, duration);
                       case 2:
                         return static_cast<LogicalDrive*>(o)->identifyDevice(start, duration);
                       case 3:
                         return static_cast<Channel*>(o)->identifyDevice(start);
                       default:
                         return static_cast<Adapter*>(o)->identifyDevice(start, duration);
                     }
                   });
}

Ret KestlibPlugin::upgradeControllerFirmware(const Addr& addr, const char* image, bool, bool second,
                                             bool third, bool fourth, EnumOFACommand ofa,
                                             int delay) {
  return addressed(addr, "Kestlib::upgradeControllerFirmware()", {"Adapter"},
                   [&](RaidObject* o, size_t) {
                     return static_cast<Adapter*>(o)->upgradeControllerFirmware(
                         image, false, second, third, fourth, ofa, delay);
                   });
}

Ret KestlibPlugin::seepromUpdate(const Addr& addr, char* image, bool flag) {
  return addressed(addr, "Kestlib::seepromUpdate()", {"Adapter"}, [&](RaidObject* o, size_t) {
    return static_cast<Adapter*>(o)->seepromUpdate(image, flag);
  });
}

Ret KestlibPlugin::getVantleUARTLog(const Addr& addr, int control, int value) {
  return addressed(addr, "Kestlib::getVantleUARTLog()", {"Adapter"}, [&](RaidObject* o, size_t) {
    return static_cast<Adapter*>(o)->getSmartUARTLog(control, value);
  });
}

Ret KestlibPlugin::getControllerInternalLogData(const Addr& addr, unsigned int index,
                                                unsigned char* data, unsigned long size,
                                                std::string& text) {
  return addressed(
      addr, "Kestlib::getControllerInternalLogData()", {"Adapter"}, [&](RaidObject* o, size_t) {
        return static_cast<Adapter*>(o)->getControllerInternalLogData(index, data, size, text);
      });
}

Ret KestlibPlugin::deleteMultipleLogicalDrives(const Addr& addr, std::vector<unsigned int>& drives,
                                               EnumDeleteAllLDForceOption force, bool flag) {
  return addressed(
      addr, "Kestlib::deleteMultipleLogicalDrives()", {"Adapter"}, [&](RaidObject* o, size_t) {
        return static_cast<Adapter*>(o)->deleteMultipleLogicalDrives(drives, force, flag);
      });
}

Ret KestlibPlugin::increaseLogicalDriveSize(const Addr& addr, const std::vector<ChunkSpec>& chunks,
                                            EnumPriorityLevel level) {
  return addressed(addr, "Kestlib::increaseLogicalDriveSize()", {"LogicalDrive"},
                   [&](RaidObject* o, size_t) {
                     return static_cast<LogicalDrive*>(o)->increaseSize(chunks, level);
                   });
}

Ret KestlibPlugin::createSnapshot(const Addr& addr, const Addr& target, bool flag) {
  return addressed(addr, "Kestlib::createSnapshot()", {"LogicalDrive"}, [&](RaidObject* o, size_t) {
    return static_cast<LogicalDrive*>(o)->createSnapshot(target, flag);
  });
}

Ret KestlibPlugin::setPreferredQuickstowWriteCache(
    const Addr& addr, EnumQuickstowWriteCachePreferredSetting preferred,
    EnumQuickstowWriteCachePolicySetting policy) {
  return addressed(addr, "Kestlib::setPreferredQuickstowWriteCache()", {"LogicalDrive", "Adapter"},
                   [&](RaidObject* o, size_t k) {
                     if (k == 0) {
                       return static_cast<LogicalDrive*>(o)->setPreferredQuickstowWriteCache(
                           preferred, policy);
                     }
                     if (static_cast<int>(preferred) == 1) {
                       return static_cast<Adapter*>(o)->setQuickstowWriteDisableAll();
                     }
                     Ret ret(0);
                     badParameter(ret, "Only disable allowed for target ALL");
                     return ret;
                   });
}

Ret KestlibPlugin::setEncryptionRekey(const Addr& addr) {
  return addressed(addr, "Kestlib::setEncryptionRekey()",
                   {"Adapter", "HardDrive", "LogicalDrive", "Array"}, [](RaidObject* o, size_t k) {
                     switch (k) {
                       case 0:
                         return static_cast<Adapter*>(o)->setEncryptionRekey();
                       case 1:
                         return static_cast<HardDrive*>(o)->setEncryptionRekey();
                       case 2:
                         return static_cast<LogicalDrive*>(o)->setEncryptionRekey();
                       default:
                         return static_cast<Array*>(o)->setEncryptionRekey();
                     }
                   });
}

Ret KestlibPlugin::setVolatileKeys(const Addr& addr, bool enable) {
  return addressed(addr, "Kestlib::setVolatileKeys()", {"Array", "HardDrive", "LogicalDrive"},
                   [&](RaidObject* o, size_t k) {
                     if (k == 0) return static_cast<Array*>(o)->setVolatileKeys(enable);
                     if (k == 1) return static_cast<HardDrive*>(o)->setVolatileKeys(enable);
                     return static_cast<LogicalDrive*>(o)->setVolatileKeys(enable);
                   });
}

Ret KestlibPlugin::encryptionEncodeData(const Addr& addr, bool preserve) {
  return addressed(addr, "Kestlib::encryptionEncodeData()", {"Array", "HardDrive", "LogicalDrive"},
                   [&](RaidObject* o, size_t k) {
                     if (k == 0) return static_cast<Array*>(o)->encryptionEncodeData(preserve);
                     if (k == 1) return static_cast<HardDrive*>(o)->encryptionEncodeData(preserve);
                     return static_cast<LogicalDrive*>(o)->encryptionEncodeData(preserve);
                   });
}

// A controller requeries all its devices; a device address requeries that
// device alone.
Ret KestlibPlugin::requeryPhysicalDevice(const Addr& addr) {
  return addressed(addr, "Kestlib::requeryPhysicalDevice()", {"Adapter", "PhysicalDevice"},
                   [](RaidObject* o, size_t k) {
                     if (k == 0) return static_cast<Adapter*>(o)->requeryPhysicalDevice();
                     return static_cast<PhysicalDevice*>(o)->requeryPhysicalDevice();
                   });
}

Ret KestlibPlugin::createAssignedHotSpare(const Addr& addr, const AddrCollection& targets,
                                          EnumSpareType type) {
  return addressed(addr, "Kestlib::createAssignedHotSpare()", {"HardDrive"},
                   [&](RaidObject* o, size_t) {
                     return static_cast<HardDrive*>(o)->createDedicatedSpare(targets, type);
                   });
}

Ret KestlibPlugin::setPhysicalDriveCache(const Addr& addr, EnumHardDriveCacheMode mode) {
  return addressed(addr, "Kestlib::setPhysicalDriveCache()", {"HardDrive"},
                   [&](RaidObject* o, size_t) {
                     return static_cast<HardDrive*>(o)->setPhysicalDriveCache(mode);
                   });
}

Ret KestlibPlugin::startHardDriveTask(const Addr& addr, EnumHardDriveTask task) {
  return addressed(addr, "Kestlib::startHardDriveTask()", {"HardDrive"},
                   [&](RaidObject* o, size_t) {
                     return static_cast<HardDrive*>(o)->startTask(
                         task, static_cast<EnumErasePattern>(1), nullptr, true);
                   });
}

Ret KestlibPlugin::setSesControlBytes(const Addr& addr, unsigned char b0, unsigned char b1,
                                      unsigned char b2, unsigned char b3) {
  return addressed(addr, "Kestlib::setSesControlBytes()", {"SES2EnclosureDevice", "SESElement"},
                   [&](RaidObject* o, size_t k) {
                     if (k == 0) {
                       return static_cast<SES2EnclosureDevice*>(o)->setControlBytes(b0, b1, b2, b3);
                     }
                     return static_cast<SESElement*>(o)->setControlBytes(b0, b1, b2, b3);
                   });
}

Ret KestlibPlugin::getEvents(const Addr& addr, unsigned long first,
                             std::vector<GenericRecord>& events) {
  return addressed(
      addr,
      "Kestlib::getEvents(const ADDR_T& addr, ULONG startEventNumberIN, vector<GENERIC_RECORD>& "
      "eventsINOUT)",
      {"Adapter"},
      [&](RaidObject* o, size_t) { return static_cast<Adapter*>(o)->getEvents(first, events); });
}

Ret KestlibPlugin::getEvents(const Addr& addr, StorEventCollection& events) {
  return addressed(
      addr, "Kestlib::getEvents(StorEventCollection &)", {"Adapter"},
      [&](RaidObject* o, size_t) { return static_cast<Adapter*>(o)->getEvents(events); });
}
