// PHYERRORLOG: PHY error counters of the controller's own PHYs, of its hard
// drives, or of an expander's PHYs through SMP requests.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "velkor/cli/base/Globals.h"
#include "velkor/cli/base/Prompts.h"
#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/base/ValueParsing.h"
#include "velkor/cli/commands/InfoSupport.h"
#include "velkor/cli/commands/PhyCommands.h"
#include "velkor/cli/display/PhyErrorLog.h"
#include "velkor/cli/display/SmpPrinter.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/ExpanderInfo.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/SASConnector.h"
#include "velkor/model/SASPhy.h"
#include "velkor/model/SES2EnclosureDevice.h"
#include "velkor/raidlib/KestlibPlugin.h"
#include "velkor/support/SmpCommand.h"

namespace velkor::cli {

namespace {

constexpr unsigned long kPhyUnset = 0x7FFFFFFF;
constexpr uint8_t kReportGeneral = 0x00;
constexpr uint8_t kReportPhyErrorLog = 0x11;
constexpr int32_t kScsiStatusAnswered = -9;
constexpr const char* kNoSmp =
    "Command is not supported as SMP feature is not available on this controller.\n";
constexpr const char* kInvalidExpander = "\nInvalid Expander ID in the Command\n";

bool readNumber(char** words, int count, int& at, unsigned long& value) {
  if (at >= count || !isDecimalWord(words[at])) return false;
  value = static_cast<unsigned long>(ascii2int(words[at++]));
  return true;
}

bool isSata(int kind) { return kind == 1 || kind == 6; }
bool isSas(int kind) { return kind == 4 || kind == 7; }

bool powerManaged(const HardDrive* drive) {
  const int state = static_cast<int>(drive->getPMState());
  return state == 2 || state == 3;
}

bool holdsExpander(const SES2EnclosureDevice* enclosure, unsigned long id) {
  for (const _Expander_Info* e : enclosure->getExpanderListInfo()) {
    if (e != nullptr && e->expanderIndex == id) return true;
  }
  return false;
}

const SASConnector* connectorNumbered(const Adapter* adapter, unsigned long number) {
  for (size_t i = 0; i < adapter->getNumSASConnector(); ++i) {
    auto* c = static_cast<const SASConnector*>(adapter->getSASConnector(i));
    if (c != nullptr && static_cast<unsigned long>(c->connectorID) == number) return c;
  }
  return nullptr;
}

}  // namespace

int PhyErrorLog::loadArguments(char** words, int count, KestlibPlugin* lib) {
  deviceForm_ = allDevices_ = expanderForm_ = enclosureGiven_ = allPhys_ = false;
  channel_ = device_ = connector_ = kPhyUnset;
  expander_ = phy_ = 0;
  if (count < 3 || count > 11) return 3;
  int index = 0;
  int r = readControllerWord(words, count, index);
  if (r != 0) return r;
  Adapter* adapter = findController(lib, index);
  if (adapter == nullptr) return 6;
  adapterNumber_ = index;
  if (count == 3) return 0;
  int at = 4;
  if (wordIs(words[3], "DEVICE")) {
    deviceForm_ = true;
    if (at < count && wordIs(words[at], "All")) {
      allDevices_ = true;
      return count == 5 ? 0 : 3;
    }
    if (!readNumber(words, count, at, channel_) || !readNumber(words, count, at, device_)) return 3;
    return at == count ? 0 : 3;
  }
  const bool vantle = isVantleArray(adapter);
  if (wordIs(words[3], "ENCLOSURE")) {
    enclosureGiven_ = true;
    if (vantle && !readNumber(words, count, at, connector_)) return 3;
    if (!readNumber(words, count, at, channel_) || !readNumber(words, count, at, device_)) return 3;
    if (at >= count || !wordIs(words[at], "Expander")) return 3;
    ++at;
  } else if (wordIs(words[3], "Expander")) {
    if (vantle) return 3;
  } else {
    return 3;
  }
  expanderForm_ = true;
  if (!readNumber(words, count, at, expander_)) return 3;
  ++at;  // the word before the PHY is not examined
  if (at >= count) return 3;
  if (wordIs(words[at], "All")) {
    allPhys_ = true;
    ++at;
  } else if (!readNumber(words, count, at, phy_)) {
    return 3;
  }
  return at == count ? 0 : 3;
}

int PhyErrorLog::controllerPhys(Adapter* adapter) {
  returnCodes = adapter->updateControllerSASPhyErrorLogInfo();
  if (returnCodes.GetReturnCode() != 0) return kResultLibraryFailure;
  if (isVantleArray(adapter)) {
    const uint64_t count = adapter->getPhyCount();
    if (count != 0) {
      std::printf("\n");
      displayControllerPHYLogBanner(adapter);
      for (uint64_t i = 0; i < count; ++i) {
        displayControllerLinkErrorInfo(adapter, static_cast<unsigned>(i));
      }
    }
    return 0;
  }
  std::vector<RaidObject*> phys = adapter->getControllerSASPhyInfo();
  if (phys.empty()) {
    std::printf("No PHY logs reported by controller %d\n", adapterNumber_ + 1);
    return 1;
  }
  std::printf("\n");
  displayControllerPHYLogBanner(adapter);
  for (RaidObject* phy : phys) displayControllerPHYInfo(static_cast<SASPhy*>(phy));
  return 0;
}

int PhyErrorLog::drives(KestlibPlugin* lib, Adapter* adapter) {
  returnCodes = Ret(0);
  if (allDevices_) {
    std::vector<RaidObject*> all = objectsOf(adapter, "HardDrive");
    if (all.empty()) {
      std::printf("No physical devices connected to controller %d\n", adapterNumber_ + 1);
      return 2;
    }
    std::printf("\n");
    for (RaidObject* o : all) {
      auto* drive = static_cast<HardDrive*>(o);
      const int channel = static_cast<int>(drive->getAddr().getChannelID());
      const int device = static_cast<int>(drive->getAddr().getDeviceID());
      if (static_cast<int>(drive->getState()) == 2) {
        std::printf(
            "Cannot issue drive PHY error log command to a failed drive, channel: %d device: "
            "%d\n",
            channel, device);
        continue;
      }
      if (powerManaged(drive) && prompt) {
        std::printf(
            "Power management is active on the drive, channel: %d device: %d.\nThis will cause "
            "the drive to spin up.\n",
            channel, device);
        if (userwarning("") != 1) continue;
      }
      const int kind = static_cast<int>(drive->getInterfaceType());
      Ret r;
      if (isSata(kind)) {
        r = getSATAPhyErrorLog(drive, true);
      } else if (isSas(kind)) {
        r = getSASPhyErrorLog(drive, true);
      } else {
        std::printf("Interface type not supported channel: %d device: %d.\n", channel, device);
        continue;
      }
      returnCodes = r;
      if (r.GetReturnCode() != 0) {
        std::printf("Drive PHY error command failed for drive, channel: %d device: %d\n", channel,
                    device);
      }
    }
    return 0;
  }
  Addr at(static_cast<uint64_t>(adapterNumber_));
  at.setChannelID(channel_);
  at.setDeviceID(device_);
  RaidObject* o = findObject(lib, at);
  if (o == nullptr) {
    std::printf("The device specified does not exist.\n");
    return 2;
  }
  if (!o->isInstanceOf("HardDrive")) {
    std::printf("Device is not a hard drive. Aborting.\n");
    return 2;
  }
  auto* drive = static_cast<HardDrive*>(o);
  const int channel = static_cast<int>(channel_);
  const int device = static_cast<int>(device_);
  if (static_cast<int>(drive->getState()) == 2) {
    std::printf(
        "Cannot issue drive PHY error log command to a failed drive, channel: %d device: %d\n",
        channel, device);
    return 2;
  }
  if (powerManaged(drive) && prompt) {
    std::printf(
        "\nPower management is active on the drive, channel: %d device: %d.\nThis will cause the "
        "drive to spin up.\n",
        channel, device);
    if (userwarning("") != 1) return 2;
  }
  const int kind = static_cast<int>(drive->getInterfaceType());
  Ret r;
  if (isSata(kind)) {
    r = getSATAPhyErrorLog(drive, false);
  } else if (isSas(kind)) {
    r = getSASPhyErrorLog(drive, false);
  } else {
    std::printf("Interface type not supported.\n");
    return 2;
  }
  returnCodes = r;
  if (r.GetReturnCode() == kScsiStatusAnswered) return 1;
  if (r.GetReturnCode() != 0) {
    std::printf("Drive PHY error command failed for drive, channel: %d device: %d\n", channel,
                device);
  }
  return kResultLibraryFailure;
}

int PhyErrorLog::findByConnector(Adapter* adapter, SES2EnclosureDevice*& enclosure) {
  bool onConnector = false;
  for (size_t i = 0; i < adapter->getNumSES2EnclosureDevices(); ++i) {
    auto* e = static_cast<SES2EnclosureDevice*>(adapter->getSES2EnclosureDevice(i));
    if (e == nullptr || static_cast<unsigned long>(e->getConnectorID()) != connector_) continue;
    onConnector = true;
    const SASConnector* c = connectorNumbered(adapter, connector_);
    if (c == nullptr || c->getEnclosures().empty()) {
      std::printf("The expander specified does not exist.\n");
      return 2;
    }
    if (e->getAddr().getChannelID() == channel_ && e->getAddr().getDeviceID() == device_) {
      enclosure = e;
      return 0;
    }
  }
  if (connector_ > static_cast<unsigned long>(adapter->getNumberOfConnectors())) {
    std::printf("Invalid connector ID (%d) specified in the command.\n\n",
                static_cast<int>(connector_));
  } else if (!onConnector) {
    std::printf(
        "The connector ID specified does not have an enclosure device connected to it.\n\n");
  } else {
    std::printf("The expander specified does not exist.\n");
  }
  return 2;
}

int PhyErrorLog::findEnclosure(KestlibPlugin* lib, Adapter* adapter,
                               SES2EnclosureDevice*& enclosure) {
  const bool vantle = isVantleArray(adapter);
  auto countExpanders = [&]() {
    returnCodes = adapter->getExpanderCount();
    return returnCodes.GetReturnCode() == 0;
  };
  if (enclosureGiven_) {
    Addr at(static_cast<uint64_t>(adapterNumber_));
    at.setChannelID(channel_);
    at.setDeviceID(device_);
    RaidObject* o = findObject(lib, at);
    if (o == nullptr) {
      std::printf("The device specified does not exist.\n");
      return 2;
    }
    if (!o->isInstanceOf("SES2EnclosureDevice")) {
      std::printf("The device specified is not an enclosure device.\n\n");
      return 2;
    }
    if (vantle) return findByConnector(adapter, enclosure);
    if (!countExpanders()) return kResultLibraryFailure;
    if (expander_ >= static_cast<unsigned long>(adapter->getNumberOfExpanders())) {
      std::printf("%s", kInvalidExpander);
      return 2;
    }
    enclosure = static_cast<SES2EnclosureDevice*>(o);
    return 0;
  }
  if (!countExpanders()) return kResultLibraryFailure;
  for (size_t i = 0; i < adapter->getNumSES2EnclosureDevices(); ++i) {
    auto* e = static_cast<SES2EnclosureDevice*>(adapter->getSES2EnclosureDevice(i));
    if (e != nullptr && holdsExpander(e, expander_)) enclosure = e;
  }
  if (enclosure == nullptr) {
    std::printf("%s", kInvalidExpander);
    return 2;
  }
  return 0;
}

int PhyErrorLog::expander(KestlibPlugin* lib, Adapter* adapter) {
  returnCodes = Ret(0);
  if (adapter->getFeature(featSMPPassthrough) == 0) {
    // Refused as SMP and EXPANDERLIST refuse it, never as a success.
    std::printf("%s", kNoSmp);
    return 2;
  }
  SES2EnclosureDevice* enclosure = nullptr;
  int r = findEnclosure(lib, adapter, enclosure);
  if (r != 0) return r;
  if (isVantleArray(adapter) && wordIs(enclosure->getModel(), "Virtual SGPIO")) {
    std::printf("\nPhy error log commands are not supported on a Virtual SGPIO device.\n");
    return 2;
  }
  if (enclosure->getExpanderListInfo().empty()) {
    std::printf("\nNo expanders connected to the controller.\n");
    return 2;
  }
  if (!holdsExpander(enclosure, expander_)) {
    std::printf("%s", kInvalidExpander);
    return 2;
  }
  std::string name = enclosure->getConnectorName();
  std::vector<char> connectorName(name.begin(), name.end());
  connectorName.push_back('\0');
  const unsigned enclosureId = enclosure->getEnclosureID();
  auto send = [&](uint8_t function, int phy) {
    SmpCommand request;
    request.initSMPCommand(function, function == kReportGeneral ? 4 : 12);
    if (phy >= 0) request.setphyID(static_cast<uint8_t>(phy));
    Ret result = adapter->smpPassThrough(function, static_cast<unsigned>(expander_), request,
                                         enclosureId, static_cast<unsigned>(connector_),
                                         connectorName.data());
    return std::make_pair(result, Buffer(request.getResponseData()));
  };
  auto phyCount = [](const Buffer& response) {
    return response.getLength() > 9 ? static_cast<int>(response.getData()[9]) : 0;
  };

  if (allPhys_) {
    auto [general, response] = send(kReportGeneral, -1);
    returnCodes = general;
    if (general.GetReturnCode() != 0) return kResultLibraryFailure;
    if (!validateSMPResponse(response)) return 1;
    const int phys = phyCount(response);
    const std::string dashes(97, '-');
    for (int phy = 0; phy < phys; ++phy) {
      auto [log, data] = send(kReportPhyErrorLog, phy);
      returnCodes = log;
      if (log.GetReturnCode() == 0 && validateSMPResponse(data)) {
        printSMPResponse(kReportPhyErrorLog, data, true, false);
      }
      std::printf("\n%s\n", dashes.c_str());
    }
    return 0;
  }
  auto [general, response] = send(kReportGeneral, -1);
  (void)general;
  if (response.getLength() > 0 && phy_ >= static_cast<unsigned long>(phyCount(response))) {
    std::printf("\nThe PHY Identifier does not exist\n");
    return 1;
  }
  auto [log, data] = send(kReportPhyErrorLog, static_cast<int>(phy_));
  returnCodes = log;
  if (log.GetReturnCode() != 0) return kResultLibraryFailure;
  if (!validateSMPResponse(data)) return 1;
  printSMPResponse(kReportPhyErrorLog, data, true, false);
  return 0;
}

int PhyErrorLog::execute(KestlibPlugin* lib) {
  returnCodes = Ret(0);
  Adapter* adapter = findController(lib, adapterNumber_);
  if (adapter == nullptr) return 6;
  if (deviceForm_) return drives(lib, adapter);
  if (expanderForm_) return expander(lib, adapter);
  return controllerPhys(adapter);
}

}  // namespace velkor::cli
