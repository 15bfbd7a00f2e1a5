// The controller's SAS PHYs, its connector map and the SAS expanders behind
// its SES-2 enclosures.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <strings.h>

#include "common/ByteView.h"
#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/VelkSASConnector.h"
#include "velkor/backend/VelkSES2EnclosureDevice.h"
#include "velkor/backend/fsa/FsaAdapterLine.h"
#include "velkor/backend/fsa/FsaChildSource.h"
#include "velkor/backend/fsa/FsaChildrenBuilder.h"
#include "velkor/fsa/adapter/SasPhy.h"
#include "velkor/model/ExpanderInfo.h"
#include "velkor/model/SASPhy.h"
#include "velkor/support/StorDebug.h"

namespace {

constexpr uint32_t kConnectorMap = 1u << 8;

std::string hexText(const uint8_t* bytes, int count) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (int i = 0; i < count; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0xF];
  }
  return out;
}

// A controller PHY as its FSA record gives it.
class VelkSASPhy : public SASPhy {
 public:
  explicit VelkSASPhy(const _FSA_SAS_PHY_ENTITY& record) {
    StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x8020, "VelkSASPhy::VelkSASPhy(const FSA_SAS_ADAPTER_PHY_INFO *pSasInfoIN)");
    const uint8_t* b = record.bytes.data();
    addr.setSASPhyID(b[20]);
    phyIdentifier = b[20];
    attachedDeviceType = static_cast<EnumSASDeviceType>(b[36]);
    negPhyLinkRate = static_cast<EnumSASNegotiatedLinkRate>(b[29]);
    negLinkRate = static_cast<EnumSASNegotiatedLinkRate>(0);
    initiatorProtocols = b[2];
    targetProtocols = b[3];
    attachedInitiatorProtocols = b[38];
    attachedTargetProtocols = b[39];
    attachedPhyID = b[56];
    setSASaddress(hexText(b + 12, 8).c_str());
    setAttachedSASaddress(hexText(b + 48, 8).c_str());
    progMinPhyLinkRate = static_cast<EnumSASProgrammedLinkRate>(8);
    progMaxPhyLinkRate = static_cast<EnumSASProgrammedLinkRate>(9);
    hwMinPhyLinkRate = static_cast<EnumSASHardwareLinkRate>(b[30]);
    hwMaxPhyLinkRate = static_cast<EnumSASHardwareLinkRate>(b[31]);
    phyChangeCount = b[32];
    const common::ByteView fields(record.bytes);
    invalidDwordCount = fields.u32le(64).value_or(0);
    runningDisparityErrorCount = fields.u32le(68).value_or(0);
    lossOfDwordSyncCount = fields.u32le(72).value_or(0);
    phyResetProblemCount = fields.u32le(76).value_or(0);
  }
  bool isInstanceOf(const char* className) const override {
    if (className && std::strcmp(className, "VelkSASPhy") == 0) return true;
    return SASPhy::isInstanceOf(className);
  }
};

void fsaMapError(Ret& ret, const char* call, int status, int line) {
  ret.returnCode = Ret::kApiFailure;
  ret.apiReturnCode = status;
  VelkErrorPrintf(__FILE__, line, "*** FSA API Error: %s fsaStatus=%d ***", call, status);
}

// One SMP request to an expander; the answer's function result (byte 2) is
// in result. False when the request could not be sent.
bool smp(FsaChildSource& source, uint32_t expander, const uint8_t* request, uint32_t length, uint8_t* response,
         uint32_t capacity, uint8_t& result) {
  std::memset(response, 0, capacity);
  if (source.sendSmp(expander, request, length, response, capacity) != 1) return false;
  result = response[2];
  return true;
}

}  // namespace

void FsaAdapterLine::initSasPhyInfo(VelkAdapter& adapter, Ret& ret, FsaChildSource& source) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkAdapter::initSasPhyInfo()");
  if (record_.numSasPorts == 0 || record_.maxNumberPorts == 0) return;
  for (uint32_t i = 0; i < record_.maxNumberPorts; ++i) {
    _FSA_SAS_PHY_ENTITY record{};
    const FSA_STATUS status = source.adapterSasPhy(i, &record);
    if (status != 1) {
      ret.returnCode = Ret::kApiFailure;
      ret.apiReturnCode = status;
      VelkErrorPrintf(__FILE__, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***", "FsaGetAdapterSasPhyInfo()",
                      status);
      continue;
    }
    auto phy = std::make_unique<VelkSASPhy>(record);
    adapter.controllerSasPhys_.push_back(phy.get());
    adapter.addChild(phy.release());
  }
}

void FsaAdapterLine::initConnectionMap(VelkAdapter& adapter, const FSA_GENERAL_INFO2& info, Ret& ret,
                                       FsaChildSource& source) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkAdapter::initConnectionMap()");
  if ((record_.supportedOptions2 & kConnectorMap) == 0) return;
  unsigned size = 0;
  FSA_STATUS status = source.connectorMapSize(&size);
  if (status != 1) {
    fsaMapError(ret, "FsaGetConnectorMapSize()", status, __LINE__);
    return;
  }
  if (size == 0) {
    VelkTracePrintf("VelkAdapter::initConnectionMap() - connector map size:%d", 0);
    return;
  }
  std::vector<uint8_t> map(size, 0);
  status = source.connectorMap(map.data());
  if (status != 1) {
    fsaMapError(ret, "FsaGetConnectorMap()", status, __LINE__);
    return;
  }
  if (size < 8) return;
  const unsigned lanes = map[4], connectors = map[5];
  adapter.numberOfConnectors_ = static_cast<int32_t>(connectors);
  const size_t laneStart = 8 + 12 * static_cast<size_t>(connectors);
  for (unsigned k = 0; k < connectors; ++k) {
    const size_t at = 8 + 12 * static_cast<size_t>(k);
    if (at + 12 > map.size()) break;
    const uint8_t number = map[at];
    ConnectorLaneMasks masks;
    if (number < 8) {
      masks.hbaCapable = info.connectorNibbles[0][number];
      masks.raidCapable = info.connectorNibbles[1][number];
      masks.functionalMode = info.connectorNibbles[2][number];
      masks.transitMode = info.connectorNibbles[3][number];
    }
    auto connector = std::make_unique<VelkSASConnector>(common::ByteView(map).within(at, 12), masks);
    VelkSASConnector* made = connector.get();
    adapter.addChild(connector.release());
    for (unsigned j = 0; j < lanes; ++j) {
      const size_t l = laneStart + 16 * static_cast<size_t>(j);
      if (l + 16 > map.size()) break;
      if (map[l + 4] != number) continue;
      auto lane = std::make_unique<VelkSASLaneInfo>(common::ByteView(map).within(l, 16), masks);
      VelkSASLaneInfo* laneMade = lane.get();
      made->addChild(lane.release());
      SASPhy* phy = nullptr;
      for (RaidObject* p : adapter.controllerSasPhys_) {
        if (p != nullptr && p->isInstanceOf("VelkSASPhy") &&
            p->getAddr().getSASPhyID() == static_cast<uint64_t>(laneMade->phyID)) {
          phy = static_cast<SASPhy*>(p);
          break;
        }
      }
      if (phy != nullptr) {
        laneMade->updateSASPhyInfo(phy);
      } else {
        VelkErrorPrintf(__FILE__, __LINE__, "Could not find SASPhy object for laneIndex: %d", static_cast<int>(j));
      }
    }
  }
}

void FsaAdapterLine::buildExpanderListInfo(VelkAdapter& adapter, std::vector<FsaSes2EnumInfo*>& records,
                                           FsaChildSource& source) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20, "VelkAdapter::buildExpanderListInfo");
  if (adapter.getFeature(featVantleArrayController) == 1 || adapter.getFeature(featSMPPassthrough) != 1) return;
  VelkTracePrintf("--- BUILD THE EXPANDER INFO LIST BASED ON ENCLOSURES LIST ---");
  for (FsaSes2EnumInfo* r : records) {
    if (r != nullptr && r->pEnclosure != nullptr) r->pEnclosure->clearExpanders();
  }
  const int controller = static_cast<int>(adapter.getAddr().getAdapterID());
  uint32_t count = 0;
  if (source.expanderCount(&count) != 1) count = 0;
  adapter.numberOfExpanders_ = static_cast<int32_t>(count);
  if (count == 0) {
    VelkTracePrintf("No expanders connected to this controller: %d", controller);
    return;
  }
  VelkTracePrintf("expanderCount: %d, controller: %d", static_cast<int>(count), controller);
  for (uint32_t e = 0; e < count; ++e) {
    const int ei = static_cast<int>(e);
    uint8_t result = 0;
    const uint8_t manufacturer[4] = {0x40, 0x01, 0, 0};
    uint8_t info[64];
    if (!smp(source, e, manufacturer, 4, info, sizeof info, result)) {
      VelkTracePrintf("Error in sending Report Manufacturer to Expander: %d", ei);
      continue;
    }
    if (result != 0) {
      VelkTracePrintf("SMP Error in sending Report Manufacturer to Expander: %d, Function Result: 0x%02X", ei,
                      result);
      continue;
    }
    uint8_t address[9] = {};
    const FSA_STATUS st = source.expanderSasAddress(e, 9, address);
    if (st != 1) {
      VelkTracePrintf("FsaGetSASAddress() failed: %d for Expander: %d", st, ei);
      continue;
    }
    const std::string wwid = hexText(address, 8);
    const uint8_t general[4] = {0x40, 0x00, 0, 0};
    uint8_t generalAnswer[32];
    if (!smp(source, e, general, 4, generalAnswer, sizeof generalAnswer, result)) {
      VelkTracePrintf("Error in sending Report General to Expander: %d", ei);
      continue;
    }
    if (result != 0) {
      VelkTracePrintf("SMP Error in sending Report General to Expander: %d, Function Result: 0x%02X", ei, result);
      continue;
    }
    const unsigned phys = generalAnswer[9];
    bool matched = false;
    for (unsigned p = 0; p < phys && !matched; ++p) {
      uint8_t discover[12] = {0x40, 0x10};
      discover[9] = static_cast<uint8_t>(p);
      uint8_t answer[124];
      if (!smp(source, e, discover, 12, answer, sizeof answer, result)) {
        VelkTracePrintf("Error in sending Discover Phy to Expander: %d and Phy: %d", ei, static_cast<int>(p));
        continue;
      }
      if (result != 0) {
        VelkTracePrintf("SMP Error in sending Discover Phy to Expander: %d, Phy Id: %d, Function Result: 0x%02X", ei,
                        static_cast<int>(p), result);
        continue;
      }
      const std::string attached = hexText(answer + 24, 8);
      for (FsaSes2EnumInfo* r : records) {
        VelkSES2EnclosureDevice* enclosure = r != nullptr ? r->pEnclosure : nullptr;
        if (enclosure == nullptr || !enclosure->isInstanceOf("SES2EnclosureDevice")) continue;
        if (strcasecmp(enclosure->getModel(), "Virtual SGPIO") == 0) continue;
        if (attached != enclosure->getWWN()) continue;
        auto expander = std::make_unique<_Expander_Info>();
        expander->expanderIndex = e;
        expander->channelID = static_cast<uint32_t>(enclosure->getAddr().getChannelID());
        expander->deviceID = static_cast<uint32_t>(enclosure->getAddr().getDeviceID());
        std::memcpy(expander->WWID, wwid.c_str(), 16);
        std::memcpy(expander->vendor, info + 12, 8);
        std::memcpy(expander->product, info + 20, 16);
        std::memcpy(expander->revision, info + 36, 4);
        enclosure->addExpander(expander.release());
        matched = true;
        break;
      }
    }
  }
}
