// EXPANDERLIST: the expanders that the controller's SES-2 enclosure devices
// report.
#include <cstdio>
#include <string>

#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/commands/InfoSupport.h"
#include "velkor/cli/commands/PhyCommands.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/ExpanderInfo.h"
#include "velkor/model/SES2EnclosureDevice.h"
#include "velkor/raidlib/KestlibPlugin.h"

namespace velkor::cli {

namespace {

constexpr uint32_t kExpanderUnset = 0x7FFFFFFF;

std::string expanderLabel(const char* text) { return fieldLabel(1, text, 35); }

}  // namespace

int ExpanderList::loadArguments(char** words, int count, KestlibPlugin*) {
  int index = 0;
  int r = readControllerWord(words, count, index);
  if (r != 0) return r;
  adapterNumber_ = index;
  return 0;
}

int ExpanderList::execute(KestlibPlugin* lib) {
  returnCodes = Ret(0);
  Adapter* adapter = findController(lib, adapterNumber_);
  if (adapter == nullptr) return 6;
  if (adapter->getFeature(featSoftwareRAIDSupport) == 1) {
    std::printf("Command not supported for this controller\n");
    return 2;
  }
  if (adapter->getFeature(featSMPPassthrough) == 0) {
    std::printf("Command is not supported as SMP feature is not available on this controller.\n");
    return 2;
  }
  const bool vantle = isVantleArray(adapter);
  if (!vantle) {
    returnCodes = adapter->getExpanderCount();
    if (returnCodes.GetReturnCode() != 0) return kResultLibraryFailure;
  }
  std::printf("\nExpander List for Controller %d:\n\n", adapterNumber_ + 1);
  int number = 0;
  for (size_t i = 0; i < adapter->getNumSES2EnclosureDevices(); ++i) {
    auto* enclosure = static_cast<SES2EnclosureDevice*>(adapter->getSES2EnclosureDevice(i));
    if (enclosure == nullptr) continue;
    for (const _Expander_Info* e : enclosure->getExpanderListInfo()) {
      if (e == nullptr) continue;
      ++number;
      std::printf("Expander# %d\n", number);
      std::printf("%s: %d\n", expanderLabel("Expander ID").c_str(),
                  static_cast<int>(e->expanderIndex));
      std::printf("%s: %d,%d\n", expanderLabel("Reported Channel,Device").c_str(),
                  static_cast<int>(e->channelID), static_cast<int>(e->deviceID));
      std::fflush(stdout);
      if (vantle) {
        const bool unset =
            e->connectorID == kExpanderUnset || enclosure->getEnclosureID() == kExpanderUnset;
        if (unset && std::string(enclosure->getConnectorName()) != "Not Applicable") {
          CONFIGOUT->printf("%s: %s %s\n", expanderLabel("Reported Location").c_str(),
                            "Connector", enclosure->getConnectorName());
        } else if (!unset) {
          CONFIGOUT->printf("%s: %s %d, %s %d\n", expanderLabel("Reported Location").c_str(),
                            "Connector", static_cast<int>(e->connectorID), "Enclosure",
                            static_cast<int>(enclosure->getEnclosureID()));
        }
      }
      std::printf("%s: %s\n", expanderLabel("Vendor ID").c_str(), e->vendor);
      if (!vantle) std::printf("%s: %s\n", expanderLabel("Product ID").c_str(), e->product);
      std::printf("%s: %s\n", expanderLabel("Product Revision Level").c_str(), e->revision);
      std::fflush(stdout);
      CONFIGOUT->printf("%s: %s\n", expanderLabel("Expander SAS Address").c_str(), e->WWID);
      std::printf("\n");
    }
  }
  if (number == 0) {
    std::printf("\nNo expanders connected to the controller.\n");
    return 2;
  }
  return 0;
}

}  // namespace velkor::cli
