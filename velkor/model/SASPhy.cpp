#include "velkor/model/SASPhy.h"

#include <cstring>

#include "velkor/model/FixedText.h"
#include "velkor/model/Writer.h"
#include "velkor/support/SimpleXmlParser.h"

SASPhy::SASPhy(uint64_t phyID, const char* sasAddress, uint8_t initiator, uint8_t target,
               uint64_t attachedPhy, const char* attachedSasAddress, uint8_t attachedInitiator,
               uint8_t attachedTarget, EnumSASDeviceType attachedType,
               EnumSASNegotiatedLinkRate negPhy, EnumSASNegotiatedLinkRate neg,
               EnumSASProgrammedLinkRate progMin, EnumSASProgrammedLinkRate progMax,
               EnumSASHardwareLinkRate hwMin, EnumSASHardwareLinkRate hwMax, uint8_t changeCount,
               bool isVirtual, uint8_t timeout, EnumSASRoutingType routing, uint8_t identifier,
               uint32_t invalidDword, uint32_t disparity, uint32_t lossOfSync,
               uint32_t resetProblem)
    : attachedDeviceType(attachedType),
      negPhyLinkRate(negPhy),
      negLinkRate(neg),
      initiatorProtocols(initiator),
      targetProtocols(target),
      attachedInitiatorProtocols(attachedInitiator),
      attachedTargetProtocols(attachedTarget),
      attachedPhyID(attachedPhy),
      progMinPhyLinkRate(progMin),
      progMaxPhyLinkRate(progMax),
      hwMinPhyLinkRate(hwMin),
      hwMaxPhyLinkRate(hwMax),
      phyChangeCount(changeCount),
      virtualPhy(isVirtual),
      pathTimeout(timeout),
      routingType(routing),
      phyIdentifier(identifier),
      invalidDwordCount(invalidDword),
      runningDisparityErrorCount(disparity),
      lossOfDwordSyncCount(lossOfSync),
      phyResetProblemCount(resetProblem) {
  addr.setSASPhyID(phyID);
  setSASaddress(sasAddress);
  setAttachedSASaddress(attachedSasAddress);
}

SASPhy::SASPhy(const SASPhy& other) : RaidObject() { copyFields(other); }

SASPhy& SASPhy::operator=(const SASPhy& other) {
  if (this != &other) copyFields(other);
  return *this;
}

void SASPhy::copyFields(const SASPhy& o) {
  addr.setSASPhyID(o.addr.getSASPhyID());
  attachedDeviceType = o.attachedDeviceType;
  negPhyLinkRate = o.negPhyLinkRate;
  negLinkRate = o.negLinkRate;
  initiatorProtocols = o.initiatorProtocols;
  targetProtocols = o.targetProtocols;
  attachedInitiatorProtocols = o.attachedInitiatorProtocols;
  attachedTargetProtocols = o.attachedTargetProtocols;
  setSASaddress(o.SASaddress);
  setAttachedSASaddress(o.attachedSASaddress);
  attachedPhyID = o.attachedPhyID;
  progMinPhyLinkRate = o.progMinPhyLinkRate;
  progMaxPhyLinkRate = o.progMaxPhyLinkRate;
  hwMinPhyLinkRate = o.hwMinPhyLinkRate;
  hwMaxPhyLinkRate = o.hwMaxPhyLinkRate;
  phyChangeCount = o.phyChangeCount;
  virtualPhy = o.virtualPhy;
  pathTimeout = o.pathTimeout;
  routingType = o.routingType;
  phyIdentifier = o.phyIdentifier;
  invalidDwordCount = o.invalidDwordCount;
  runningDisparityErrorCount = o.runningDisparityErrorCount;
  lossOfDwordSyncCount = o.lossOfDwordSyncCount;
  phyResetProblemCount = o.phyResetProblemCount;
}

bool SASPhy::operator==(const SASPhy& o) const {
  return addr.getSASPhyID() == o.addr.getSASPhyID() && attachedDeviceType == o.attachedDeviceType &&
         negPhyLinkRate == o.negPhyLinkRate && negLinkRate == o.negLinkRate &&
         initiatorProtocols == o.initiatorProtocols && targetProtocols == o.targetProtocols &&
         attachedInitiatorProtocols == o.attachedInitiatorProtocols &&
         attachedTargetProtocols == o.attachedTargetProtocols &&
         std::strcmp(SASaddress, o.SASaddress) == 0 &&
         std::strcmp(attachedSASaddress, o.attachedSASaddress) == 0 &&
         attachedPhyID == o.attachedPhyID && progMinPhyLinkRate == o.progMinPhyLinkRate &&
         progMaxPhyLinkRate == o.progMaxPhyLinkRate && hwMinPhyLinkRate == o.hwMinPhyLinkRate &&
         hwMaxPhyLinkRate == o.hwMaxPhyLinkRate && phyChangeCount == o.phyChangeCount &&
         virtualPhy == o.virtualPhy && pathTimeout == o.pathTimeout &&
         routingType == o.routingType && phyIdentifier == o.phyIdentifier &&
         invalidDwordCount == o.invalidDwordCount &&
         runningDisparityErrorCount == o.runningDisparityErrorCount &&
         lossOfDwordSyncCount == o.lossOfDwordSyncCount &&
         phyResetProblemCount == o.phyResetProblemCount;
}

void SASPhy::setSASaddress(const char* t) { setFixedText(SASaddress, t); }
void SASPhy::setAttachedSASaddress(const char* t) { setFixedText(attachedSASaddress, t); }

bool SASPhy::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "SASPhy") == 0) return true;
  return RaidObject::isInstanceOf(className);
}

Ret SASPhy::getPhySASDfeInfo(_DFE_RESP_STRUCT&) { return Ret(Ret::kNotSupported); }

void SASPhy::writeTo(Writer* w) const {
  RaidObject::writeTo(w);
  w->writeUnformattedString("SASaddress", SASaddress);
  w->writeInt("initiatorProtocols", initiatorProtocols);
  w->writeInt("targetProtocols", targetProtocols);
  w->writeInt("attachedPhyID", static_cast<int>(static_cast<uint32_t>(attachedPhyID)));
  w->writeUnformattedString("attachedSASaddress", attachedSASaddress);
  w->writeInt("attachedInitiatorProtocols", attachedInitiatorProtocols);
  w->writeInt("attachedTargetProtocols", attachedTargetProtocols);
  w->writeInt("attachedDeviceType", attachedDeviceType);
  w->writeInt("negPhyLinkRate", negPhyLinkRate);
  w->writeInt("negLinkRate", negLinkRate);
  w->writeInt("progMinPhyLinkRate", progMinPhyLinkRate);
  w->writeInt("progMaxPhyLinkRate", progMaxPhyLinkRate);
  w->writeInt("hwMinPhyLinkRate", hwMinPhyLinkRate);
  w->writeInt("hwMaxPhyLinkRate", hwMaxPhyLinkRate);
  w->writeInt("phyChangeCount", phyChangeCount);
  w->writeBool("virtualPhy", virtualPhy);
  w->writeInt("pathTimeout", pathTimeout);
  w->writeInt("routingType", routingType);
}

SASPhy::SASPhy(SimpleXmlParser& parser) {
  attributes.setInitElements(13);
  collectElement(parser, "SASPhy");
  initBaseAttributes();
  const XmlAttributeList_C& l = attributes;
  attachedDeviceType = static_cast<EnumSASDeviceType>(l.GetLong("attachedDeviceType"));
  negPhyLinkRate = static_cast<EnumSASNegotiatedLinkRate>(l.GetLong("negPhyLinkRate"));
  negLinkRate = static_cast<EnumSASNegotiatedLinkRate>(l.GetLong("negLinkRate"));
  initiatorProtocols = static_cast<uint8_t>(l.GetLong("initiatorProtocols"));
  targetProtocols = static_cast<uint8_t>(l.GetLong("targetProtocols"));
  attachedInitiatorProtocols = static_cast<uint8_t>(l.GetLong("attachedInitiatorProtocols"));
  attachedTargetProtocols = static_cast<uint8_t>(l.GetLong("attachedTargetProtocols"));
  setSASaddress(l.GetValue("SASaddress"));
  setAttachedSASaddress(l.GetValue("attachedSASaddress"));
  attachedPhyID = static_cast<uint64_t>(l.GetLong("attachedPhyID"));
  progMinPhyLinkRate = static_cast<EnumSASProgrammedLinkRate>(l.GetLong("progMinPhyLinkRate"));
  progMaxPhyLinkRate = static_cast<EnumSASProgrammedLinkRate>(l.GetLong("progMaxPhyLinkRate"));
  hwMinPhyLinkRate = static_cast<EnumSASHardwareLinkRate>(l.GetLong("hwMinPhyLinkRate"));
  hwMaxPhyLinkRate = static_cast<EnumSASHardwareLinkRate>(l.GetLong("hwMaxPhyLinkRate"));
  phyChangeCount = static_cast<uint8_t>(l.GetLong("phyChangeCount"));
  virtualPhy = l.GetBool("virtualPhy");
  pathTimeout = static_cast<uint8_t>(l.GetLong("pathTimeout"));
  routingType = static_cast<EnumSASRoutingType>(l.GetLong("routingType"));
}

bool SASLaneInfo::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "SASLaneInfo") == 0) return true;
  return RaidObject::isInstanceOf(className);
}

void SASLaneInfo::writeTo(Writer* w) const {
  // The lane's own channel, device and phy ids stand for the address's.
  writeToOmitting(w, kOmitChannelID | kOmitDeviceID | kOmitPhyID);
  w->writeUInt("channelID", static_cast<unsigned>(channelID));
  w->writeUInt("deviceID", static_cast<unsigned>(deviceID));
  w->writeUInt("laneID", static_cast<unsigned>(laneID));
  w->writeUnformattedString("SASaddress", SASaddress);
  w->writeUInt("phyID", static_cast<unsigned>(phyID));
  w->writeBool("bLaneHBACapable", bLaneHBACapable);
  w->writeBool("bLaneRAIDCapable", bLaneRAIDCapable);
  w->writeBool("bLaneTransitMode", bLaneTransitMode);
  w->writeUInt("laneFunctionalMode", laneFunctionalMode);
}

SASLaneInfo::SASLaneInfo(SimpleXmlParser& parser) {
  attributes.setInitElements(64);
  collectElement(parser, "SASLaneInfo");
  initBaseAttributes();
  const XmlAttributeList_C& l = attributes;
  if (l.Exists("channelID")) channelID = static_cast<int32_t>(l.GetLong("channelID"));
  if (l.Exists("deviceID")) deviceID = static_cast<int32_t>(l.GetLong("deviceID"));
  if (l.Exists("laneID")) laneID = static_cast<int32_t>(l.GetLong("laneID"));
  if (l.Exists("SASaddress")) setFixedText(SASaddress, l.GetValue("SASaddress"));
  if (l.Exists("phyID")) phyID = static_cast<int32_t>(l.GetLong("phyID"));
}
