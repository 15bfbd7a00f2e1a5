#include "velkor/cli/display/DeviceLocation.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "velkor/cli/base/Globals.h"
#include "velkor/cli/display/Primitives.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Channel.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/SASConnector.h"
#include "velkor/model/SES2EnclosureDevice.h"

namespace velkor::cli {

namespace {

constexpr int64_t kUnsetNumber = 0x7FFFFFFF;
constexpr size_t kLocationBufferSize = 512;

bool isSet(int64_t value) { return value != kUnsetNumber; }

bool sameText(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

bool vantleArray(const Adapter* adapter) {
  return adapter->getFeature(featVantleArrayController) == 1;
}

int64_t channelNumber(const PhysicalDevice* device) {
  const Channel* channel = device->getChannel();
  return static_cast<int64_t>(channel != nullptr ? channel->getAddr().getChannelID()
                                                 : device->getAddr().getChannelID());
}

int64_t targetOf(const PhysicalDevice* device) {
  int lun = 0;
  return devID2TL(static_cast<unsigned long>(device->getAddr().getDeviceID()), &lun);
}

std::vector<int32_t> connectorsOf(const PhysicalDevice* device) {
  auto* drive = dynamic_cast<const HardDrive*>(device);
  return drive != nullptr ? drive->getConnectorIDVec() : std::vector<int32_t>{};
}

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
  char text[kLocationBufferSize];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  return text;
}

std::string connectorText(const Adapter* adapter, const DeviceLocation& where, bool comma) {
  if (vantleArray(adapter)) return format("%s %d", "Connector", static_cast<int>(where.first));
  return format(comma ? "%s %d, %s %d" : "%s %d %s %d", "Connector", static_cast<int>(where.first),
                "Device", static_cast<int>(where.second));
}

std::string portMultiplierText(const DeviceLocation& where) {
  return format("%s %d, %s %d", "Port Multiplier", static_cast<int>(where.first), "Port",
                static_cast<int>(where.second));
}

}  // namespace

EnclosurePlace enclosureLocation(const SES2EnclosureDevice* enclosure, bool ignoreCase,
                                 std::string& text) {
  const Adapter* adapter = enclosure->getAdapter();
  const Channel* channel = enclosure->getChannel();
  if (adapter == nullptr || channel == nullptr) return EnclosurePlace::kNone;
  const int type = static_cast<int>(channel->getChannelType());
  if (!(type == 4 || (type == 0 && vantleArray(adapter)))) return EnclosurePlace::kNone;
  if (enclosure->isInstanceOf("VelkOtherDevice")) return EnclosurePlace::kNoText;
  if (sameText(enclosure->getModel(), "Virtual SGPIO")) return EnclosurePlace::kNone;
  int64_t connectorNumber = kUnsetNumber;
  int64_t enclosureNumber = kUnsetNumber;
  bool matched = false;
  for (size_t i = 0; i < adapter->getNumSASConnector(); ++i) {
    auto* connector = dynamic_cast<SASConnector*>(adapter->getSASConnector(i));
    if (connector != nullptr && static_cast<int64_t>(connector->connectorID) ==
                                    static_cast<int64_t>(enclosure->getConnectorID())) {
      matched = true;
      connectorNumber = connector->connectorID;
      enclosureNumber = enclosure->getEnclosureID();
    }
  }
  const char* name = enclosure->getConnectorName();
  const bool notApplicable =
      ignoreCase ? sameText(name, "Not Applicable") : std::strcmp(name, "Not Applicable") == 0;
  if (!matched && std::strcmp(name, "Not Applicable") == 0) return EnclosurePlace::kNoText;
  if (!matched) {
    const int64_t own = enclosure->getEnclosureID();
    text = isSet(own)
               ? format("%s %s, %s %d", "Connector", name, "Enclosure", static_cast<int>(own))
               : format("%s %s", "Connector", name);
  } else if (isSet(connectorNumber) && isSet(enclosureNumber)) {
    text = notApplicable ? format("%s %d, %s %d", "Connector", static_cast<int>(connectorNumber),
                                  "Enclosure", static_cast<int>(enclosureNumber))
                         : format("%s %d:%s, %s %d", "Connector", static_cast<int>(connectorNumber),
                                  name, "Enclosure", static_cast<int>(enclosureNumber));
  } else {
    text = "Not Applicable";
  }
  return EnclosurePlace::kText;
}

int devID2TL(unsigned long deviceID, int* lun) {
  if (lun != nullptr) *lun = static_cast<int>((deviceID >> 16) & 0xFFFF);
  return static_cast<int>(deviceID & 0xFFFF);
}

void getReportedLocation(const Adapter* adapter, int connectorNumber, char* buffer) {
  std::snprintf(buffer, 64, "%s", "Not Available");
  if (adapter == nullptr) return;
  for (size_t i = 0; i < adapter->getNumSASConnector(); ++i) {
    auto* connector = dynamic_cast<SASConnector*>(adapter->getSASConnector(i));
    if (connector != nullptr && connector->connectorID == connectorNumber) {
      std::snprintf(buffer, 64, "%.63s", connector->connectorName);
      return;
    }
  }
}

DeviceLocation resolveDeviceLocation(const PhysicalDevice* device, LocationForm form) {
  const bool summary = form == LocationForm::kSummary;
  DeviceLocation where;
  const Adapter* adapter = device->getAdapter();
  const bool va = adapter != nullptr && vantleArray(adapter);
  auto* drive = dynamic_cast<const HardDrive*>(device);
  if (drive != nullptr) {
    int64_t enclosure = static_cast<int64_t>(drive->getEnclosureID());
    int64_t slot = static_cast<int64_t>(drive->getSlotID());
    if (isSet(slot) && (isSet(enclosure) || (va && form == LocationForm::kFull))) {
      return {kLocationEnclosureSlot, enclosure, slot};
    }
  }
  if (isSet(device->getSataPortMultiplierNumber())) {
    return {kLocationPortMultiplier, device->getSataPortMultiplierNumber(),
            device->getSataPortNumber()};
  }
  if (adapter == nullptr) return where;
  const int64_t channel = channelNumber(device);
  const int64_t target = targetOf(device);
  for (size_t i = 0; i < adapter->getNumSASConnector(); ++i) {
    auto* connector = dynamic_cast<SASConnector*>(adapter->getSASConnector(i));
    if (connector == nullptr) continue;
    if (summary) {
      if (connector->channelID == channel && connector->deviceID == target) {
        where = {kLocationConnector, connector->connectorID, connector->laneID};
      }
    } else if (va) {
      if (drive != nullptr && sameText(connector->connectorName, drive->getConnectorName())) {
        where = {kLocationConnector, connector->connectorID, kUnsetNumber};
      }
    } else {
      for (size_t l = 0; l < connector->getNumSASLaneInfo(); ++l) {
        const SASLaneInfo* lane = connector->getSASLaneInfo(static_cast<uint32_t>(l));
        if (lane != nullptr && lane->channelID == channel && lane->deviceID == target) {
          where = {kLocationConnector, connector->connectorID, lane->laneID};
        }
      }
    }
  }
  return where;
}

std::string enclosureSlotText(const HardDrive* drive, int64_t enclosure, int64_t slot) {
  std::string text =
      isSet(enclosure)
          ? format("%s %d, %s %d", "Enclosure", static_cast<int>(enclosure), "Slot",
                   static_cast<int>(slot))
          : format("%s %s, %s %d", "Enclosure", "Direct Attached", "Slot", static_cast<int>(slot));
  const bool named = !sameText(drive->getConnectorName(), "Not Applicable");
  std::vector<int32_t> connectors = drive->getConnectorIDVec();
  if (connectors.empty()) {
    return text + format("%s %s %s %s", "(", "Connector",
                         named ? drive->getConnectorName() : "Unknown", ")");
  }
  text += "(";
  for (size_t i = 0; i < connectors.size(); ++i) {
    if (i > 0) text += ", ";
    text += format("Connector %d", connectors[i]);
    if (named) {
      char name[64];
      getReportedLocation(drive->getAdapter(), connectors[i], name);
      text += std::string(":") + name;
    }
  }
  return text + ")";
}

std::string connectorListText(const PhysicalDevice* device) {
  std::string text;
  for (int32_t n : connectorsOf(device)) {
    if (!text.empty()) text += ", ";
    text += format("Connector %d", n);
  }
  return text;
}

void printLocationLines(const PhysicalDevice* device) {
  const Adapter* adapter = device->getAdapter();
  DeviceLocation where = resolveDeviceLocation(device);
  switch (where.kind) {
    case kLocationEnclosureSlot: {
      auto* drive = dynamic_cast<const HardDrive*>(device);
      printProperty("Reported Location", enclosureSlotText(drive, where.first, where.second), 3);
      if (adapter == nullptr) break;
      std::vector<RaidObject*> enclosures;
      adapter->getChildren(enclosures, "SES2EnclosureDevice", true, false);
      for (RaidObject* object : enclosures) {
        auto* enclosure = dynamic_cast<SES2EnclosureDevice*>(object);
        if (enclosure == nullptr ||
            !isSet(static_cast<int64_t>(enclosure->getArrayDeviceIndexForDrive(device)))) {
          continue;
        }
        int lun = 0;
        unsigned long id = static_cast<unsigned long>(enclosure->getAddr().getDeviceID());
        int target = devID2TL(id, &lun);
        printProperty("Reported ESD(T:L)",
                      format("%d,%d(%d:%d)", static_cast<int>(channelNumber(enclosure)),
                             static_cast<int>(id), target, lun),
                      3);
      }
      break;
    }
    case kLocationConnector:
      printProperty("Reported Location", connectorText(adapter, where, true), 3);
      break;
    case kLocationPortMultiplier:
      printProperty("Reported Location", portMultiplierText(where), 3);
      break;
    case kLocationUnresolved: {
      if (ORYX_DEBUG != 0) printProperty("Reported Location", "Unknown", 3);
      std::string list = connectorListText(device);
      if (!list.empty()) printProperty("Reported Location", list, 3);
      break;
    }
  }
}

char* getPhysicalDeviceLocationString(const PhysicalDevice* device, char* buffer) {
  if (device == nullptr || buffer == nullptr || device->getAdapter() == nullptr) return nullptr;
  if (auto* enclosure = dynamic_cast<const SES2EnclosureDevice*>(device)) {
    std::string text;
    switch (enclosureLocation(enclosure, true, text)) {
      case EnclosurePlace::kNone:
        return nullptr;
      case EnclosurePlace::kNoText:
        return buffer;
      case EnclosurePlace::kText:
        std::snprintf(buffer, kLocationBufferSize, "%s", text.c_str());
        return buffer;
    }
  }
  DeviceLocation where = resolveDeviceLocation(device);
  std::string text;
  switch (where.kind) {
    case kLocationEnclosureSlot:
      text = enclosureSlotText(dynamic_cast<const HardDrive*>(device), where.first, where.second);
      break;
    case kLocationConnector:
      text = connectorText(device->getAdapter(), where, false);
      break;
    case kLocationPortMultiplier:
      text = portMultiplierText(where);
      break;
    case kLocationUnresolved:
      if (ORYX_DEBUG != 0) std::printf("%s: %s\n", "Reported Location", "Unknown");
      text = connectorListText(device);
      if (text.empty()) return buffer;
      break;
  }
  std::snprintf(buffer, kLocationBufferSize, "%s", text.c_str());
  return buffer;
}

}  // namespace velkor::cli
