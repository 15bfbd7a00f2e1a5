#include "velkor/backend/VelkSASConnector.h"

#include <cstdio>
#include <cstring>

#include "velkor/support/StorDebug.h"

VelkSASLaneInfo::VelkSASLaneInfo(const uint8_t* r, const ConnectorLaneMasks& masks) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x8020,
                        "VelkSASLaneInfo::VelkSASLaneInfo(const FSA_DEV_INFO_STRUCT *pLaneInfoIN, const "
                        "CONNECTOR_VANTLE_HBA_INFO_STRUCT* pConnVantleHBAInfoIN)");
  const uint32_t target = static_cast<uint32_t>(r[0]) | static_cast<uint32_t>(r[1]) << 8 |
                          static_cast<uint32_t>(r[2]) << 16 | static_cast<uint32_t>(r[3]) << 24;
  channelID = static_cast<int32_t>(target >> 24);
  deviceID = static_cast<int32_t>(target & 0xFFFFFF);
  connector_ = r[4];
  laneID = r[5];
  phyID = r[6];
  static const char kDigits[] = "0123456789ABCDEF";
  for (int i = 0; i < 8; ++i) {
    SASaddress[2 * i] = kDigits[r[8 + i] >> 4];
    SASaddress[2 * i + 1] = kDigits[r[8 + i] & 0xF];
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

VelkSASConnector::VelkSASConnector(const uint8_t* r, const ConnectorLaneMasks& masks) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x8020,
                        "VelkSASConnector::VelkSASConnector(const FSA_CONNECTOR_INFO_STRUCT *pConnInfoIN, const "
                        "CONNECTOR_VANTLE_HBA_INFO_STRUCT* pConnVantleHBAInfoIN)");
  connectorID = r[0];
  connectorType = r[1];
  connectorModeChangeOperationSupport = false;
  size_t n = 0;
  for (; n < 8 && r[4 + n] != 0; ++n) {
    const uint8_t c = r[4 + n];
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
