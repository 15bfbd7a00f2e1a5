#include "velkor/model/SASConnector.h"

#include <cstring>

#include "velkor/model/FixedText.h"
#include "velkor/model/Writer.h"
#include "velkor/support/SimpleXmlParser.h"
#include "velkor/support/StorDebug.h"

SASConnector::SASConnector() {
  StorDebugTracer trace(addr.getKestlibType(), 0x4020, "SASConnector::SASConnector()");
}

SASConnector::SASConnector(const SASConnector& o)
    : RaidObject(),
      channelID(o.channelID),
      deviceID(o.deviceID),
      laneID(o.laneID),
      phyID(o.phyID),
      connectorID(o.connectorID),
      connectorType(o.connectorType),
      bHBACapable(o.bHBACapable),
      bRAIDCapable(o.bRAIDCapable),
      bTransitMode(o.bTransitMode),
      functionalMode(o.functionalMode),
      pendingFunctionalMode(o.pendingFunctionalMode),
      bConnectorModeChanged(o.bConnectorModeChanged),
      supportedBitmap(o.supportedBitmap),
      connectorLocation(o.connectorLocation),
      connectorIsInDualPath(o.connectorIsInDualPath),
      bootConnector(o.bootConnector),
      connectorModeChangeOperationSupport(o.connectorModeChangeOperationSupport),
      defaultDiscoveryProtocol(o.defaultDiscoveryProtocol),
      currentDiscoveryProtocol(o.currentDiscoveryProtocol),
      pendingDiscoveryProtocol(o.pendingDiscoveryProtocol),
      discoveryProtocolChangeOperationSupport(o.discoveryProtocolChangeOperationSupport),
      backPlaneDiscoveryProtocolAutoDetectSupport(o.backPlaneDiscoveryProtocolAutoDetectSupport),
      backPlaneDiscoveryProtocolUBMSasStataSupport(o.backPlaneDiscoveryProtocolUBMSasStataSupport),
      backPlaneDiscoveryProtocolSGPIOSupport(o.backPlaneDiscoveryProtocolSGPIOSupport) {
  setFixedText(SASaddress, o.SASaddress);
  setFixedText(connectorName, o.connectorName);
}

bool SASConnector::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "SASConnector") == 0) return true;
  return RaidObject::isInstanceOf(className);
}

void SASConnector::descendantAdded(RaidObject* d) {
  RaidObject::descendantAdded(d);
  if (d && d->isInstanceOf("SASLaneInfo") && d->getParent() == this)
    lanes_.push_back(static_cast<SASLaneInfo*>(d));
}

SASLaneInfo* SASConnector::getSASLaneInfo(uint32_t index) const {
  return index < lanes_.size() ? lanes_[index] : nullptr;
}

bool SASConnector::getSupportedMode(EnumConnFunctionalMode mode) const {
  switch (mode) {
    case CONN_MODE_RAID_HIDE_RAW:
      return supportedBitmap == 0 || (supportedBitmap & 1);
    case CONN_MODE_HBA:
      return supportedBitmap == 0 || (supportedBitmap & 2);
    case CONN_MODE_MIXED:
      return supportedBitmap == 0 || (supportedBitmap & 4);
    default:
      return false;
  }
}

void SASConnector::writeCommon(Writer* w, bool full) const {
  w->writeInt("channelID", channelID);
  w->writeInt("deviceID", deviceID);
  w->writeInt("laneID", laneID);
  w->writeUnformattedString("SASaddress", SASaddress);
  w->writeInt("phyID", phyID);
  w->writeInt("connectorID", connectorID);
  w->writeInt("connectorType", connectorType);
  w->writeUnformattedString("connectorName", connectorName);
  w->writeBool("bHBACapable", bHBACapable);
  if (full) {
    w->writeInt("supportedBitmap", supportedBitmap);
    w->writeBool("connectorIsInDualPath", connectorIsInDualPath);
  }
  w->writeBool("bRAIDCapable", bRAIDCapable);
  w->writeBool("bTransitMode", bTransitMode);
  w->writeInt("functionalMode", functionalMode);
  w->writeInt("pendingFunctionalMode", pendingFunctionalMode);
  w->writeBool("bConnectorModeChanged", bConnectorModeChanged);
  w->writeUnformattedString("connectorLocation", connectorLocation.c_str());
  if (full) {
    w->writeBool("bootConnector", bootConnector);
    w->writeBool("connectorModeChangeOperationSupport", connectorModeChangeOperationSupport);
  }
  w->writeInt("defaultDiscoveryProtocol", defaultDiscoveryProtocol);
  w->writeInt("currentDiscoveryProtocol", currentDiscoveryProtocol);
  w->writeInt("pendingDiscoveryProtocol", pendingDiscoveryProtocol);
  w->writeBool("discoveryProtocolChangeOperationSupport", discoveryProtocolChangeOperationSupport);
  w->writeBool("backPlaneDiscoveryProtocolAutoDetectSupport",
               backPlaneDiscoveryProtocolAutoDetectSupport);
  w->writeBool("backPlaneDiscoveryProtocolUBMSasStataSupport",
               backPlaneDiscoveryProtocolUBMSasStataSupport);
  w->writeBool("backPlaneDiscoveryProtocolSGPIOSupport", backPlaneDiscoveryProtocolSGPIOSupport);
}

void SASConnector::writeTo(Writer* w) const {
  // The connector's own channel, device and phy ids stand for the address's.
  writeToOmitting(w, kOmitChannelID | kOmitDeviceID | kOmitPhyID);
  writeCommon(w, true);
}

void SASConnector::writeToXML(Writer* w) const {
  writeToXMLOmitting(w, kOmitChannelID | kOmitDeviceID | kOmitPhyID);
  writeCommon(w, false);
}

SASConnector::SASConnector(SimpleXmlParser& parser) {
  connectorLocation.clear();
  attributes.setInitElements(64);
  collectElement(parser, "SASConnector");
  initBaseAttributes();
  const XmlAttributeList_C& l = attributes;
  auto readInt = [&](const char* name, int32_t& field) {
    if (l.Exists(name)) field = static_cast<int32_t>(l.GetLong(name));
  };
  auto readFlag = [&](const char* name, bool& field) {
    if (l.Exists(name)) field = l.GetBool(name);
  };
  readInt("channelID", channelID);
  readInt("deviceID", deviceID);
  readInt("laneID", laneID);
  if (l.Exists("SASaddress")) setFixedText(SASaddress, l.GetValue("SASaddress"));
  readInt("phyID", phyID);
  readInt("connectorID", connectorID);
  readInt("connectorType", connectorType);
  if (l.Exists("connectorName")) setFixedText(connectorName, l.GetValue("connectorName"));
  readInt("devID", deviceID);
  if (l.Exists("SASAddress")) setFixedText(SASaddress, l.GetValue("SASAddress"));
  readFlag("bHBACapable", bHBACapable);
  readFlag("bRAIDCapable", bRAIDCapable);
  readFlag("bTransitMode", bTransitMode);
  if (l.Exists("functionalMode"))
    functionalMode = static_cast<EnumConnFunctionalMode>(l.GetULong("functionalMode"));
  if (l.Exists("pendingFunctionalMode"))
    pendingFunctionalMode =
        static_cast<EnumConnFunctionalMode>(l.GetULong("pendingFunctionalMode"));
  readFlag("bConnectorModeChanged", bConnectorModeChanged);
  if (l.Exists("connectorLocation")) connectorLocation = l.GetValue("connectorLocation");
  readFlag("bootConnector", bootConnector);
  auto readUnsigned = [&](const char* name, int32_t& field) {
    if (l.Exists(name)) field = static_cast<int32_t>(l.GetULong(name));
  };
  readUnsigned("defaultDiscoveryProtocol", defaultDiscoveryProtocol);
  readUnsigned("currentDiscoveryProtocol", currentDiscoveryProtocol);
  readUnsigned("pendingDiscoveryProtocol", pendingDiscoveryProtocol);
  readFlag("discoveryProtocolChangeOperationSupport", discoveryProtocolChangeOperationSupport);
  readFlag("backPlaneDiscoveryProtocolAutoDetectSupport",
           backPlaneDiscoveryProtocolAutoDetectSupport);
  readFlag("backPlaneDiscoveryProtocolUBMSasStataSupport",
           backPlaneDiscoveryProtocolUBMSasStataSupport);
  readFlag("backPlaneDiscoveryProtocolSGPIOSupport", backPlaneDiscoveryProtocolSGPIOSupport);
}
