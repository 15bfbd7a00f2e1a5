#include "velkor/cli/display/ConnectorSection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "tests/support/Golden.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/SASConnector.h"
#include "velkor/model/SASPhy.h"

namespace velkor::cli {
namespace {

class ConnectorAdapter : public Adapter {
 public:
  ConnectorAdapter() {
    setFeatures(std::make_unique<AdapterFeatures>());
    supportForDiscoveryProtocolCMDGetCurrent_ = true;
    supportForDiscoveryProtocolCMDGetNextReboot_ = true;
  }
};

SASConnector* connector(int id, const char* name, EnumConnFunctionalMode mode) {
  auto* c = new SASConnector();
  c->connectorID = id;
  std::snprintf(c->connectorName, sizeof c->connectorName, "%s", name);
  c->functionalMode = mode;
  std::snprintf(c->SASaddress, sizeof c->SASaddress, "%s", "500605B0000272B0");
  c->connectorLocation = "Internal";
  return c;
}

SASLaneInfo* lane(int id, SASPhy* phy) {
  auto* l = new SASLaneInfo();
  l->laneID = id;
  l->channelID = 0;
  l->deviceID = id;
  l->phyID = id;
  std::snprintf(l->SASaddress, sizeof l->SASaddress, "%s", "500605B0000272B1");
  l->phy = phy;
  return l;
}

std::string shown(const Adapter& a, int form) {
  StringDisplayStream s;
  CONFIGOUT = &s;
  printConnectors(&a, form);
  CONFIGOUT = standardOutputStream();
  return s.text();
}

TEST(ConnectorSection, NoConnectors) {
  ConnectorAdapter a;
  std::string section = shown(a, 0);
  EXPECT_EQ(section, std::string(70, '-') + "\nConnector information\n" + std::string(70, '-') +
                         "\n   No connector information available" + std::string(9, ' ') + "\n");
  std::string sub = shown(a, 1);
  std::string dashes = "   " + std::string(56, '-') + "\n";
  EXPECT_EQ(sub, dashes + "   Connector information\n" + std::string(21, ' ') + "\n" + dashes +
                     "      No connector information available" + std::string(6, ' ') + "\n");
}

TEST(ConnectorSection, ConnectorsLanesAndPhys) {
  ConnectorAdapter a;
  a.setFeature(featVantleHBASupport, 1);
  a.setFeature(featBootConnectorSupport, 1);
  a.setFeature(featBackplaneDiscoveryProtocolSupport, 1);
  SASConnector* c0 = connector(0, "CN0", CONN_MODE_RAID_HIDE_RAW);
  c0->bConnectorModeChanged = true;
  c0->pendingFunctionalMode = CONN_MODE_HBA;
  c0->bootConnector = true;
  c0->currentDiscoveryProtocol = 1;
  c0->pendingDiscoveryProtocol = 1;
  auto* phy = new SASPhy();
  std::snprintf(phy->SASaddress, sizeof phy->SASaddress, "%s", "500605B0000272B2");
  std::snprintf(phy->attachedSASaddress, sizeof phy->attachedSASaddress, "%s", "5000C500A1B2C3D4");
  phy->attachedPhyID = 1;
  phy->negPhyLinkRate = static_cast<EnumSASNegotiatedLinkRate>(10);
  auto* unattached = new SASPhy();
  std::snprintf(unattached->SASaddress, sizeof unattached->SASaddress, "%s", "500605B0000272B3");
  std::snprintf(unattached->attachedSASaddress, sizeof unattached->attachedSASaddress, "%s", "0");
  c0->addChild(lane(0, phy));
  c0->addChild(lane(1, unattached));
  c0->addChild(lane(2, nullptr));
  SASConnector* c1 = connector(1, "CN1", CONN_MODE_MIXED);
  c1->currentDiscoveryProtocol = 2;
  c1->pendingDiscoveryProtocol = 1;
  a.addChild(c0);
  a.addChild(c1);
  std::string text = shown(a, 1);
  EXPECT_GOLDEN(text, "velkor/display/connectors.txt");
  EXPECT_NE(text.find(": HBA(Transit Mode)\n"), std::string::npos);
  EXPECT_NE(text.find("No SAS Phy information available for lane #2"), std::string::npos);
  delete phy;
  delete unattached;
  a.deleteAllChildren();
}

TEST(ConnectorSection, WithoutModeFeaturesOnlyNamesAndLanes) {
  ConnectorAdapter a;
  a.addChild(connector(3, "CN3", CONN_MODE_HBA));
  std::string text = shown(a, 0);
  EXPECT_NE(text.find("Connector #3"), std::string::npos);
  EXPECT_NE(text.find("Connector Name"), std::string::npos);
  EXPECT_EQ(text.find("Functional Mode"), std::string::npos);
  EXPECT_EQ(text.find("SAS Address"), std::string::npos);
  a.deleteAllChildren();
}

}  // namespace
}  // namespace velkor::cli
