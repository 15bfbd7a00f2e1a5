#include "velkor/cli/base/ControllerClass.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "velkor/cli/base/Globals.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/SASConnector.h"
#include "velkor/model/System.h"
#include "velkor/raidlib/Kestlib.h"

namespace velkor::cli {

namespace {

constexpr int kHbaFunctionalMode = 2;

std::string lowered(const char* text) {
  std::string s = text ? text : "";
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

void getConnectorModeSupportedInfo(Adapter* adapter) {
  if (adapter == nullptr) return;
  std::vector<RaidObject*> connectors;
  adapter->getChildren(connectors, "SASConnector", true, true);
  for (RaidObject* o : connectors) {
    if (o == nullptr || !o->isInstanceOf("SASConnector")) continue;
    auto* c = static_cast<SASConnector*>(o);
    if (c->getSupportedMode(CONN_MODE_RAID_HIDE_RAW) && c->getSupportedMode(CONN_MODE_MIXED)) {
      isConnectorModeModifySupported = true;
      break;
    }
  }
  if (adapter->getConnectorHasOneMode()) isConnectorModeModifySupported = false;
}

bool initializeInVantleHBAEnable(Adapter* adapter) {
  if (adapter == nullptr) return false;
  std::vector<RaidObject*> drives;
  adapter->getChildren(drives, "HardDrive", true, true);
  long usable = 0;
  for (RaidObject* o : drives) {
    if (o == nullptr || !o->isInstanceOf("HardDrive")) continue;
    int state = static_cast<int>(static_cast<HardDrive*>(o)->getState());
    if (state != 2 && state != 10) ++usable;
  }
  return usable < adapter->getLimit(static_cast<Limit>(21));
}

bool isDriveInTransistMode(Adapter* adapter, HardDrive* drive) {
  if (adapter == nullptr || drive == nullptr || adapter->getFeature(featVantleHBASupport) == 0) {
    return false;
  }
  for (uint32_t connector : drive->getDeviceConnectorIdVector()) {
    if (adapter->isConnectorInTransitMode(static_cast<int>(connector))) return true;
  }
  return false;
}

void setControllerTypeAndMode(Kestlib* lib, long count) {
  isControllerSWRAID = false;
  long firstFamily = 0, namedKind = 0, otherVantle = 0, hba = 0, raid = 0, softwareRaid = 0;
  System* system = lib ? lib->getCurrentSystem() : nullptr;
  for (long i = 0; system != nullptr && i < count; ++i) {
    RaidObject* o = system->getObject(Addr(static_cast<uint64_t>(i)));
    if (o == nullptr || !o->isInstanceOf("Adapter")) continue;
    Adapter* a = static_cast<Adapter*>(o);
    bool vantle = a->getFeature(featVantleArrayController) != 0;
    if (vantle) {
      std::string name = lowered(a->getExtendedControllerName());
      if (name.find("brund") != std::string::npos || name.find("melro") != std::string::npos) {
        ++namedKind;
      } else {
        ++otherVantle;
      }
    } else {
      ++firstFamily;
    }
    if (static_cast<int>(a->getFunctionalMode()) == kHbaFunctionalMode) {
      ++hba;
    } else {
      ++raid;
      if (a->getFeature(featSoftwareRAIDSupport) != 0) ++softwareRaid;
    }
    if (vantle) getConnectorModeSupportedInfo(a);
  }
  if (namedKind != 0 || otherVantle != 0) {
    controllerType = firstFamily != 0 ? 0 : (namedKind != 0 ? 2 : 5);
  } else {
    controllerType = firstFamily != 0 ? 1 : 0;
  }
  if (raid == 0 && hba != 0) {
    controllerMode = 3;
  } else if (raid == softwareRaid) {
    isControllerSWRAID = true;
  } else {
    controllerMode = 4;
  }
}

}  // namespace velkor::cli
