#include "velkor/backend/VelkSASConnector.h"

#include <cstdio>
#include <cstring>

#include "velkor/support/StorDebug.h"

VelkSASLaneInfo::VelkSASLaneInfo(common::ByteView r, const ConnectorLaneMasks& masks) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x8020,
                        "VelkSASLaneInfo::VelkSASLaneInfo(const FSA_DEV_INFO_STRUCT *pLaneInfoIN, const "
                        "CONNECTOR_VANTLE_HBA_INFO_STRUCT* pConnVantleHBAInfoIN)");
  const uint32_t target = r.u32le(0).value_or(0);
  channelID = static_cast<int32_t>(target >> 24);
  deviceID = static_cast<int32_t>(target & 0xFFFFFF);
  connector_ = r.u8(4).value_or(0);
  laneID = r.u8(5).value_or(0);
  phyID = r.u8(6).value_or(0);
  static const char kDigits[] = "0123456789ABCDEF";
  for (size_t i = 0; i < 8; ++i) {
    const uint8_t b = r.u8(8 + i).value_or(0);
    SASaddress[2 * i] = kDigits[b >> 4];
    SASaddress[2 * i + 1] = kDigits[b & 0xF];
  }
  SASaddress[16] = '\0';
  const unsigned n = static_cast<unsigned>(laneID) % 32;
  bLaneHBACapable = ((masks.hbaCapable >> n) & 1) != 0;
  bLaneRAIDCapable = ((masks.raidCapable >> n) & 1) != 0;
  bLaneTransitMode = ((masks.transitMode >> n) & 1) != 0;
  laneFunctionalMode = ((masks.functionalMode >> n) & 1) != 0 ? 0 : 1;
}

bool VelkSASLaneInfo::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "VelkSASLaneInfo") == 0) return true;
  return SASLaneInfo::isInstanceOf(className);
}

VelkSASConnector::VelkSASConnector(common::ByteView r, const ConnectorLaneMasks& masks) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x8020,
                        "VelkSASConnector::VelkSASConnector(const FSA_CONNECTOR_INFO_STRUCT *pConnInfoIN, const "
                        "CONNECTOR_VANTLE_HBA_INFO_STRUCT* pConnVantleHBAInfoIN)");
  connectorID = r.u8(0).value_or(0);
  connectorType = r.u8(1).value_or(0);
  connectorModeChangeOperationSupport = false;
  size_t n = 0;
  for (; n < 8 && r.u8(4 + n).value_or(0) != 0; ++n) {
    const uint8_t c = r.u8(4 + n).value_or(0);
    connectorName[n] = (c < 32 || c >= 128) ? '?' : static_cast<char>(c);
  }
  while (n > 0 && static_cast<unsigned char>(connectorName[n - 1]) <= 32) --n;
  connectorName[n] = '\0';
  bHBACapable = (masks.hbaCapable & 0xF) != 0;
  bRAIDCapable = (masks.raidCapable & 0xF) != 0;
  bTransitMode = (masks.transitMode & 0xF) != 0;
  functionalMode = (masks.functionalMode & 0xF) != 0 ? static_cast<EnumConnFunctionalMode>(0)
                                                     : static_cast<EnumConnFunctionalMode>(1);
}

bool VelkSASConnector::isInstanceOf(const char* className) const {
  if (className && std::strcmp(className, "VelkSASConnector") == 0) return true;
  return SASConnector::isInstanceOf(className);
}
