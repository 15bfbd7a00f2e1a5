// LIST: a one-line summary of every controller, or a compact table of one
// controller's arrays, logical drives, Quickstow drives and devices.
#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "velkor/cli/commands/InfoSupport.h"
#include "velkor/cli/commands/VersionListCommands.h"
#include "velkor/cli/display/DeviceLocation.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/cli/display/EnumTexts.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Array.h"
#include "velkor/model/FilterCollection.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/model/OtherDevices.h"
#include "velkor/model/PhysicalDevice.h"
#include "velkor/model/SES2EnclosureDevice.h"
#include "velkor/raidlib/KestlibPlugin.h"

namespace velkor::cli {

namespace {

constexpr unsigned kListWidth = 30;
constexpr int kListInaccessible = 5;
constexpr int kHbaMode = 2;
constexpr int kSlotUnset = 0x7FFFFFFF;

std::string listLabel(const std::string& text) { return fieldLabel(1, text.c_str(), kListWidth); }

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}


void hyphenLine() { std::printf("%s\n", std::string(70, '-').c_str()); }


std::string slotText(const Adapter* a) {
  if (a->getFeature(featSoftwareRAIDSupport) == 1) {
    return std::string("Slot ") + a->getPhysicalSlotForSmart();
  }
  return "Slot " + std::to_string(a->getPhysicalSlot());
}

std::string wwnText(const Adapter* a) {
  std::string wwn = a->getControllerWWN();
  return !wwn.empty() && wwn[0] == '5' ? upper(wwn) : wwn;
}

void printControllerHeading() {
  CONFIGOUT->printf("%s: %s, %s, %s, %s, %s, %s\n", listLabel("Controller ID").c_str(), "Status",
                    "Slot", "Mode", "Name", "SerialNumber", "WWN");
  std::fflush(stdout);
  hyphenLine();
}

// The size of an array value in megabytes.
long long arrayMb(const Array* array, uint64_t blocks) {
  long long blockSize = std::atoll(array->getBlockSize());
  return static_cast<long long>((blocks * static_cast<uint64_t>(blockSize)) >> 20);
}

void printArrayLine(const Array* array) {
  CONFIGOUT->printf("%s: %s (%s, %lld MB, %lld MB)\n",
                    listLabel("Array " + std::to_string(array->getAddr().getArrayID())).c_str(),
                    array->getStatus(), array->getInterfaceType(),
                    arrayMb(array, array->getTotalSize()), arrayMb(array, array->getFreeSpace()));
}

// The logical drives that LIST leaves out of its tables.
bool hiddenLogical(const Adapter* adapter, const LogicalDrive* drive, bool checkType) {
  const int state = static_cast<int>(drive->getState());
  if (state == 5 || state == 7 || state == 10) return true;
  if (drive->getIsQuickstow()) return true;
  if (checkType && isCacheText(drive->getDriveType())) return true;
  if (adapter->isInstanceOf("VelkAdapter")) {
    const int mode = static_cast<int>(adapter->getFunctionalMode());
    const bool simple =
        adapter->getFeature(featSimpleVolumeMode) != 0 && (mode == 4 || mode == 1);
    const uint64_t limit = static_cast<uint64_t>(
        simple ? adapter->getMaxSimpleVolumes() : adapter->getMaxTopLevelLogicalDrives());
    if (drive->getAddr().getLogicalDriveID() >= limit) return true;
  }
  return false;
}

unsigned long long logicalMb(const LogicalDrive* drive) {
  const uint64_t blocks = drive->getDataSpace();
  if (drive->getBlockSize() == 512) return blocks >> 11;
  if (drive->getBlockSize() == 4096) return (blocks * 4096) >> 20;
  return blocks;
}

void printLogicalLine(const std::string& labelText, const LogicalDrive* drive, bool vantleText) {
  const int state = static_cast<int>(drive->getState());
  std::string stateText = vantleText && state == 255
                              ? std::string(drive->getVantleArrayLDStatus())
                              : getLogicalState(state, static_cast<long>(drive->getSubState()));
  CONFIGOUT->printf("%s: %s (%s, %s, %llu %s) %s\n", listLabel(labelText).c_str(), stateText.c_str(),
                    getRAIDLevelString(static_cast<long>(drive->getRaidLevel())),
                    drive->getDriveType(), logicalMb(drive), "MB", drive->getName());
}

void printLogicalHeading(const char* first) {
  CONFIGOUT->printf("%s: %s (%s, %s, %s %s) %s\n", listLabel(first).c_str(), "Status", "RAID",
                    "Interface", "Size", "MB", "Name");
  std::fflush(stdout);
  hyphenLine();
}

std::string spareText(const HardDrive* drive) {
  std::string text;
  const int type = static_cast<int>(drive->getSpareType());
  if (drive->getSpareListSize() > 1) {
    text = "Pooled Hot-Spare";
  } else if (type == 2) {
    text = "Dedicated Hot-Spare";
  } else if (type == 4) {
    text = "Auto Replace Hot-Spare";
  }
  if (type == 1) text = "Global Hot-Spare";
  return text;
}

void printDeviceLine(const Adapter* adapter, PhysicalDevice* device) {
  const std::string na = "Not Applicable";
  std::string state;
  const bool hard = device->isInstanceOf("HardDrive");
  const bool tape = device->isInstanceOf("TapeDrive");
  auto* drive = hard ? static_cast<HardDrive*>(device) : nullptr;
  if (static_cast<int>(device->getState()) == 4 && drive != nullptr) {
    state = spareText(drive);
  } else {
    state = getPhysicalState(static_cast<long>(device->getState()));
    if (state == "Unknown" && isVantleArray(adapter) && drive != nullptr) {
      state = drive->getVantleArrayHDStatus();
    }
  }
  std::string interface = na, blockSize = na, size = na, type;
  if (drive != nullptr) {
    const int kind = static_cast<int>(drive->getInterfaceType());
    interface = kind == 4 || kind == 7 ? "SAS" : kind == 1 || kind == 6 ? "SATA" : "";
    if (drive->getBlockSize() == 512) blockSize = "512 Bytes";
    if (drive->getBlockSize() == 4096) blockSize = "4K Bytes";
    size = std::to_string(static_cast<long long>((drive->getSize() * drive->getBlockSize()) >> 20)) +
           "MB";
  } else if (!tape) {
    interface = device->isInstanceOf("SES2EnclosureDevice") ? "SES2" : "SAF-TE";
  }
  const int deviceType = static_cast<int>(device->getDeviceType());
  if (tape) {
    type = "Tape drive";
  } else if (deviceType != 0) {
    type = getDeviceType(deviceType);
  } else {
    type = drive != nullptr && drive->IsNonSpinning() ? "Solid State Drive" : "Hard Drive";
  }
  std::string location = na;
  if (!tape) {
    char buffer[512] = {};
    const char* text = getPhysicalDeviceLocationString(device, buffer);
    if (text != nullptr && *text != '\0') location = text;
  }
  const Addr& addr = device->getAddr();
  std::string l = "Physical " + std::to_string(static_cast<int>(addr.getChannelID())) + "," +
                  std::to_string(static_cast<int>(addr.getDeviceID()));
  CONFIGOUT->printf("%s: %s (%s, %s, %s, %s, %s, %s) %s, [%s]\n", listLabel(l).c_str(), state.c_str(),
                    interface.c_str(), blockSize.c_str(), size.c_str(), device->getVendor(),
                    device->getModel(), type.c_str(), device->getWWN(), location.c_str());
}

void listAll(KestlibPlugin* lib) {
  unsigned long count = 0;
  lib->getControllerCount(count, false);
  if (count == 0) return;
  printBanner("Controller information\n");
  printControllerHeading();
  for (unsigned long i = 0; i < count; ++i) {
    Adapter* a = findController(lib, static_cast<long>(i));
    if (a == nullptr) continue;
    std::string vendor = a->getDeviceVendor();
    std::string name = a->getDeviceName();
    std::string shown =
        vendor == "Unknown" || name == "Unknown" ? std::string("Unknown") : vendor + " " + name;
    std::string serial = std::string(a->getSerialNumString()).substr(0, 32);
    if (serial != "Unknown") serial = upper(serial);
    CONFIGOUT->printf("%s: %s, %s, %s, %s, %s, %s\n",
                      listLabel("Controller " + std::to_string(i + 1) + ":").c_str(),
                      getAdapterStatus(static_cast<long>(a->getAdapterStatus())),
                      slotText(a).c_str(),
                      getStringForAdapterMode(static_cast<long>(a->getFunctionalMode())),
                      shown.c_str(), serial.c_str(), wwnText(a).c_str());
  }
}

void listArrays(Adapter* a) {
  if (!isVantleArray(a)) {
    std::printf("\n");
    return;
  }
  printBanner("Array Information\n");
  CONFIGOUT->printf("%s: %s (%s, %s, %s)\n", listLabel("Array ID").c_str(), "Status", "Interface",
                    "TotalSize MB", "FreeSpace MB");
  std::fflush(stdout);
  hyphenLine();
  std::vector<RaidObject*> arrays = objectsOf(a, "Array");
  for (RaidObject* o : arrays) {
    auto* array = static_cast<Array*>(o);
    if (!isCacheText(array->getArrayType())) printArrayLine(array);
  }
  if (arrays.empty()) std::printf("   No arrays configured\n");
  std::printf("\n");
}

void listLogicalDrives(Adapter* a) {
  printBanner("Logical device information\n");
  printLogicalHeading("Logical ID");
  bool printed = false;
  for (RaidObject* o : objectsOf(a, "LogicalDrive")) {
    auto* drive = static_cast<LogicalDrive*>(o);
    if (hiddenLogical(a, drive, true)) continue;
    printLogicalLine("Logical " + std::to_string(drive->getAddr().getLogicalDriveID()), drive,
                     true);
    printed = true;
  }
  if (!printed) std::printf("   No logical devices configured\n");
  std::printf("\n");
}

void listQuickstow(Adapter* a) {
  if (isVantleArray(a)) {
    if (a->getFeature(featVantleCacheSupport) == 1) {
      printBanner("Quickstow information\n");
      for (RaidObject* o : objectsOf(a, "Array")) {
        auto* array = static_cast<Array*>(o);
        if (!isCacheText(array->getArrayType())) continue;
        printArrayLine(array);
        bool printed = false;
        for (LogicalDrive* drive : array->getlogicalDriveVec()) {
          if (hiddenLogical(a, drive, false)) continue;
          printLogicalLine("Logical " + std::to_string(drive->getAddr().getLogicalDriveID()),
                           drive, true);
          printed = true;
        }
        if (!printed) std::printf("   No logical devices configured\n");
        break;
      }
    }
    std::printf("\n");
    return;
  }
  printBanner("Quickstow\n");
  printLogicalHeading("Quickstow Logical ID");
  LogicalDrive* quickstow = nullptr;
  for (RaidObject* o : objectsOf(a, "LogicalDrive")) {
    auto* drive = static_cast<LogicalDrive*>(o);
    if (static_cast<int>(drive->getState()) != 5 && drive->getIsQuickstow()) {
      quickstow = drive;
      break;
    }
  }
  if (quickstow == nullptr) {
    std::printf(" No Quickstow 7.0 found\n");
  } else {
    printLogicalLine("Logical " + std::to_string(quickstow->getAddr().getLogicalDriveID()),
                     quickstow, false);
  }
  std::printf("\n");
}

void listDevices(Adapter* a) {
  printBanner("Physical Device information\n");
  CONFIGOUT->printf("%s: %s (%s, %s, %s, %s, %s, %s) %s, [%s]\n", listLabel("Physical ID").c_str(),
                    "State", "Interface", "BlockSize", "SizeMB", "Vendor", "Model", "Type", "WWN",
                    "Location");
  std::fflush(stdout);
  hyphenLine();
  bool printed = false;
  for (RaidObject* o : objectsOf(a, "PhysicalDevice")) {
    if (o->isInstanceOf("SES2EnclosureDevice") &&
        static_cast<SES2EnclosureDevice*>(o)->getIsDirectAttached()) {
      continue;
    }
    printDeviceLine(a, static_cast<PhysicalDevice*>(o));
    printed = true;
  }
  if (!printed) CONFIGOUT->write("      No physical drives attached\n");
  std::printf("\n");
}

void listOne(Adapter* a) {
  printBanner("Controller information\n");
  printControllerHeading();
  const int status = static_cast<int>(a->getAdapterStatus());
  std::string slot = a->getPhysicalSlot() == kSlotUnset
                         ? std::string("Slot Unknown")
                         : slotText(a);
  const char* mode = status == kListInaccessible
                         ? "Unknown"
                         : getStringForAdapterMode(static_cast<long>(a->getFunctionalMode()));
  CONFIGOUT->printf("%s: %s, %s, %s, %s %s, %s, %s\n",
                    listLabel("Controller " + std::to_string(a->getAddr().getAdapterID() + 1) + ":")
                        .c_str(),
                    getAdapterStatus(status), slot.c_str(), mode, a->getDeviceVendor(),
                    a->getDeviceName(), upper(a->getSerialNumString()).c_str(),
                    wwnText(a).c_str());
  std::printf("\n");
  if (static_cast<int>(a->getFunctionalMode()) != kHbaMode) {
    listArrays(a);
    listLogicalDrives(a);
    listQuickstow(a);
  }
  listDevices(a);
}

}  // namespace

int List::loadArguments(char** words, int count, KestlibPlugin*) {
  all_ = true;
  if (count > 3) return 3;
  if (count == 3) {
    int index = 0;
    int r = readControllerWord(words, count, index);
    if (r != 0) return r;
    adapterNumber_ = index;
    all_ = false;
  }
  return 0;
}

int List::execute(KestlibPlugin* lib) {
  traceExecuting("LIST");
  if (lib == nullptr) return 0;
  if (all_) {
    listAll(lib);
    return 0;
  }
  Adapter* a = findController(lib, adapterNumber_);
  if (a == nullptr) {
    std::printf("Invalid controller number.\n");
    return 2;
  }
  listOne(a);
  return 0;
}

}  // namespace velkor::cli
