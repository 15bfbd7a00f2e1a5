// The controller's wiring: connector muxes, the connector list, the PHY
// connection list, lanes and PHY link speeds.
#include <cstring>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/model/AdapterDataKfx.h"

namespace tolmar {

namespace wiring {

constexpr uint32_t kOpPhyConnections = 0x07010000;
constexpr uint32_t kOpMuxRead = 0x07020100;
constexpr uint32_t kOpMuxWrite = 0x07020200;
constexpr uint32_t kOpConnectors = 0x07030000;
constexpr uint32_t kOpSetLinkSpeed = 0x07050000;
constexpr uint32_t kOpLanes = 0x0C010000;
constexpr size_t kMuxSize = 5;
constexpr uint8_t kMuxesHeld = 4;
constexpr size_t kConnectorListSize = 168;
constexpr uint8_t kLastConnector = 7;
constexpr size_t kConnectorEntry = 20;
constexpr size_t kConnectorNameRoom = 16;
constexpr size_t kPhyListSize = 392;
constexpr uint32_t kPhysHeld = 24;
constexpr size_t kPhyEntry = 16;
constexpr uint8_t kPhyDisabled = 0xFF;

// A record read once into `held`; a failed read leaves nothing held.
int32_t readOnce(AdapterDataKfx* a, std::vector<uint8_t>& held, uint32_t opcode, size_t size,
                 int32_t (AdapterDataKfx::*send)(uint32_t, uint32_t, uint32_t, uint32_t, void*,
                                                 uint32_t)) {
  if (!held.empty()) return 0;
  held.assign(size, 0);
  int32_t st = (a->*send)(opcode, 0, 0, 0, held.data(), static_cast<uint32_t>(size));
  if (st != 0) held.clear();
  return st;
}

}  // namespace wiring

int32_t AdapterDataKfx::getMuxInfo() {
  return wiring::readOnce(this, muxInfo_, wiring::kOpMuxRead, wiring::kMuxSize,
                          &AdapterDataKfx::sendDcmdMbox);
}

int32_t AdapterDataKfx::getConnectors() {
  return wiring::readOnce(this, connectors_, wiring::kOpConnectors, wiring::kConnectorListSize,
                          &AdapterDataKfx::sendDcmdMbox);
}

// A failed read is not kept as an empty list: the next call asks again.
int32_t AdapterDataKfx::getAllPhyConnections() {
  return wiring::readOnce(this, phyConnections_, wiring::kOpPhyConnections, wiring::kPhyListSize,
                          &AdapterDataKfx::sendDcmdMbox);
}

// The record has room for four muxes, whatever count the firmware gives.
int32_t AdapterDataKfx::getMuxCount(uint8_t* count) {
  logDebugMessage(3, "Entering AdapterDataKfx::getMuxCount");
  int32_t st = getMuxInfo();
  if (st == 0 && count == nullptr) st = -1;
  if (st == 0) *count = muxInfo_[0] < wiring::kMuxesHeld ? muxInfo_[0] : wiring::kMuxesHeld;
  return st;
}

int32_t AdapterDataKfx::getMuxMode(uint8_t* mode, uint8_t mux) {
  logDebugMessage(3, "Entering AdapterDataKfx::getMuxMode");
  uint8_t count = 0;
  int32_t st = getMuxCount(&count);
  if (st != 0) return st;
  if (mux >= count || mode == nullptr) return -1;
  *mode = muxInfo_[mux + 1u];
  return 0;
}

int32_t AdapterDataKfx::setMuxMode(uint8_t mode, uint8_t mux) {
  logDebugMessage(3, "Entering AdapterDataKfx::setMuxMode");
  if (muxInfo_.empty()) return -1;
  uint8_t count = 0;
  int32_t st = getMuxCount(&count);
  if (st != 0) return st;
  if (mux >= count || mode == 0 || muxInfo_[mux + 1u] == 0) return -1;
  muxChanged_ = true;
  muxInfo_[mux + 1u] = mode;
  return 0;
}

int32_t AdapterDataKfx::beginMuxInfoUpdate() {
  logDebugMessage(3, "Entering AdapterDataKfx::beginMuxInfoUpdate");
  return getMuxInfo();
}

int32_t AdapterDataKfx::endMuxInfoUpdate() {
  logDebugMessage(3, "Entering AdapterDataKfx::endMuxInfoUpdate");
  if (muxInfo_.empty()) return -1;
  if (!muxChanged_) return 0;
  muxChanged_ = false;
  int32_t st = sendDcmd(wiring::kOpMuxWrite, 0, muxInfo_.data(), wiring::kMuxSize);
  // Modes the controller refused are read again rather than kept.
  if (st != 0) muxInfo_.clear();
  return st;
}

int32_t AdapterDataKfx::getConnectorCount(uint8_t* count) {
  logDebugMessage(3, "Entering AdapterDataKfx::getConnectorCount");
  int32_t st = getConnectors();
  if (st == 0 && count == nullptr) st = -1;
  if (st == 0) *count = connectors_[0];
  return st;
}

int32_t AdapterDataKfx::getConnectorLocation(uint8_t connector, uint8_t* location) {
  logDebugMessage(3, "Entering AdapterDataKfx::getConnectorLocation");
  int32_t st = getConnectors();
  if (st != 0) return st;
  if (connector > wiring::kLastConnector || location == nullptr) return -1;
  *location = connectors_[8 + wiring::kConnectorEntry * connector];
  return 0;
}

int32_t AdapterDataKfx::getConnectorName(uint8_t connector, std::string* name) {
  logDebugMessage(3, "Entering AdapterDataKfx::getConnectorName");
  int32_t st = getConnectors();
  if (st != 0) return st;
  if (name == nullptr) return -1;
  if (connector > wiring::kLastConnector) {
    name->clear();
    return -1;
  }
  name->assign(bytes::text(connectors_, 12 + wiring::kConnectorEntry * connector,
                           wiring::kConnectorNameRoom));
  return 0;
}

int32_t AdapterDataKfx::getConnectorsValue(uint8_t* list168) {
  logDebugMessage(3, "Entering AdapterDataKfx::getConnectorsValue");
  int32_t st = getConnectors();
  if (st == 0 && list168 == nullptr) st = -1;
  if (st == 0) std::memcpy(list168, connectors_.data(), wiring::kConnectorListSize);
  return st;
}

int32_t AdapterDataKfx::getPhyCount(uint32_t* count) {
  logDebugMessage(3, "Entering AdapterDataKfx::getPhyCount");
  int32_t st = getAllPhyConnections();
  if (st == 0 && count == nullptr) st = -1;
  if (st == 0) *count = bytes::get32(phyConnections_, 0);
  return st;
}

// Entries exist for PHYs below both the reported count and the list's room.
int32_t AdapterDataKfx::phyEntry(uint32_t phy, common::ByteView* entry) {
  int32_t st = getAllPhyConnections();
  if (st != 0) return st;
  uint32_t count = bytes::get32(phyConnections_, 0);
  if (phy >= count || phy >= wiring::kPhysHeld) return -1;
  *entry = bytes::entry(phyConnections_, 8 + wiring::kPhyEntry * phy, wiring::kPhyEntry);
  return 0;
}

int32_t AdapterDataKfx::getPhyConnection(uint8_t* entry16, uint8_t phy) {
  logDebugMessage(3, "Entering AdapterDataKfx::getPhyConnection");
  common::ByteView e;
  int32_t st = phyEntry(phy, &e);
  if (st == 0 && entry16 == nullptr) st = -1;
  if (st == 0) {
    std::memset(entry16, 0, wiring::kPhyEntry);
    if (!e.empty()) std::memcpy(entry16, e.data(), e.size());
  }
  return st;
}

int32_t AdapterDataKfx::getSASAddress(uint32_t phy, uint64_t* address) {
  common::ByteView e;
  int32_t st = phyEntry(phy, &e);
  if (st == 0 && address == nullptr) st = -1;
  if (st == 0) *address = bytes::get64(e, 0);
  return st;
}

int32_t AdapterDataKfx::getSASPortNumber(uint32_t phy, uint32_t* port) {
  common::ByteView e;
  int32_t st = phyEntry(phy, &e);
  if (st == 0 && port == nullptr) st = -1;
  if (st == 0) *port = (bytes::get32(e, 12) >> 11) & 0x3F;
  return st;
}

int32_t AdapterDataKfx::getSASPortNumberValid(uint32_t phy, uint32_t* valid) {
  common::ByteView e;
  int32_t st = phyEntry(phy, &e);
  if (st == 0 && valid == nullptr) st = -1;
  if (st == 0) *valid = (bytes::get8(e, 14) >> 1) & 1;
  return st;
}

int32_t AdapterDataKfx::getConnectorIndex(uint32_t phy, uint8_t* connector) {
  common::ByteView e;
  int32_t st = phyEntry(phy, &e);
  if (st == 0 && connector == nullptr) st = -1;
  if (st == 0) *connector = bytes::get8(e, 11);
  return st;
}

int32_t AdapterDataKfx::getLinkSpeed(uint32_t phy, uint32_t* speed) {
  common::ByteView e;
  int32_t st = phyEntry(phy, &e);
  if (st == 0 && speed == nullptr) st = -1;
  if (st == 0) *speed = bytes::get8(e, 14) >> 2;
  return st;
}

int32_t AdapterDataKfx::isPhyDisable(uint32_t phy, uint8_t* disabled) {
  common::ByteView e;
  int32_t st = phyEntry(phy, &e);
  if (st == 0 && disabled == nullptr) st = -1;
  if (st == 0) *disabled = bytes::get8(e, 11) == wiring::kPhyDisabled ? 1 : 0;
  return st;
}

int32_t AdapterDataKfx::setLinkSpeed(uint32_t phy, uint32_t speed) {
  logDebugMessage(3, "Entering AdapterDataKfx::setLinkSpeed");
  uint32_t mbox0 = (phy & 0xFF) | ((speed & 0xFF) << 8);
  return sendDcmd(wiring::kOpSetLinkSpeed, mbox0, nullptr, 0);
}

int32_t AdapterDataKfx::getAllLaneConnectionInfo(uint8_t* list392) {
  logDebugMessage(3, "Entering AdapterDataKfx::getAllLaneConnectionInfo");
  if (list392 == nullptr) return -1;
  return sendDcmd(wiring::kOpLanes, 0, list392, wiring::kPhyListSize);
}

int32_t AdapterDataKfx::getLaneConnectionInfo(uint8_t* entry16, uint8_t lane) {
  logDebugMessage(3, "Entering AdapterDataKfx::getLaneConnectionInfo");
  uint8_t list[wiring::kPhyListSize] = {};
  int32_t st = getAllLaneConnectionInfo(list);
  if (st != 0) return st;
  // The list has room for 24 lanes, whatever count the firmware gives.
  uint32_t count = bytes::get32(list, 0);
  if (lane < count && lane < wiring::kPhysHeld && entry16 != nullptr)
    std::memcpy(entry16, list + 8 + wiring::kPhyEntry * lane, wiring::kPhyEntry);
  return 0;
}

}  // namespace tolmar
