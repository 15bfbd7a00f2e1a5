// A controller connector and its lanes, as a first-family controller's
// connector map describes them: connector records of 12 bytes (number,
// type, eight-character name) and lane records of 16 bytes (channel and
// device, connector, lane, PHY, SAS address), with the four lane masks of
// the connector.
#pragma once

#include <cstdint>

#include "common/ByteView.h"

#include "velkor/model/SASConnector.h"
#include "velkor/model/SASPhy.h"

// Bit n of each mask stands for lane n of the connector.
struct ConnectorLaneMasks {
  uint32_t raidCapable = 0;
  uint32_t hbaCapable = 0;
  uint32_t functionalMode = 0;  // a set bit: RAID mode
  uint32_t transitMode = 0;
};

class VelkSASLaneInfo : public SASLaneInfo {
 public:
  VelkSASLaneInfo(common::ByteView laneRecord, const ConnectorLaneMasks& masks);
  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "VelkSASLaneInfo"; }
  void updateSASPhyInfo(SASPhy* controllerPhy) { phy = controllerPhy; }
  // The number of the connector the lane belongs to.
  uint8_t connectorNumber() const { return connector_; }

 private:
  uint8_t connector_ = 0;
};

class VelkSASConnector : public SASConnector {
 public:
  VelkSASConnector(common::ByteView connectorRecord, const ConnectorLaneMasks& masks);
  bool isInstanceOf(const char* className) const override;
  const char* typeName() const override { return "VelkSASConnector"; }
};
