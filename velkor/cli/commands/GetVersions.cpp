// GETVERSION: firmware, BIOS, driver and other component versions.
#include <cstdio>
#include <vector>

#include "velkor/backend/VelkAdapter.h"
#include "velkor/cli/commands/InfoSupport.h"
#include "velkor/cli/commands/VersionListCommands.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/System.h"
#include "velkor/raidlib/KestlibPlugin.h"

namespace velkor::cli {

namespace {

constexpr unsigned kVersionWidth = 40;
constexpr int kVersionInaccessible = 5;
constexpr int kVersionLockup = 9;
constexpr int kSeepromNotApplicable = 255;

std::string versionLabel(const char* text) { return fieldLabel(0, text, kVersionWidth); }

void printController(const Adapter* a) {
  std::printf("Controller #%d\n", static_cast<int>(a->getAddr().getAdapterID() + 1));
  std::printf("==============\n");
  if (isVantleArray(a)) {
    std::printf("%s: %s\n", versionLabel("Firmware").c_str(), a->getFirmwareVersion());
    std::printf("%s: %s\n", versionLabel("Driver").c_str(), a->getDeviceDriverVersion());
  } else {
    std::printf("%s: %s (%d)\n", versionLabel("Firmware").c_str(), a->getFirmwareVersion(),
                static_cast<int>(a->getFwBuildNum()));
    if (a->isInstanceOf("VelkAdapter")) {
      const auto* velk = dynamic_cast<const VelkAdapter*>(a);
      uint64_t staged = velk != nullptr ? velk->getStagedFwBuildNum() : 0;
      if (staged != 0) {
        std::printf("%s: %s (%d)\n", versionLabel("Staged Firmware").c_str(), a->getStagedVersion(),
                    static_cast<int>(staged));
      }
    }
    std::printf("%s: %s (%d)\n", versionLabel("BIOS").c_str(), a->getBiosVersion(),
                static_cast<int>(a->getBiosBuildNum()));
    std::printf("%s: %s (%d)\n", versionLabel("Driver").c_str(), a->getDeviceDriverVersion(),
                static_cast<int>(a->getDriverBuildNum()));
    std::printf("%s: %s (%u)\n", versionLabel("Boot Flash").c_str(), a->getFirmwareBootVersion(),
                static_cast<unsigned>(a->getFwBootBuildNum()));
    std::fflush(stdout);
    if (a->getFeature(featCpldUpdate) != 0) {
      CONFIGOUT->printf("%s: %d/ %d\n", versionLabel("CPLD (Load version/ Flash version)").c_str(),
                        a->getCpldLoadVersion(), a->getCpldFlashVersion());
    }
    if (a->getFeature(featSeepromVersion) != 0) {
      std::string l = versionLabel("SEEPROM (Load version/ Flash version)");
      if (a->getSeepromFlashVersion() == kSeepromNotApplicable) {
        CONFIGOUT->printf("%s: %s\n", l.c_str(), "Not Applicable");
      } else {
        CONFIGOUT->printf("%s: %d/ %d\n", l.c_str(), a->getSeepromLoadVersion(),
                          a->getSeepromFlashVersion());
      }
    }
    if (a->getFeature(featFctCustInitStringVersion) == 1) {
      CONFIGOUT->printf("%s: 0x%x\n", versionLabel("FCT Custom Init String Version").c_str(),
                        static_cast<unsigned>(a->getFctCustInitStringVersion()));
    }
  }
  std::printf("\n");
}

}  // namespace

int GetVersions::loadArguments(char** words, int count, KestlibPlugin* lib) {
  all_ = true;
  if (count > 3) return 3;
  if (count == 3) {
    int index = 0;
    int r = readControllerWord(words, count, index);
    if (r != 0) return r;
    if (findController(lib, index) == nullptr) return 6;
    adapterNumber_ = index;
    all_ = false;
  }
  traceArgumentsValid("GETVERSION");
  return 0;
}

int GetVersions::execute(KestlibPlugin* lib) {
  traceExecuting("GETVERSION");
  System* system = lib != nullptr ? lib->getCurrentSystem() : nullptr;
  std::vector<Adapter*> controllers;
  if (system != nullptr) {
    for (RaidObject* o : system->childList()) {
      if (o->isInstanceOf("Adapter")) controllers.push_back(static_cast<Adapter*>(o));
    }
  }
  for (Adapter* a : controllers) {
    const int status = static_cast<int>(a->getAdapterStatus());
    if (status == kVersionInaccessible || status == kVersionLockup) {
      if (controllers.size() == 1) {
        std::printf(
            "Operation can not be performed as controller is in lockup state. Collect the logs "
            "by executing savesupportarchive command and restart the server. If the condition "
            "persists, contact Tolvex support.\n");
        return 2;
      }
      continue;
    }
    if (all_ || a->getAddr().getAdapterID() == static_cast<uint64_t>(adapterNumber_)) {
      printController(a);
    }
  }
  return 0;
}

}  // namespace velkor::cli
