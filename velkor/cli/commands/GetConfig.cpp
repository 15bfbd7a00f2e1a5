// GETCONFIG: one controller as text, section by section.
#include <strings.h>

#include <cstdio>

#include "velkor/cli/base/Globals.h"
#include "velkor/cli/base/ValueParsing.h"
#include "velkor/cli/commands/ConfigDisplayCommands.h"
#include "velkor/cli/commands/InfoSupport.h"
#include "velkor/cli/display/ArraySection.h"
#include "velkor/cli/display/ChannelList.h"
#include "velkor/cli/display/ConnectorSection.h"
#include "velkor/cli/display/ControllerSection.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/cli/display/EnclosureSection.h"
#include "velkor/cli/display/LogicalDriveSection.h"
#include "velkor/cli/display/PhysicalDeviceSection.h"
#include "velkor/cli/display/PowerSection.h"
#include "velkor/cli/display/QuickstowSection.h"
#include "velkor/cli/display/RaidPropertiesSection.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Array.h"
#include "velkor/model/Channel.h"
#include "velkor/model/FilterCollection.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/model/PhysicalDevice.h"
#include "velkor/model/System.h"
#include "velkor/raidlib/KestlibPlugin.h"

namespace velkor::cli {

namespace {

constexpr const char* kNotSupported = "The requested feature is not supported on this controller.\n";
constexpr const char* kNoQuickstowSupport = "The controller does not support Quickstow \n";
constexpr unsigned long kConfigUnsetId = 0x7FFFFFFF;
constexpr int kEnclosureDevice = 3;
constexpr int kEnclosureServicesDevice = 13;
constexpr int kSasChannel = 4;




void blankLine() { std::fputs("\n", stdout); }

// The backup-unit warnings of a controller that manages a supercapacitor.
void printBackupUnitWarnings(const Adapter* adapter) {
  if (adapter->getFeature(featSuperCapManager) == 0) return;
  const int fuel = adapter->getBuFuelStatus();
  const int unit = adapter->getBuStatus();
  if (fuel == 7) {
    CONFIGOUT->write("WARNING: Supercap Health Low! Please replace KPX-310/310LP kit pack.\n");
  } else if (fuel == 8) {
    CONFIGOUT->write(
        "FATAL ERROR: Supercap Dead! Please replace KPX-310/310LP kit pack immediately\n");
  }
  if (unit == 3 && adapter->getBuStorageStatus() == 3) {
    CONFIGOUT->write(
        "FATAL ERROR! Backup Unit failed. Please replace KPX-310/310LP kit immediately.\n");
  } else if (unit == 3 && (fuel == 3 || fuel == 4)) {
    CONFIGOUT->write(
        "FATAL ERROR! Supercap failed. Please replace KPX-310/310LP kit immediately.\n");
  }
  if (static_cast<long>(adapter->getBuFuelPresentTemperature()) >
      static_cast<long>(adapter->getBuFuelTemperatureThreshold())) {
    CONFIGOUT->write("WARNING: Supercap exceeded threshold temperature\n");
  }
}

}  // namespace

int GetConfig::loadArguments(char** words, int count, KestlibPlugin* lib) {
  selector_ = kAll;
  devices_.clear();
  int index = 0;
  int r = readControllerWord(words, count, index);
  if (r != 0) return r;
  adapterNumber_ = index;
  if (count >= 4) {
    const char* word = words[3];
    struct Alone {
      const char* keyword;
      Selector selector;
    };
    static const Alone kAlone[] = {{"AD", kController},  {"AL", kAll},       {"QS", kQuickstow},
                                   {"CN", kConnectors},  {"OOB", kOutOfBand}, {"FEATURES", kFeatures}};
    bool known = false;
    for (const Alone& a : kAlone) {
      if (!wordIs(word, a.keyword)) continue;
      if (count != 4) return 3;
      selector_ = a.selector;
      known = true;
    }
    if (!known) {
      if (wordIs(word, "LD") || wordIs(word, "AR")) {
        const bool logical = wordIs(word, "LD");
        if (count == 4) {
          selector_ = logical ? kLogicalDrives : kArrays;
        } else if (count == 5 && isDecimalWord(words[4])) {
          selector_ = logical ? kOneLogicalDrive : kOneArray;
          (logical ? logicalDrive_ : array_) = static_cast<unsigned long>(ascii2int(words[4]));
        } else {
          return 3;
        }
      } else if (wordIs(word, "PD")) {
        if (count == 4) {
          selector_ = kDevices;
        } else {
          selector_ = kListedDevices;
          r = readDeviceList(words, count, lib);
          if (r != 0) return r;
        }
      } else {
        return 3;
      }
    }
  }
  traceArgumentsValid("GETCONFIG");
  return 0;
}

int GetConfig::readDeviceList(char** words, int count, KestlibPlugin* lib) {
  if ((count - 4) % 2 != 0) return 3;
  // Two plain numbers per device, channel then device.
  for (int i = 4; i < count; i += 2) {
    if (!isDecimalWord(words[i]) || !isDecimalWord(words[i + 1])) return 3;
    Device d{static_cast<unsigned long>(ascii2int(words[i])),
             static_cast<unsigned long>(ascii2int(words[i + 1]))};
    System* system = lib != nullptr ? lib->getCurrentSystem() : nullptr;
    RaidObject* o = system != nullptr
                        ? system->getObject(static_cast<uint64_t>(adapterNumber_), kConfigUnsetId, kConfigUnsetId,
                                            d.channel, d.device)
                        : nullptr;
    if (o == nullptr) {
      std::printf("The device (channel# %ld, device# %ld) specified does not exist.\n",
                  static_cast<long>(d.channel), static_cast<long>(d.device));
      return 3;
    }
    devices_.push_back(d);
  }
  return 0;
}

bool GetConfig::arraySection(Adapter* adapter, bool& skipLogical) {
  const bool arraysAsked = selector_ == kArrays || selector_ == kOneArray;
  if (!isVantleArray(adapter) || isHbaOnlySystem()) {
    if (arraysAsked) {
      std::fputs(kNotSupported, stdout);
      return false;
    }
    skipLogical = isHbaOnlySystem();
    return true;
  }
  printBanner("Array Information\n");
  bool printed = false;
  for (RaidObject* o : objectsOf(adapter, "Array")) {
    auto* array = static_cast<Array*>(o);
    if (isCacheText(array->getArrayType())) continue;
    if (selector_ == kOneArray && array->getAddr().getArrayID() != array_) continue;
    printArray(array);
    printed = true;
  }
  if (!printed) {
    if (selector_ == kOneArray) {
      std::printf("Array number %u does not exist\n", static_cast<unsigned>(array_));
    } else {
      std::fputs("   No arrays configured\n", stdout);
    }
  }
  blankLine();
  return true;
}

bool GetConfig::logicalDriveSection(Adapter* adapter) {
  printBanner("Logical device information\n");
  bool printed = false;
  for (RaidObject* o : objectsOf(adapter, "LogicalDrive")) {
    auto* drive = static_cast<LogicalDrive*>(o);
    if (selector_ == kOneLogicalDrive && drive->getAddr().getLogicalDriveID() != logicalDrive_) {
      continue;
    }
    if (drive->getIsQuickstow() || isCacheText(drive->getDriveType())) continue;
    printLogicalDrive(drive);
    printed = true;
  }
  if (!printed) {
    if (selector_ == kOneLogicalDrive) {
      std::printf("Logical device number %u does not exist\n",
                  static_cast<unsigned>(logicalDrive_));
    }
    std::fputs("   No logical devices configured\n", stdout);
  }
  blankLine();
  return true;
}

void GetConfig::physicalDeviceSection(KestlibPlugin* lib, Adapter* adapter) {
  printBanner("Physical Device information\n");
  if (selector_ == kListedDevices) {
    int position = 0;
    for (const Device& d : devices_) {
      System* system = lib != nullptr ? lib->getCurrentSystem() : nullptr;
      RaidObject* o = system != nullptr
                          ? system->getObject(static_cast<uint64_t>(adapterNumber_), kConfigUnsetId,
                                              kConfigUnsetId, d.channel, d.device)
                          : nullptr;
      if (o != nullptr && o->isInstanceOf("PhysicalDevice") &&
          o->getAddr().getDeviceID() != 0xFFFFFFFFu &&
          o->getAddr().getDeviceID() != ~static_cast<uint64_t>(0)) {
        auto* device = static_cast<PhysicalDevice*>(o);
        const int type = static_cast<int>(device->getDeviceType());
        if (type == kEnclosureDevice || type == kEnclosureServicesDevice) {
          printEnclosure(adapter, device, position);
        } else {
          printPhysicalDevice(adapter, device, position);
        }
      }
      blankLine();
      ++position;
    }
    return;
  }
  std::vector<RaidObject*> channels = objectsOf(adapter, "Channel");
  if (!channels.empty() &&
      static_cast<int>(static_cast<Channel*>(channels.front())->getChannelType()) == kSasChannel) {
    printSASPhysicalDevices(adapter);
  } else {
    for (RaidObject* c : channels) printChannel(adapter, static_cast<Channel*>(c));
  }
  blankLine();
}

bool GetConfig::quickstowSection(Adapter* adapter) {
  const bool asked = selector_ == kQuickstow;
  if (isVantleArray(adapter)) {
    if (adapter->getFeature(featVantleCacheSupport) != 1) {
      if (asked) std::fputs(kNotSupported, stdout);
      return !asked;
    }
    printBanner("Quickstow information\n");
    Array* cache = nullptr;
    for (RaidObject* o : objectsOf(adapter, "Array")) {
      if (isCacheText(static_cast<Array*>(o)->getArrayType())) {
        cache = static_cast<Array*>(o);
        break;
      }
    }
    if (cache == nullptr) {
      std::fputs("   No Quickstow Array found\n", stdout);
    } else {
      printArray(cache);
      for (LogicalDrive* drive : cache->getlogicalDriveVec()) printLogicalDrive(drive);
    }
    blankLine();
    return true;
  }
  if (adapter->getFeature(featQS7Supported) != 1) {
    if (asked) std::fputs(kNoQuickstowSupport, stdout);
    return !asked;
  }
  printBanner("Quickstow 7.0 information\n");
  LogicalDrive* quickstow = nullptr;
  for (RaidObject* o : objectsOf(adapter, "LogicalDrive")) {
    if (static_cast<LogicalDrive*>(o)->getIsQuickstow()) {
      quickstow = static_cast<LogicalDrive*>(o);
      break;
    }
  }
  if (quickstow == nullptr) {
    std::fputs(" No Quickstow 7.0 found\n", stdout);
  } else {
    printQuickstow(quickstow);
  }
  blankLine();
  return true;
}

int GetConfig::execute(KestlibPlugin* lib) {
  Adapter* adapter = findController(lib, adapterNumber_);
  if (adapter == nullptr) return 6;
  traceExecuting("GETCONFIG");
  if (ORYX_DEBUG) std::fprintf(stderr, "mode: 0x%x\n", static_cast<unsigned>(selector_));
  const Selector s = selector_;
  const bool all = s == kAll;

  if (all || s == kController) {
    printBanner("Controller information\n");
    printAdapter(adapter);
    blankLine();
  }
  bool skipLogical = false;
  if (all || s == kArrays || s == kOneArray) {
    if (!arraySection(adapter, skipLogical)) return 2;
  }
  if (s == kLogicalDrives || s == kOneLogicalDrive || (all && !skipLogical)) {
    if (isHbaOnlySystem()) {
      if (!all) {
        std::fputs(kNotSupported, stdout);
        return 2;
      }
    } else {
      logicalDriveSection(adapter);
    }
  }
  if (all || s == kDevices || s == kListedDevices) physicalDeviceSection(lib, adapter);
  if (all || s == kQuickstow) {
    if (!quickstowSection(adapter)) return 2;
  }
  printBackupUnitWarnings(adapter);
  if (s == kConnectors) printConnectors(adapter, 0);
  if (s == kOutOfBand && adapter->getFeature(featOOBInterfaceSettingSupport) == 1) {
    printOOBInterfaceSettingsInfo(adapter);
  }
  if (s == kFeatures && isVantleArray(adapter)) printAdapterFeaturesInfo(adapter);
  return 0;
}

}  // namespace velkor::cli
