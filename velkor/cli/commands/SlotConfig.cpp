// SLOTCONFIG: slot maps of SES-2 enclosures and the drive of one slot.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "velkor/cli/base/ValueParsing.h"
#include "velkor/cli/commands/InfoSupport.h"
#include "velkor/cli/commands/SlotConfigCommand.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/cli/display/EnumTexts.h"
#include "velkor/cli/display/PhysicalDeviceSection.h"
#include "velkor/cli/display/Primitives.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/ExpanderInfo.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/SES2EnclosureDevice.h"
#include "velkor/raidlib/KestlibPlugin.h"
#include "velkor/support/SmpCommand.h"

namespace velkor::cli {

namespace {

constexpr uint64_t kSlotIdUnset = 0x7FFFFFFF;
constexpr int kSlotEmptyState = 7;
constexpr int kSlotVantleStatusState = 20;
constexpr int kSlotNotReported = 6;
constexpr uint8_t kSlotReportGeneral = 0x00;
constexpr uint8_t kSlotDiscover = 0x10;
constexpr unsigned char kSlotWiredConnectorType = 0x20;
constexpr const char* kSlotNoVirtualSgpio = "\nSlotConfig is not supported on a Virtual SGPIO device.\n";

std::string slotLabel(const char* text) { return fieldLabel(1, text, 35); }

bool isVirtualSgpio(const SES2EnclosureDevice* e) { return wordIs(e->getModel(), "Virtual SGPIO"); }

// A serial number or connector name as a slot line shows it: empty when
// absent or "none", else up to 256 characters, trimmed.
std::string slotShownText(const char* text) {
  if (text == nullptr || *text == '\0' || strcasecmp(text, "none") == 0) return "";
  std::string cut(text, strnlen(text, 256));
  std::vector<char> buffer(cut.begin(), cut.end());
  buffer.push_back('\0');
  trim(buffer.data());
  return buffer.data();
}

struct SlotLine {
  uint64_t channel = kSlotIdUnset;
  uint64_t device = kSlotIdUnset;
  uint64_t slot = 0;
  uint64_t connector = kSlotIdUnset;
  int state = kSlotEmptyState;
  std::string serial;
  std::string connectorName;
};

void printSlotHeading(const Adapter* adapter, const SES2EnclosureDevice* e) {
  const bool sgpio = isVirtualSgpio(e);
  std::printf("\n SLOT CONFIGURATION #%d:\n =======================\n\n",
              static_cast<int>(e->getEnclosureID()));
  std::printf("%s: %d\n", slotLabel("Enclosure ID").c_str(), static_cast<int>(e->getEnclosureID()));
  if (!sgpio) {
    for (const _Expander_Info* x : e->getExpanderListInfo()) {
      std::printf("%s: %d\n", slotLabel("Expander ID").c_str(), static_cast<int>(x->expanderIndex));
    }
    if (isVantleArray(adapter)) {
      std::fflush(stdout);
      if (e->getConnectorID() == kSlotIdUnset &&
          std::strcmp(e->getConnectorName(), "Not Applicable") != 0) {
        CONFIGOUT->printf("%s: %s %s\n", slotLabel("Connector Location").c_str(), "Connector",
                          e->getConnectorName());
      } else if (e->getConnectorID() != kSlotIdUnset) {
        CONFIGOUT->printf("%s: %s %d\n", slotLabel("Connector Location").c_str(), "Connector",
                          static_cast<int>(e->getConnectorID()));
      }
    }
  }
  std::printf("%s: %s\n", slotLabel("Vendor").c_str(), e->getVendor());
  std::printf("%s: %s\n", slotLabel("Model").c_str(), e->getModel());
  std::printf("%s: %s\n", slotLabel("Firmware").c_str(), e->getFirmwareLevel());
  std::printf("%s: %s\n", slotLabel("Enclosure Logical Identifier").c_str(),
              e->getEnclosureLogicalID());
  if (!sgpio) {
    std::fflush(stdout);
    for (const _Expander_Info* x : e->getExpanderListInfo()) {
      CONFIGOUT->printf("%s: %s\n", slotLabel("Expander SAS Address").c_str(), x->WWID);
    }
  }
  std::printf("\n\n");
}

}  // namespace

int SlotConfig::loadArguments(char** words, int count, KestlibPlugin* lib) {
  map_ = all_ = false;
  enclosure_ = slot_ = connectorNumber_ = 0;
  connectorName_.clear();
  int index = 0;
  int r = readControllerWord(words, count, index);
  if (r != 0) return r;
  Adapter* adapter = findController(lib, index);
  if (adapter == nullptr) return 6;
  adapterNumber_ = index;
  if (count == 3) return 3;
  if (wordIs(words[3], "All")) {
    all_ = true;
    if (count < 5) return 3;
    map_ = wordIs(words[4], "map");
    return 0;
  }
  int at = 3;
  if (isVantleArray(adapter)) {
    if (count != 6) return 3;
    connectorName_ = std::string(words[3]).substr(0, 511);
    connectorNumber_ = ascii2int(words[3]);
    at = 4;
  } else if (count != 5) {
    return 3;
  }
  if (!isDecimalWord(words[at])) return 3;
  enclosure_ = ascii2int(words[at]);
  if (wordIs(words[at + 1], "map")) {
    map_ = true;
  } else if (isDecimalWord(words[at + 1])) {
    slot_ = ascii2int(words[at + 1]);
  } else {
    return 3;
  }
  return 0;
}

bool SlotConfig::matches(const Adapter* adapter, const SES2EnclosureDevice* e) const {
  if (static_cast<int>(e->getEnclosureID()) != enclosure_) return false;
  if (!isVantleArray(adapter)) return true;
  return static_cast<int>(e->getConnectorID()) == connectorNumber_ ||
         strcasecmp(e->getConnectorName(), connectorName_.c_str()) == 0;
}

int SlotConfig::oneSlot(Adapter* adapter, SES2EnclosureDevice* e) {
  if (isVantleArray(adapter) && isVirtualSgpio(e)) {
    std::printf("%s", kSlotNoVirtualSgpio);
    return 2;
  }
  printSlotHeading(adapter, e);
  std::vector<RaidObject*> drives = objectsOf(adapter, "HardDrive");
  if (drives.empty()) {
    std::printf("\nThere are no devices attached to enclosure# %d.\n", enclosure_);
    return 0;
  }
  for (size_t i = 0; i < drives.size(); ++i) {
    auto* d = static_cast<HardDrive*>(drives[i]);
    const bool sameConnector = d->getConnectorID() == e->getConnectorID() ||
                               strcasecmp(d->getConnectorName(), e->getConnectorName()) == 0;
    if (sameConnector && static_cast<int>(d->getEnclosureID()) == enclosure_ &&
        static_cast<int>(d->getSlotID()) == slot_) {
      printPhysicalDevice(adapter, d, static_cast<int>(i));
      return 0;
    }
  }
  std::printf("\nThere is no device in slot# %d of enclosure# %d.\n", slot_, enclosure_);
  return 0;
}

int SlotConfig::mapOf(Adapter* adapter, SES2EnclosureDevice* e) {
  const bool vantle = isVantleArray(adapter);
  if (vantle) e->determineSlotIDMethod();
  const std::vector<uint64_t> slots = e->getSlotDescriptors();
  const uint64_t count = !slots.empty() ? slots.size() : (e->getHavePage1() ? e->getMaximumSlots() : 0);
  if (count == 0) {
    if (all_) return -1;
    std::printf("\nCould not determine the maximum number of slots from specified enclosure.\n");
    return 2;
  }
  std::map<uint64_t, int> reported;
  for (uint64_t i = 0; i < count; ++i) reported[i] = kSlotNotReported;
  if (e->getEnclosureID() == kSlotIdUnset) return -1;
  const bool mappable = !isVirtualSgpio(e);

  std::vector<SlotLine> records(count);
  for (uint64_t i = 0; i < count; ++i) records[i].slot = slots.empty() ? i : slots[i];
  std::stable_sort(records.begin(), records.end(),
                   [](const SlotLine& a, const SlotLine& b) { return a.slot < b.slot; });
  for (RaidObject* o : objectsOf(adapter, "HardDrive")) {
    auto* d = static_cast<HardDrive*>(o);
    const bool sameConnector = d->getConnectorID() == e->getConnectorID() ||
                               std::strcmp(d->getConnectorName(), e->getConnectorName()) == 0;
    if (!sameConnector || d->getEnclosureID() != e->getEnclosureID()) continue;
    for (SlotLine& r : records) {
      if (r.slot != d->getSlotID()) continue;
      r.channel = d->getAddr().getChannelID();
      r.device = d->getAddr().getDeviceID();
      r.connector = d->getConnectorID();
      r.state = static_cast<int>(d->getState());
      r.serial = slotShownText(d->getSerialNumber());
      r.connectorName = slotShownText(d->getConnectorName());
      break;
    }
  }

  const bool smp = adapter->getFeature(featSMPPassthrough) != 0;
  if (smp) {
    std::string name = e->getConnectorName();
    std::vector<char> connectorName(name.begin(), name.end());
    connectorName.push_back('\0');
    for (const _Expander_Info* x : e->getExpanderListInfo()) {
      if (x->deviceNumber != e->getAddr().getDeviceID()) continue;
      SmpCommand general;
      general.initSMPCommand(kSlotReportGeneral, 4);
      adapter->smpPassThrough(kSlotReportGeneral, x->expanderIndex, general, e->getEnclosureID(),
                              e->getConnectorID(), connectorName.data());
      const Buffer& answer = general.getResponseData();
      if (answer.getLength() <= 9) continue;
      const int phys = answer.getData()[9];
      for (int phy = 0; phy < phys; ++phy) {
        SmpCommand discover;
        discover.initSMPCommand(kSlotDiscover, 12);
        discover.setphyID(static_cast<uint8_t>(phy));
        adapter->smpPassThrough(kSlotDiscover, x->expanderIndex, discover, e->getEnclosureID(),
                                e->getConnectorID(), connectorName.data());
        const Buffer& d = discover.getResponseData();
        if (d.getLength() <= 108 || d.getData()[2] != 0 || d.getData()[45] != kSlotWiredConnectorType) {
          continue;
        }
        if (d.getData()[108] != 0xFF) wiredSlot_ = d.getData()[108];
        auto it = reported.find(static_cast<uint64_t>(wiredSlot_));
        if (it != reported.end()) {
          // The attached-device type of the PHY; any value but "not
          // reported" marks the slot as wired.
          const int attached = (d.getData()[12] >> 4) & 0x07;
          it->second = attached == kSlotNotReported ? 0 : attached;
        }
      }
    }
  }

  printSlotHeading(adapter, e);
  for (const SlotLine& r : records) {
    const std::string number = "Slot " + std::to_string(r.slot);
    const std::string label = fieldLabel(1, fieldLabel(1, number.c_str(), 13).c_str(), 35);
    if (r.state == kSlotEmptyState) {
      if (!smp) {
        std::printf("%s: EMPTY\n", label.c_str());
      } else if (auto it = reported.find(r.slot); it != reported.end()) {
        std::printf("%s: %s\n", label.c_str(), it->second == kSlotNotReported ? "NA" : "EMPTY");
      }
      continue;
    }
    std::string state = getPhysicalState(r.state);
    if (vantle && r.state == kSlotVantleStatusState) {
      Addr at(static_cast<uint64_t>(adapterNumber_));
      at.setChannelID(r.channel);
      at.setDeviceID(r.device);
      auto* drive = dynamic_cast<HardDrive*>(adapter->getRoot()->getObject(at));
      if (drive == nullptr) continue;
      state = drive->getVantleArrayHDStatus();
    }
    if (vantle) {
      std::printf("%s: %d,%d (%s:%s), %s:%s, %s:%s, %s:%s\n", label.c_str(),
                  static_cast<int>(r.channel), static_cast<int>(r.device), "Channel", "Device",
                  "S/N", r.serial.c_str(), "State", state.c_str(), "Connector",
                  r.connectorName.c_str());
    } else {
      std::printf("%s: %d,%d (%s:%s), %s:%s, %s:%s\n", label.c_str(), static_cast<int>(r.channel),
                  static_cast<int>(r.device), "Channel", "Device", "S/N", r.serial.c_str(), "State",
                  state.c_str());
    }
  }
  std::printf("\n");
  return mappable ? 1 : 0;
}

int SlotConfig::execute(KestlibPlugin* lib) {
  Adapter* adapter = findController(lib, adapterNumber_);
  if (adapter == nullptr) return 6;
  if (adapter->getFeature(featSoftwareRAIDSupport) == 1) {
    std::printf("The requested feature is not supported on this controller.\n");
    return 2;
  }
  std::vector<RaidObject*> enclosures = objectsOf(adapter, "SES2EnclosureDevice");
  if (enclosures.empty()) {
    std::printf("\nThere are no mappable enclosures attached to controller# %d\n",
                adapterNumber_ + 1);
    return 2;
  }
  const bool vantle = isVantleArray(adapter);
  SES2EnclosureDevice* found = nullptr;
  if (!all_) {
    for (RaidObject* o : enclosures) {
      auto* e = static_cast<SES2EnclosureDevice*>(o);
      if (matches(adapter, e)) {
        found = e;
        break;
      }
    }
    if (vantle && connectorNumber_ != kInvalidNumber &&
        connectorNumber_ > adapter->getNumberOfConnectors()) {
      std::printf("Invalid connector ID (%d) specified in the command.\n\n", connectorNumber_);
      return 2;
    }
    if (enclosure_ > static_cast<int>(enclosures.size()) || (found == nullptr && !vantle)) {
      std::printf("\nThere is no enclosure with id %d.\n", enclosure_);
      return 2;
    }
    if (found == nullptr) {
      std::printf(
          "The connector ID specified does not have an enclosure device connected to it.\n\n");
      return 2;
    }
    if (!map_) return oneSlot(adapter, found);
  }
  wiredSlot_ = 0;
  bool mappable = false;
  for (RaidObject* o : enclosures) {
    auto* e = static_cast<SES2EnclosureDevice*>(o);
    if (!all_) {
      if (!matches(adapter, e)) continue;
      if (vantle && isVirtualSgpio(e)) {
        std::printf("%s", kSlotNoVirtualSgpio);
        return 2;
      }
    }
    const int r = mapOf(adapter, e);
    if (r == 2) return 2;
    mappable = mappable || r == 1;
  }
  if (!mappable) {
    std::printf("\nThere are no mappable enclosures attached to controller# %d\n",
                adapterNumber_ + 1);
    return 2;
  }
  return 0;
}

}  // namespace velkor::cli
