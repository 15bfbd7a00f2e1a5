// GETEXCEPTION: errors and warnings of a controller, its arrays, logical
// drives and devices; for a second-line controller the alerts its back end
// attached to the tree.
#include <cstdio>
#include <cstring>
#include <string>

#include "velkor/cli/commands/ExceptionCommand.h"
#include "velkor/cli/commands/InfoSupport.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/DeviceAlerts.h"
#include "velkor/model/Enclosure.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/model/SES2EnclosureDevice.h"
#include "velkor/raidlib/KestlibPlugin.h"

namespace velkor::cli {

namespace {

constexpr int kEnclosureType = 3;
constexpr int kEnclosureServicesType = 13;
constexpr int kHostManagedZoned = 3;

std::string exceptionLabel(const char* kind) { return fieldLabel(1, kind, 12); }

void plainLine(const char* kind, const std::string& text) {
  std::printf("%s: %s\n", exceptionLabel(kind).c_str(), text.c_str());
}

void logicalLine(const char* kind, const LogicalDrive* drive, const char* text) {
  std::printf("Logical Device number %u\n",
              static_cast<unsigned>(drive->getAddr().getLogicalDriveID()));
  std::printf("%s: %s %s\n", exceptionLabel(kind).c_str(), drive->getName(), text);
}

void deviceLine(size_t position) { std::printf("      Device #%d\n", static_cast<int>(position)); }

bool hasDeviceId(const RaidObject* o) {
  return static_cast<int32_t>(o->getAddr().getDeviceID()) != -1;
}

std::string numbered(const char* format, int n) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, format, n);
  return buffer;
}

// The fan and power-supply statuses of either kind of enclosure.
struct EnclosureView {
  const SES2EnclosureDevice* ses = nullptr;
  const Enclosure* other = nullptr;
  unsigned fans() const { return ses ? ses->getFanCount() : other->getFanCount(); }
  unsigned supplies() const { return ses ? ses->getPowerSupplyCount() : other->getPowerSupplyCount(); }
  uint64_t fan(unsigned i) const {
    return ses ? ses->getFanStatus(static_cast<unsigned short>(i))
               : other->getFanStatus(static_cast<unsigned short>(i));
  }
  uint64_t supply(unsigned i) const {
    return ses ? ses->getPowerSupplyStatus(static_cast<unsigned short>(i))
               : other->getPowerSupplyStatus(static_cast<unsigned short>(i));
  }
  bool troubled(uint64_t status) const { return ses ? status == 4 || status == 2 : status == 1; }
};

}  // namespace

int GetException::loadArguments(char** words, int count, KestlibPlugin*) {
  scope_ = kAll;
  warnings_ = true;
  controllerFound_ = logicalFound_ = deviceFound_ = arrayFound_ = false;
  logicalExamined_ = devicesExamined_ = false;
  int index = 0;
  int r = readControllerWord(words, count, index);
  if (r != 0) return r;
  adapterNumber_ = index;
  if (count > 5) return 3;
  if (count >= 4) {
    struct Word {
      const char* word;
      Scope scope;
    };
    static const Word kScopes[] = {{"ad", kController},
                                   {"ar", kArrays},
                                   {"ld", kLogicalDrives},
                                   {"pd", kDevices},
                                   {"al", kAll}};
    bool known = false;
    for (const Word& w : kScopes) {
      if (wordIs(words[3], w.word)) {
        scope_ = w.scope;
        known = true;
      }
    }
    if (!known) return 3;
  }
  if (count == 5) {
    if (wordIs(words[4], "On")) {
      warnings_ = true;
    } else if (wordIs(words[4], "Off")) {
      warnings_ = false;
    } else {
      return 3;
    }
  }
  traceArgumentsValid("GETEXCEPTION");
  return 0;
}

void GetException::printError(Adapter* a) {
  const char* kind = "Error";
  if (inScope(kController)) {
    auto say = [&](const char* text) {
      plainLine(kind, text);
      controllerFound_ = true;
    };
    const int status = static_cast<int>(a->getAdapterStatus());
    if (status == 8) {
      say("The device driver for controller is not supported. A driver update is required on "
          "the controller");
    }
    if (status == 1) say("The Controller has failed");
    if (a->getBLBUStatus() == 3) say("The QVD has failed");
    if (a->getBuStatus() == 3 && a->getBuStorageStatus() == 3) {
      say("FATAL ERROR! Backup Unit failed. Please replace KPX-310/310LP kit immediately.\n");
    } else if (a->getBuStatus() == 3 && (a->getBuFuelStatus() == 3 || a->getBuFuelStatus() == 4)) {
      say("FATAL ERROR! Supercap failed. Please replace KPX-310/310LP kit immediately.\n");
    }
  }
  if (inScope(kLogicalDrives)) {
    for (size_t i = 0; i < a->getNumLogicalDrives(); ++i) {
      auto* drive = static_cast<LogicalDrive*>(a->getLogicalDrive(i));
      logicalExamined_ = true;
      if (drive->getBlockedAccess()) {
        logicalLine(kind, drive, " is blocked");
        logicalFound_ = true;
      }
      if (static_cast<int>(drive->getState()) == 1 && static_cast<int>(drive->getSubState()) == 6) {
        logicalLine(kind, drive,
                    " went to Critical (degraded) state. It can be brought to optimal (online) "
                    "state by rebuilding");
        logicalFound_ = true;
      }
    }
    if (a->getNumLogicalDrives() == 0) std::printf("   No logical devices configured\n");
    std::printf("\n");
  }
  if (inScope(kDevices)) {
    bool any = false;
    for (size_t i = 0; i < a->getNumPhysicalDevices(); ++i) {
      auto* device = static_cast<PhysicalDevice*>(a->getPhysicalDevice(i));
      if (!hasDeviceId(device)) continue;
      any = true;
      devicesExamined_ = true;
      const int type = static_cast<int>(device->getDeviceType());
      if (type == kEnclosureType || type == kEnclosureServicesType) {
        EnclosureView view;
        view.ses = dynamic_cast<const SES2EnclosureDevice*>(device);
        view.other = dynamic_cast<const Enclosure*>(device);
        if (view.ses == nullptr && view.other == nullptr) continue;
        const int supplyBase = std::strcmp(device->getVendor(), "SUN") == 0 ? 0 : 1;
        for (unsigned f = 0; f < view.fans(); ++f) {
          if (!view.troubled(view.fan(f))) continue;
          plainLine(kind, numbered("Enclosure fan:#%d is malfunctioning", static_cast<int>(f)));
          deviceFound_ = true;
        }
        for (unsigned p = 0; p < view.supplies(); ++p) {
          if (!view.troubled(view.supply(p))) continue;
          plainLine(kind, numbered("Enclosure power supply:#%d is malfunctioning",
                                   static_cast<int>(p) + supplyBase));
          deviceFound_ = true;
        }
        if (view.ses == nullptr) {
          if (view.other->isTempOutOfRange()) {
            deviceLine(i);
            plainLine(kind, "Enclosure temperature is out of the normal range");
            deviceFound_ = true;
          }
        } else {
          for (unsigned t = 0; t < view.ses->getTempSensorCount(); ++t) {
            if (view.ses->getTempSensorStatus(static_cast<unsigned short>(t)) != 4) continue;
            plainLine(kind, "Enclosure temperature is out of the normal range");
            deviceFound_ = true;
          }
        }
      } else if (static_cast<int>(device->getState()) == 2) {
        deviceLine(i);
        char text[160];
        std::snprintf(text, sizeof text,
                      "Physical drive with channel ID = %d and device ID = %d has been marked "
                      "offline.",
                      static_cast<int>(device->getAddr().getChannelID()),
                      static_cast<int>(device->getAddr().getDeviceID()));
        plainLine(kind, text);
        deviceFound_ = true;
      }
    }
    if (!any) std::printf("      No physical drives attached\n");
  }
}

void GetException::printWarning(Adapter* a) {
  const char* kind = "Warning";
  if (inScope(kController)) {
    auto say = [&](const char* text) {
      plainLine(kind, text);
      controllerFound_ = true;
    };
    if (a->getBuFuelStatus() == 7) {
      say("WARNING: Supercap Health Low! Please replace KPX-310/310LP kit pack.\n");
    } else if (a->getBuFuelStatus() == 8) {
      say("FATAL ERROR: Supercap Dead! Please replace KPX-310/310LP kit pack immediately\n");
    }
    if (a->IsBatTempWarning()) say("The battery has exceeded normal operating temperature");
    if (a->getHSTemperature() >= a->getHSThresholdHi()) {
      say("Controller has exceeded normal operating temperature (95 deg C)");
    }
    if (a->getBatStatus() == 8) say("Low battery voltage detected");
  }
  if (inScope(kLogicalDrives)) {
    for (size_t i = 0; i < a->getNumLogicalDrives(); ++i) {
      auto* drive = static_cast<LogicalDrive*>(a->getLogicalDrive(i));
      const int state = static_cast<int>(drive->getState());
      if (state == 3 || state == 6 || state == 7) {
        logicalLine(kind, drive,
                    " went to Critical (degraded) state. It can be brought to optimal (online) "
                    "state by rebuilding");
        logicalFound_ = true;
      } else if (state == 8 || state == 9 || state == 10) {
        logicalLine(kind, drive, " is suboptimal");
        logicalFound_ = true;
      }
    }
    std::printf("\n");
  }
  if (inScope(kDevices)) {
    for (size_t i = 0; i < a->getNumPhysicalDevices(); ++i) {
      auto* device = static_cast<PhysicalDevice*>(a->getPhysicalDevice(i));
      if (!hasDeviceId(device)) continue;
      if (auto* ses = dynamic_cast<const SES2EnclosureDevice*>(device)) {
        const int supplyBase = std::strcmp(device->getVendor(), "SUN") == 0 ? 0 : 1;
        for (unsigned f = 0; f < ses->getFanCount(); ++f) {
          if (ses->getFanStatus(static_cast<unsigned short>(f)) != 5) continue;
          plainLine(kind, numbered("Enclosure fan:#%d has been removed", static_cast<int>(f)));
          deviceFound_ = true;
        }
        for (unsigned p = 0; p < ses->getPowerSupplyCount(); ++p) {
          if (ses->getPowerSupplyStatus(static_cast<unsigned short>(p)) != 5) continue;
          plainLine(kind, numbered("Enclosure power supply:#%d has been removed",
                                   static_cast<int>(p) + supplyBase));
          deviceFound_ = true;
        }
      } else if (auto* drive = dynamic_cast<const HardDrive*>(device)) {
        if (drive->getPfaError()) {
          deviceLine(i);
          plainLine(kind, " SMART error/warning was detected");
          deviceFound_ = true;
        }
        if (std::strcmp(drive->getVendor(), "MISSING") == 0) {
          deviceLine(i);
          plainLine(kind, " Hard drive vendor information is missing");
          deviceFound_ = true;
        }
        if (static_cast<int>(drive->getZonedType()) == kHostManagedZoned) {
          deviceLine(i);
          plainLine(kind, "GETEXCEPTION operation is not supported on SMR-HM drives.");
          deviceFound_ = true;
        }
      }
    }
  }
}

void GetException::printAlerts(KestlibPlugin* lib, Adapter* adapter, bool errors) {
  for (RaidObject* o : objectsOf(adapter, "DeviceAlerts")) {
    auto* alert = static_cast<DeviceAlerts*>(o);
    const int level = static_cast<int>(alert->getDeviceAlertLevel());
    if (errors ? (level == 0 || level == 1) : (level == 2 || level == 3)) continue;
    RaidObject* target = findObject(lib, alert->getDeviceAlertsAddr());
    if (target == nullptr) continue;
    bool* flag = nullptr;
    Scope scope = kAll;
    if (target->isInstanceOf("VelkAdapter")) {
      flag = &controllerFound_;
      scope = kController;
    } else if (target->isInstanceOf("VelkArray")) {
      flag = &arrayFound_;
      scope = kArrays;
    } else if (target->isInstanceOf("VelkBasicLogicalDrive")) {
      flag = &logicalFound_;
      scope = kLogicalDrives;
    } else if (target->isInstanceOf("VelkHardDrive") ||
               target->isInstanceOf("VelkSES2EnclosureDevice") ||
               target->isInstanceOf("VelkTapeDrive")) {
      flag = &deviceFound_;
      scope = kDevices;
    }
    if (flag == nullptr || !inScope(scope)) continue;
    *flag = true;
    std::printf("%s\n", alert->getDeviceAlertMessage());
  }
}

void GetException::closingLine(const char* kind) {
  const char* scopeText = nullptr;
  if (scope_ == kController && !controllerFound_) {
    scopeText = "on controller";
  } else if (scope_ == kArrays && !arrayFound_) {
    scopeText = "on any array";
  } else if (scope_ == kLogicalDrives && !logicalFound_) {
    scopeText = "on any logical drive";
  } else if (scope_ == kDevices && !deviceFound_) {
    scopeText = "on any physical drive";
  } else if (!controllerFound_ && !arrayFound_ && !logicalFound_ && !deviceFound_) {
    scopeText = "on this configuration";
  }
  if (scopeText != nullptr) std::printf("There are no %s exceptions %s\n", kind, scopeText);
  std::printf("\n");
}

int GetException::execute(KestlibPlugin* lib) {
  traceExecuting("GETEXCEPTION");
  Adapter* adapter = findController(lib, adapterNumber_);
  if (adapter == nullptr) {
    std::printf("The device specified does not exist.\n");
    return 2;
  }
  controllerFound_ = logicalFound_ = deviceFound_ = arrayFound_ = false;
  logicalExamined_ = devicesExamined_ = false;
  if (isVantleArray(adapter)) {
    const std::string dashes(56, '-');
    std::printf("%s\n                      Critical\n%s\n", dashes.c_str(), dashes.c_str());
    printAlerts(lib, adapter, true);
    closingLine("critical");
    std::printf("%s\n                      Warning\n%s\n", dashes.c_str(), dashes.c_str());
    printAlerts(lib, adapter, false);
    closingLine("warning");
    return 0;
  }
  printError(adapter);
  if (warnings_) printWarning(adapter);
  if (!controllerFound_ && inScope(kController)) {
    std::printf("There are no exceptions on controller\n");
  }
  if (logicalExamined_ && !logicalFound_ && inScope(kLogicalDrives)) {
    std::printf("There are no exceptions on any logical drive\n");
  }
  if (devicesExamined_ && !deviceFound_ && inScope(kDevices)) {
    std::printf("There are no exceptions on any physical drive\n");
  }
  return 0;
}

}  // namespace velkor::cli
