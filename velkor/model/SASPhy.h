// One SAS phy of a device, a controller or an enclosure, and one lane of a
// controller connector.
#pragma once

#include <cstdint>

#include "velkor/model/RaidObject.h"
#include "velkor/support/Ret.h"

class SimpleXmlParser;
struct _DFE_RESP_STRUCT;

enum EnumSASDeviceType : int32_t {};
// Codes of the SAS negotiated physical link rate field (8 = 1.5 Gbps ...).
enum EnumSASNegotiatedLinkRate : int32_t {};
enum EnumSASProgrammedLinkRate : int32_t {};
enum EnumSASHardwareLinkRate : int32_t {};
enum EnumSASRoutingType : int32_t {};

class SASPhy : public RaidObject {
 public:
  static constexpr size_t kAddressSize = 32;

  SASPhy() = default;
  SASPhy(uint64_t phyID, const char* sasAddress, uint8_t initiatorProtocols,
         uint8_t targetProtocols, uint64_t attachedPhyID, const char* attachedSasAddress,
         uint8_t attachedInitiatorProtocols, uint8_t attachedTargetProtocols,
         EnumSASDeviceType attachedDeviceType, EnumSASNegotiatedLinkRate negPhyLinkRate,
         EnumSASNegotiatedLinkRate negLinkRate, EnumSASProgrammedLinkRate progMin,
         EnumSASProgrammedLinkRate progMax, EnumSASHardwareLinkRate hwMin,
         EnumSASHardwareLinkRate hwMax, uint8_t phyChangeCount, bool virtualPhy,
         uint8_t pathTimeout, EnumSASRoutingType routingType, uint8_t phyIdentifier,
         uint32_t invalidDwordCount, uint32_t runningDisparityErrorCount,
         uint32_t lossOfDwordSyncCount, uint32_t phyResetProblemCount);
  explicit SASPhy(SimpleXmlParser& parser);
  SASPhy(const SASPhy& other);
  SASPhy& operator=(const SASPhy& other);

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "SASPhy"; }
  const char* serializedName() const override { return "SASPhy"; }
  void writeTo(Writer* writer) const override;
  virtual Ret getPhySASDfeInfo(_DFE_RESP_STRUCT& response);

  // Two phys are equal when every field of the phy is.
  bool operator==(const SASPhy& other) const;
  bool operator!=(const SASPhy& other) const { return !(*this == other); }

  void setSASaddress(const char* text);
  void setAttachedSASaddress(const char* text);

  EnumSASDeviceType attachedDeviceType{};
  EnumSASNegotiatedLinkRate negPhyLinkRate{};
  EnumSASNegotiatedLinkRate negLinkRate{};
  uint8_t initiatorProtocols = 0;
  uint8_t targetProtocols = 0;
  uint8_t attachedInitiatorProtocols = 0;
  uint8_t attachedTargetProtocols = 0;
  char SASaddress[kAddressSize] = {};
  char attachedSASaddress[kAddressSize] = {};
  uint64_t attachedPhyID = 0;
  EnumSASProgrammedLinkRate progMinPhyLinkRate{};
  EnumSASProgrammedLinkRate progMaxPhyLinkRate{};
  EnumSASHardwareLinkRate hwMinPhyLinkRate{};
  EnumSASHardwareLinkRate hwMaxPhyLinkRate{};
  uint8_t phyChangeCount = 0;
  bool virtualPhy = false;
  uint8_t pathTimeout = 0;
  EnumSASRoutingType routingType{};
  uint8_t phyIdentifier = 0;
  uint32_t invalidDwordCount = 0;
  uint32_t runningDisparityErrorCount = 0;
  uint32_t lossOfDwordSyncCount = 0;
  uint32_t phyResetProblemCount = 0;

 private:
  void copyFields(const SASPhy& other);
};

class SASLaneInfo : public RaidObject {
 public:
  SASLaneInfo() = default;
  explicit SASLaneInfo(SimpleXmlParser& parser);

  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "SASLaneInfo"; }
  const char* serializedName() const override { return "SASLaneInfo"; }
  void writeTo(Writer* writer) const override;

  int32_t channelID = 0x7FFFFFFF;
  int32_t deviceID = 0x7FFFFFFF;
  int32_t laneID = 0x7FFFFFFF;
  int32_t phyID = 0x7FFFFFFF;
  char SASaddress[SASPhy::kAddressSize] = {};
  bool bLaneHBACapable = false;
  bool bLaneRAIDCapable = false;
  bool bLaneTransitMode = false;
  uint32_t laneFunctionalMode = 0;
  SASPhy* phy = nullptr;
};
