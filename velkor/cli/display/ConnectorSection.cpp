#include "velkor/cli/display/ConnectorSection.h"

#include <cstdio>
#include <string>
#include <vector>

#include "velkor/cli/display/DisplayStream.h"
#include "velkor/cli/display/EnumTexts.h"
#include "velkor/cli/display/Primitives.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/SASConnector.h"
#include "velkor/model/SASPhy.h"

namespace velkor::cli {

namespace {

constexpr int kNoProtocol = 3;

std::string laid(unsigned level, const char* text, unsigned width = 47) {
  char field[80];
  getFormattedString(level, text, width, field);
  return field;
}

void property(unsigned level, const char* label, const std::string& value) {
  CONFIGOUT->write(laid(level, label) + ": " + value + "\n");
}

void title(unsigned level, const std::string& text, unsigned width = 47) {
  CONFIGOUT->write(laid(level, text.c_str(), width) + "\n");
}

std::string unsignedNumber(int32_t v) { return std::to_string(static_cast<uint32_t>(v)); }

template <typename T>
std::vector<T*> objectsOf(const RaidObject* root, const char* className) {
  std::vector<RaidObject*> found;
  if (root != nullptr) root->getChildren(found, className, true, true);
  std::vector<T*> out;
  for (RaidObject* o : found) {
    if (o != nullptr && o->isInstanceOf(className)) out.push_back(static_cast<T*>(o));
  }
  return out;
}

void printLane(const SASLaneInfo* lane, unsigned b) {
  char text[96];
  std::snprintf(text, sizeof text, "Lane #%d", lane->laneID);
  title(b + 1, text);
  property(b + 2, "Channel ID", unsignedNumber(lane->channelID));
  property(b + 2, "Device ID", unsignedNumber(lane->deviceID));
  property(b + 2, "SAS Address", lane->SASaddress);
  property(b + 2, "PHY Identifier", unsignedNumber(lane->phyID));
  std::string dashes = std::string(9, ' ') + std::string(37, '-') + "\n";
  CONFIGOUT->write(dashes);
  title(b + 2, "Lane SAS Phy Information");
  CONFIGOUT->write(dashes);
  if (const SASPhy* phy = lane->phy) {
    property(b + 3, "SAS Address", phy->SASaddress);
    if (phy->attachedSASaddress[0] != '0') {
      property(b + 3, "Attached PHY Identifier",
               std::to_string(static_cast<uint32_t>(phy->attachedPhyID)));
      property(b + 3, "Attached SAS Address", phy->attachedSASaddress);
      property(b + 3, "Negotiated Logical Link Rate",
               getNegotiatedPhyLinkRateString(static_cast<long>(phy->negPhyLinkRate)));
    }
  } else {
    std::snprintf(text, sizeof text, "No SAS Phy information available for lane #%d", lane->laneID);
    title(b + 3, text, 65);
  }
  CONFIGOUT->write("\n");
}

}  // namespace

void printConnectors(const Adapter* adapter, int form) {
  unsigned b = form > 0 ? 1u : 0u;
  if (b == 0) {
    printSectionHeader("Connector information");
  } else {
    std::string dashes = "   " + std::string(56, '-') + "\n";
    CONFIGOUT->write(dashes);
    // The title carries its line break inside its field.
    CONFIGOUT->write(laid(1, "Connector information\n") + "\n");
    CONFIGOUT->write(dashes);
  }
  std::vector<SASConnector*> connectors = objectsOf<SASConnector>(adapter, "SASConnector");
  if (connectors.empty()) {
    title(b + 1, "No connector information available");
    return;
  }
  auto reads1 = [adapter](FeatureEnum f) { return adapter->getFeature(f) == 1; };
  for (const SASConnector* c : connectors) {
    char text[64];
    std::snprintf(text, sizeof text, "Connector #%d", c->connectorID);
    title(b, text);
    property(b + 1, "Connector Name", c->connectorName);
    bool softwareRaid = reads1(featSoftwareRAIDSupport);
    if (softwareRaid || reads1(featVantleHBASupport)) {
      if (!softwareRaid) {
        std::string mode =
            c->bConnectorModeChanged
                ? std::string(getConnectorModeString(c->pendingFunctionalMode)) + "(Transit Mode)"
                : getConnectorModeString(c->functionalMode);
        property(b + 1, "Functional Mode", mode);
      }
      property(b + 1, "Connector Location", c->connectorLocation);
      if (reads1(featBootConnectorSupport)) {
        property(b + 1, "Boot Connector", c->bootConnector ? "Yes" : "No");
      }
      property(b + 1, "SAS Address", c->SASaddress);
      if (reads1(featBackplaneDiscoveryProtocolSupport)) {
        if (adapter->getSupportForDiscoveryProtocolCMDGetCurrent() &&
            c->currentDiscoveryProtocol != kNoProtocol) {
          property(b + 1, "Current Discovery Protocol",
                   getDiscoveryProtocolString(c->currentDiscoveryProtocol));
        }
        if (adapter->getSupportForDiscoveryProtocolCMDGetNextReboot() &&
            c->pendingDiscoveryProtocol != kNoProtocol) {
          property(b + 1, "Pending Discovery Protocol",
                   c->pendingDiscoveryProtocol == c->currentDiscoveryProtocol
                       ? "Not Applicable"
                       : getDiscoveryProtocolString(c->pendingDiscoveryProtocol));
        }
      }
      CONFIGOUT->write("\n");
    }
    std::vector<SASLaneInfo*> lanes = objectsOf<SASLaneInfo>(c, "SASLaneInfo");
    if (!lanes.empty()) {
      std::string dashes = std::string(6, ' ') + std::string(40, '-') + "\n";
      CONFIGOUT->write("\n" + dashes);
      title(1, "Lane Information");
      CONFIGOUT->write(dashes);
      for (const SASLaneInfo* lane : lanes) printLane(lane, b);
    }
    CONFIGOUT->write("\n");
  }
}

int controllerHasRAIDConnector(const Adapter* adapter) {
  if (adapter == nullptr) return 0;
  for (int i = 0; i < adapter->getNumberOfConnectors(); ++i) {
    int mode = adapter->getConnectorFuncMode(static_cast<unsigned>(i));
    if ((mode == 2 || mode == 3) && !adapter->isConnectorInTransitMode(i)) return 1;
  }
  return 0;
}

}  // namespace velkor::cli
