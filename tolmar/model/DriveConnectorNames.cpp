// The controller connectors through which a drive's paths run, named as the
// JBOD rows show them (for example "C0 x4", or "C0 x1 & C1 x1" for two paths).
#include "tolmar/model/DriveConnectorNames.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/model/ExtEnclList.h"
#include "tolmar/model/KfxData.h"

namespace tolmar {

namespace connnames {

constexpr uint8_t kNoConnector = 0xFF;
constexpr size_t kConnectorsHeld = 24;
constexpr uint32_t kPhysHeld = 24;
constexpr size_t kLaneListSize = 392;
constexpr uint32_t kLanesHeld = 24;
constexpr uint8_t kInterfaceNvme = 5;
constexpr size_t kInterfaceType = 401;
constexpr size_t kNvmeWidth = 406;
constexpr size_t kPortsOfPaths = 166;      // more than 8 PHYs: low nibble path 0
constexpr size_t kConnectorOfPath = 194;   // path 0, path 1
constexpr size_t kWidePortOfPath = 196;    // more than 16 PHYs: path 0, path 1
constexpr size_t kSasAddressOfPath = 200;  // two 64-bit addresses
constexpr size_t kEnclosureId = 256;
constexpr uint8_t kEnclTypeNoSuppress = 3;

// Lanes of the NVMe width codes 1-4.
int nvmeLanes(uint8_t code) {
  switch (code) {
    case 1:
      return 1;
    case 2:
      return 2;
    case 3:
      return 4;
    case 4:
      return 8;
    default:
      return 0;
  }
}

// Keeps a connector index once; the search ends at the adapter's
// connector count, as the firmware numbers them.
void offerConnector(uint8_t index, uint8_t connectorCount, uint8_t* list) {
  size_t i = 0;
  while (i < connectorCount && i < kConnectorsHeld && list[i] != index && list[i] != kNoConnector)
    ++i;
  if (i < kConnectorsHeld && list[i] == kNoConnector) list[i] = index;
}

Adapter* adapterOf(Controller* controller) {
  VuruZivager* rm = VuruZivager::getInstance(controller);
  Adapter* adapter = nullptr;
  if (rm == nullptr || rm->getAdapter(&adapter) != 0) return nullptr;
  return adapter;
}

}  // namespace connnames

int splitConnectorName(const std::string& name, int* first, int* second) {
  int numbers[2] = {-1, -1};
  size_t at = 0;
  int found = 0;
  for (; found < 2; ++found) {
    while (at < name.size() && !std::isdigit(static_cast<unsigned char>(name[at]))) ++at;
    if (at == name.size()) break;
    long value = 0;
    while (at < name.size() && std::isdigit(static_cast<unsigned char>(name[at]))) {
      if (value < 100000000) value = value * 10 + (name[at] - '0');
      ++at;
    }
    numbers[found] = static_cast<int>(value);
  }
  const bool ok = found == 2 && at == name.size() && numbers[0] != numbers[1];
  *first = ok ? numbers[0] : -1;
  *second = ok ? numbers[1] : -1;
  return ok ? 0 : 1;
}

void sortConName(const std::string& name1, const std::string& name2, std::string* out) {
  int a1 = -1, a2 = -1, b1 = -1, b2 = -1;
  const bool split1 = splitConnectorName(name1, &a1, &a2) == 0;
  const bool split2 = splitConnectorName(name2, &b1, &b2) == 0;
  if (split1 && split2) {
    *out = b1 < a1 ? name2 + " & " + name1 : name1 + " & " + name2;
  } else if (!name1.empty() && !name2.empty()) {
    *out = name1.compare(name2) > 0 ? name2 + " & " + name1 : name1 + " & " + name2;
  } else if (!name1.empty()) {
    *out = name1;
  } else if (!name2.empty()) {
    *out = name2;
  }
}

int32_t PdDataKfx::getConnectorName(uint8_t port, std::string* text, bool noWidth) {
  int32_t st = getQvPdInfo();
  if (st != 0) return st;
  const common::ByteView i(info_);
  logDebugMessage(3, "Drive deviceID=%d (PdDataKfx::getConnectorName) value=0x%02X intf=%d",
                  deviceId_, port, bytes::get8(i, connnames::kInterfaceType));
  VuruZivager* rm = VuruZivager::getInstance(getController());
  Adapter* adapter = nullptr;
  if (rm == nullptr) return kRmNotThere;
  st = rm->getAdapter(&adapter);
  if (st != 0) return st;
  if (adapter == nullptr) return kRmNotThere;
  uint8_t connectorCount = 0;
  st = adapter->getConnectorCount(&connectorCount);
  if (st != 0) return st;

  uint8_t connectors[connnames::kConnectorsHeld];
  std::fill(std::begin(connectors), std::end(connectors), connnames::kNoConnector);
  int lanes = 0;
  const bool nvme = bytes::get8(i, connnames::kInterfaceType) == connnames::kInterfaceNvme;
  if (nvme) {
    std::vector<uint8_t> laneList(connnames::kLaneListSize, 0);
    if (adapter->getAllLaneConnectionInfo(laneList.data()) == 0) {
      const uint32_t count = std::min(bytes::get32(laneList, 0), connnames::kLanesHeld);
      for (uint32_t l = 0; l < count; ++l) {
        const common::ByteView e = bytes::from(laneList, 8 + 16 * l);
        if ((bytes::get8(e, 13) & 0x80) == 0 || ((bytes::get8(e, 13) >> 1) & 0x3F) != port)
          continue;
        ++lanes;
        connnames::offerConnector(bytes::get8(e, 11), connectorCount, connectors);
      }
    }
  } else {
    uint32_t phys = 0;
    st = adapter->getPhyCount(&phys);
    if (st != 0) return st;
    for (uint32_t phy = 0; phy < phys && phy < connnames::kPhysHeld; ++phy) {
      uint32_t phyPort = 0, valid = 0;
      uint8_t connector = connnames::kNoConnector;
      if (adapter->getSASPortNumber(phy, &phyPort) != 0 ||
          adapter->getSASPortNumberValid(phy, &valid) != 0 ||
          adapter->getConnectorIndex(phy, &connector) != 0)
        continue;
      if (valid == 0 || phyPort != port) continue;
      ++lanes;
      connnames::offerConnector(connector, connectorCount, connectors);
    }
  }
  uint8_t* collected =
      std::find(std::begin(connectors), std::end(connectors), connnames::kNoConnector);
  std::sort(connectors, collected);
  for (uint8_t* c = connectors; c != collected; ++c) {
    std::string name;
    if (adapter->getConnectorName(*c, &name) != 0) continue;
    logDebugMessage(4, "Drive deviceID=%d (PdDataKfx::getConnectorName) index=%d name=%s",
                    deviceId_, *c, name.c_str());
    if (text->empty()) {
      *text += name + " ";
    } else if (text->compare(0, name.size(), name) != 0) {
      *text += "& " + name + " ";
    }
  }
  char width[16] = "";
  const uint8_t widthCode = static_cast<uint8_t>(bytes::get8(i, connnames::kNvmeWidth) >> 4);
  if (nvme && adapter->isNvmeWidthsSupported() == 1) {
    if (widthCode != 0) std::snprintf(width, sizeof width, "x%d", connnames::nvmeLanes(widthCode));
  } else if (!noWidth && lanes > 0) {
    std::snprintf(width, sizeof width, "x%d", lanes);
  }
  *text += width;
  logDebugMessage(4, "Drive deviceID=%d (PdDataKfx::getConnectorName) ret with connname=%s",
                  deviceId_, text->c_str());
  return 0;
}

int32_t PdDataKfx::getPDConnectorName(std::string* out) {
  logDebugMessage(3, "Entering PdDataKfx::getPDConnectorName");
  if (out == nullptr || getQvPdInfo() != 0) return 0;
  Adapter* adapter = connnames::adapterOf(getController());
  if (adapter == nullptr) return 0;
  const common::ByteView i(info_);

  // Drives in an enclosure behind an expander count the expander's PHYs, so
  // no lane width is shown for them.
  bool noWidth = false;
  ExtEnclList* enclosures = ExtEnclList::getInstance(getController());
  if (enclosures != nullptr && enclosures->getEnclosureList(getController()) == 0) {
    const uint16_t enclosureId = bytes::get16(i, connnames::kEnclosureId);
    for (uint16_t e = 0; e < enclosures->getEnclCount(); ++e) {
      uint16_t id = kNoEnclDevice;
      const EnclRecord* record = nullptr;
      if (enclosures->getEnclDevId(static_cast<uint8_t>(e), &id) != 0 || id != enclosureId ||
          enclosures->getEnclEntry(static_cast<uint8_t>(e), &record) != 0 || record == nullptr)
        continue;
      noWidth = record->enclType != connnames::kEnclTypeNoSuppress && record->enclSubtype != 5 &&
                record->enclSubtype != 6 &&
                (bytes::get8(i, connnames::kConnectorOfPath) != connnames::kNoConnector ||
                 bytes::get8(i, connnames::kConnectorOfPath + 1) != connnames::kNoConnector);
      break;
    }
  }

  uint8_t more16 = 0, more8 = 0;
  adapter->moreThan16Phys(&more16);
  adapter->moreThan8Phys(&more8);
  logDebugMessage(4,
                  "Drive deviceID=%d (PdDataKfx::getPDConnectorName) ctrlHasMoreThan16Phys=%d "
                  "ctrlHasMoreThan8Phys=%d ",
                  deviceId_, more16, more8);
  const uint64_t path0 = bytes::get64(i, connnames::kSasAddressOfPath);
  const uint64_t path1 = bytes::get64(i, connnames::kSasAddressOfPath + 8);
  std::string name1, name2;
  uint8_t port0 = 0, port1 = 0;
  bool named = false;
  if (more16 != 0) {
    port0 = bytes::get8(i, connnames::kWidePortOfPath);
    port1 = bytes::get8(i, connnames::kWidePortOfPath + 1);
    named = true;
  } else if (more8 != 0) {
    port0 = bytes::get8(i, connnames::kPortsOfPaths) & 0x0F;
    port1 = static_cast<uint8_t>(bytes::get8(i, connnames::kPortsOfPaths) >> 4);
    named = true;
  }
  if (named && path0 != 0) getConnectorName(port0, &name1, noWidth);
  if (named && path1 != 0) getConnectorName(port1, &name2, noWidth);
  logDebugMessage(4,
                  "Drive deviceID=%d (PdDataKfx::getPDConnectorName) path0=%d, path1=%d "
                  "name1=%s, name2=%s",
                  deviceId_, path0 != 0, path1 != 0, name1.c_str(), name2.c_str());
  sortConName(name1, name2, out);
  logDebugMessage(4, "Drive deviceID=%d (PdDataKfx::getPDConnectorName) connName=%s", deviceId_,
                  out->c_str());
  return 0;
}

}  // namespace tolmar
