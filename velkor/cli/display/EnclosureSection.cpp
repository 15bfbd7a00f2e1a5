#include "velkor/cli/display/EnclosureSection.h"

#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "velkor/cli/base/Globals.h"
#include "velkor/cli/display/DeviceLines.h"
#include "velkor/cli/display/DeviceLocation.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/cli/display/EnumTexts.h"
#include "velkor/cli/display/Primitives.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Channel.h"
#include "velkor/model/Enclosure.h"
#include "velkor/model/SES2EnclosureDevice.h"

namespace velkor::cli {

namespace {
namespace enclosure_block {

constexpr uint64_t kUnset = 0x7FFFFFFF;

// The one enclosure vendor whose enclosures number their power supplies and
// sensors from 0, name their fans, and show a serial number or base WWN
// beside the enclosure ID. Vendor and model texts match exactly.
constexpr const char* kNamingVendor = "NORDA";

enum class IdForm { kSerial, kBaseWwn };

struct NamedModelGroup {
  std::vector<const char*> models;
  IdForm idForm;
  const char* fans[5];
};

const std::vector<NamedModelGroup>& namedModelGroups() {
  static const std::vector<NamedModelGroup> groups = {
      {{"Storage EX200", "StoreArray EX200"},
       IdForm::kSerial,
       {"Power Supply Fan 0 left", "Power Supply Fan 1 right", "Fan 0 left", "Fan 1 right", ""}},
      {{"Storage EX400", "StoreArray EX400"},
       IdForm::kSerial,
       {"Power Supply Fan 0 left", "Power Supply Fan 0 right", "Power Supply Fan 1 left",
        "Power Supply Fan 1 right", ""}},
      {{"Storage EX500", "SA500", "SA EX500"},
       IdForm::kBaseWwn,
       {"Fan00 FT0", "Fan01 FT1", "Fan02 FT2", "Fan03 FT3", "Fan04 FT4"}},
  };
  return groups;
}

bool fromNamingVendor(const PhysicalDevice* device) {
  return std::strcmp(device->getVendor(), kNamingVendor) == 0;
}

// The model group of an enclosure of the naming vendor, or null.
const NamedModelGroup* namedGroupOf(const PhysicalDevice* device) {
  if (!fromNamingVendor(device)) return nullptr;
  for (const NamedModelGroup& group : namedModelGroups()) {
    for (const char* model : group.models) {
      if (std::strcmp(device->getModel(), model) == 0) return &group;
    }
  }
  return nullptr;
}

bool isVantleArray(const Adapter* adapter) {
  return adapter != nullptr && adapter->getFeature(featVantleArrayController) == 1;
}

void line3(const char* label, const std::string& value) { printProperty(label, value, 3); }
void line4(const char* label, const std::string& value) { printProperty(label, value, 4); }

void printPaths(const char* name, const std::string& paths) {
  std::string rest = paths;
  int count = 0;
  for (size_t end = rest.find(';'); end != std::string::npos; end = rest.find(';')) {
    const std::string entry = rest.substr(0, end);
    rest.erase(0, end + 1);
    CONFIGOUT->printf("         %s %d\n", name, ++count);
    size_t start = 0;
    bool first = true;
    while (true) {
      const size_t comma = entry.find(',', start);
      const std::string item = entry.substr(start, comma - start);
      line4(first ? "Path" : "Status", item);
      first = false;
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
}

void printIdentity(const SES2EnclosureDevice* ses) {
  const NamedModelGroup* group = namedGroupOf(ses);
  const int id = static_cast<int>(ses->getEnclosureID());
  if (group != nullptr && group->idForm == IdForm::kBaseWwn) {
    line3("Enclosure ID", deviceText("%d (BaseWWN - %s)", id, ses->getWWN()));
  } else if (group != nullptr) {
    line3("Enclosure ID", deviceText("%d (SysSN - %s)", id, ses->getSerialNumber()));
  } else if (ses->getEnclosureID() != kUnset) {
    line3("Enclosure ID", deviceText("%d", id));
  }
  const bool ownVantle = isVantleArray(ses->getAdapter());
  if (strcasecmp(ses->getModel(), "Virtual SGPIO") == 0) {
    if (ownVantle) line3("Enclosure Logical Identifier", ses->getEnclosureLogicalID());
    return;
  }
  line3("Enclosure Logical Identifier", ses->getEnclosureLogicalID());
  for (const _Expander_Info* expander : ses->getExpanderListInfo()) {
    if (expander == nullptr) continue;
    line3("Expander ID", deviceText("%d", static_cast<int>(expander->expanderIndex)));
    line3("Expander SAS Address", expander->WWID);
  }
  if (ownVantle && ses->sepDeviceNumber != kUnset) {
    line3("SEP device ID", deviceText("%d", static_cast<int>(ses->sepDeviceNumber)));
  }
  const std::vector<uint32_t> phys = ses->getDeviceControllerPhyIdVector();
  if (!phys.empty()) line3("Attached PHY Identifier", joinNumbers(phys));
}

void printSesStatus(SES2EnclosureDevice* ses) {
  const bool vendor = fromNamingVendor(ses);
  const int fans = static_cast<int>(static_cast<uint16_t>(ses->getFanCount()));
  if (ORYX_DEBUG != 0) line4("Fan Count", deviceText("%d", fans));
  if (namedGroupOf(ses) != nullptr) {
    printVendorEnclFanStatus(ses, fans);
  } else {
    for (int i = 1; i <= fans; ++i) {
      const auto index = static_cast<unsigned short>(i - 1);
      line4(deviceText("Fan %d status", i).c_str(),
            deviceText("%u rpm (%s)", static_cast<unsigned>(ses->getFanSpeed(index)),
                       getSES2State(static_cast<long>(ses->getFanStatus(index)))));
    }
  }
  const int supplies = static_cast<int>(static_cast<uint16_t>(ses->getPowerSupplyCount()));
  if (ORYX_DEBUG != 0) line4("Power Supply Count", deviceText("%d", supplies));
  for (int i = 1; i <= supplies; ++i) {
    line4(deviceText("Power supply %d status", vendor ? i - 1 : i).c_str(),
          getSES2State(
              static_cast<long>(ses->getPowerSupplyStatus(static_cast<unsigned short>(i - 1)))));
  }
  const int sensors = static_cast<int>(static_cast<uint16_t>(ses->getTempSensorCount()));
  for (int i = 0; i < sensors; ++i) {
    const auto index = static_cast<unsigned short>(i);
    const char* state = getSES2TempSensorState(static_cast<long>(ses->getTempSensorStatus(index)));
    const uint64_t celsius = ses->getCelciusTemperature(index);
    const std::string value = celsius == kUnset
                                  ? std::string(state)
                                  : deviceText("%d C/ %d F (%s)", static_cast<int>(celsius),
                                               static_cast<int>(celsius) * 9 / 5 + 32, state);
    line4(deviceText("Temperature Sensor Status %d", vendor ? i : i + 1).c_str(), value);
  }
  const uint64_t speaker = ses->getSpeakerStatus();
  line4("Speaker status", speaker >= 1 && speaker <= 3   ? "Off"
                          : speaker == 4 || speaker == 5 ? "On"
                                                         : "Not Available");
}

void printSafteStatus(Enclosure* safte) {
  const int fans = safte->getFanCount();
  if (ORYX_DEBUG != 0) line4("Fan Count", deviceText("%d", fans));
  if (namedGroupOf(safte) != nullptr) {
    printVendorEnclFanStatus(safte, fans);
  } else {
    for (int i = 1; i <= fans; ++i) {
      line4(deviceText("Fan %d status", i).c_str(),
            getSAFTEFanState(safte->getFanStatus(static_cast<unsigned short>(i - 1))));
    }
  }
  const bool vendor = fromNamingVendor(safte);
  const int supplies = safte->getPowerSupplyCount();
  if (ORYX_DEBUG != 0) line4("Power Supply Count", deviceText("%d", supplies));
  for (int i = 1; i <= supplies; ++i) {
    line4(
        deviceText("Power supply %d status", vendor ? i - 1 : i).c_str(),
        getSAFTEPowerSupplyState(safte->getPowerSupplyStatus(static_cast<unsigned short>(i - 1))));
  }
  line4("Temperature status", safte->isTempOutOfRange() ? "Abnormal" : "Normal");
}

}  // namespace enclosure_block
}  // namespace

namespace {
namespace enclosure_block {

void printBlock(Adapter* adapter, PhysicalDevice* enclosure, int number) {
  if (number < 0) number = static_cast<int>(enclosure->getAddr().getDeviceID() & 0xFFFF);
  CONFIGOUT->printf("      Device #%d\n", number);
  CONFIGOUT->printf("         Device is an %s\n", getDeviceType(enclosure->getDeviceType()));
  auto* ses = enclosure->isInstanceOf("SES2EnclosureDevice")
                  ? dynamic_cast<SES2EnclosureDevice*>(enclosure)
                  : nullptr;
  auto* safte =
      enclosure->isInstanceOf("Enclosure") ? dynamic_cast<Enclosure*>(enclosure) : nullptr;
  const Channel* channel = enclosure->getChannel();
  const int channelType = channel != nullptr ? static_cast<int>(channel->getChannelType()) : -1;
  if (channelType == 4 || (isVantleArray(enclosure->getAdapter()) && channelType == 0)) {
    line3("Reported Channel,Device(T:L)", reportedChannelDevice(enclosure));
    if (ses != nullptr && !ses->isInstanceOf("VelkOtherDevice")) {
      std::string place;
      if (enclosureLocation(ses, false, place) == EnclosurePlace::kText) {
        line3("Reported Location", place);
      }
    }
  }
  if (ses != nullptr && isVantleArray(adapter) &&
      adapter->getFeature(featDualDomainSupported) == 1 && ses->hasDualDomainPath) {
    printPaths("Active path", ses->activePath);
    printPaths("Redundant path", ses->redundantPath);
  }
  if (ses != nullptr) printIdentity(ses);
  line3("Type", ses != nullptr ? "SES2" : "SAF-TE");
  line3("Vendor", enclosure->getVendor());
  line3("Model", enclosure->getModel());
  line3("Firmware", enclosure->getFirmwareLevel());
  if (ses == nullptr && safte == nullptr) return;
  CONFIGOUT->printf("         Status of %s\n", getDeviceType(enclosure->getDeviceType()));
  if (ses != nullptr) {
    printSesStatus(ses);
  } else {
    printSafteStatus(safte);
  }
}

}  // namespace enclosure_block
}  // namespace

void printEnclosure(Adapter* adapter, PhysicalDevice* enclosure, int number) {
  if (adapter == nullptr || enclosure == nullptr) return;
  enclosure_block::printBlock(adapter, enclosure, number);
}

void printVendorEnclFanStatus(PhysicalDevice* enclosure, int fanCount) {
  if (enclosure == nullptr) return;
  const enclosure_block::NamedModelGroup* group = enclosure_block::namedGroupOf(enclosure);
  auto* ses = dynamic_cast<const SES2EnclosureDevice*>(enclosure);
  auto* safte = dynamic_cast<const Enclosure*>(enclosure);
  for (int i = 0; i < fanCount; ++i) {
    const char* name = group != nullptr && i < 5 ? group->fans[i] : "";
    const auto index = static_cast<unsigned short>(i);
    if (ses != nullptr) {
      printProperty(name, getSES2State(static_cast<long>(ses->getFanStatus(index))), 4);
    } else if (safte != nullptr) {
      printProperty(name, getSAFTEFanState(safte->getFanStatus(index)), 4);
    }
  }
}

}  // namespace velkor::cli
