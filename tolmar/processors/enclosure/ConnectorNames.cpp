// Through which controller connectors an enclosure is reached: the names of
// the connectors carrying each of its SAS paths, joined for a multipath
// enclosure.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/controllers/DiscoverySwitches.h"
#include "tolmar/infra/DebugLog.h"
#include "tolmar/infra/Messages.h"
#include "tolmar/model/Adapter.h"
#include "tolmar/model/ExtEnclList.h"
#include "tolmar/model/SnapShotVuruZivager.h"
#include "tolmar/processors/enclosure/ShowEncInfoCp.h"

namespace tolmar {

namespace {

constexpr size_t kConnectorSetRoom = 24;
constexpr size_t kEnclLaneListSize = 392;
constexpr size_t kLaneEntries = 24;
constexpr uint8_t kNoConnector = 0xFF;

bool isBlankChar(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Adds a connector index to the set unless present; a full set takes no more.
void addConnector(std::vector<uint8_t>& set, uint8_t index) {
  for (uint8_t& slot : set) {
    if (slot == index) return;
    if (slot == kNoConnector) {
      slot = index;
      return;
    }
  }
}

Adapter* adapterOf(SnapShotVuruZivager* manager) {
  Adapter* adapter = nullptr;
  if (manager == nullptr || manager->getAdapter(&adapter) != 0) return nullptr;
  return adapter;
}

}  // namespace

void ShowEncInfoCp::blankOrTrimText(std::string& text) {
  if (std::all_of(text.begin(), text.end(), isBlankChar)) {
    text = " ";
    return;
  }
  while (!text.empty() && isBlankChar(text.back())) text.pop_back();
}

int32_t ShowEncInfoCp::parseConnectorNumbers(const std::string& text, int32_t* first,
                                             int32_t* second) {
  *first = *second = -1;
  size_t i = 0;
  int32_t numbers[2] = {-1, -1};
  for (int n = 0; n < 2; ++n) {
    while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == text.size()) break;
    int64_t value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      value = std::min<int64_t>(value * 10 + (text[i] - '0'), INT32_MAX);
      ++i;
    }
    numbers[n] = static_cast<int32_t>(value);
  }
  if (i != text.size() || numbers[0] < 0 || numbers[1] < 0 || numbers[0] == numbers[1]) return 1;
  *first = numbers[0];
  *second = numbers[1];
  return 0;
}

int32_t ShowEncInfoCp::joinConnectorNames(const std::string& a, const std::string& b,
                                          std::string* out) {
  int32_t a1 = -1, a2 = -1, b1 = -1, b2 = -1;
  parseConnectorNumbers(a, &a1, &a2);
  parseConnectorNumbers(b, &b1, &b2);
  if (a1 < 0 || b1 < 0) {
    if (!a.empty() && !b.empty()) {
      bool bFirst = std::strcmp(b.c_str(), a.c_str()) < 0;
      *out = bFirst ? b + " & " + a : a + " & " + b;
    } else if (!a.empty() || !b.empty()) {
      *out = a.empty() ? b : a;
    }
    return 0;
  }
  *out = a1 > b1 ? b + " & " + a : a + " & " + b;
  return 0;
}

void ShowEncInfoCp::getConnameAndPhyInfo(uint8_t port, uint8_t subtype, std::string* out,
                                         SnapShotVuruZivager* manager) {
  logDebugMessage(3, "Entering ShowEncInfoCp::getConnameAndPhyInfo enclSubType=%d portno=%d",
                  subtype, port);
  Adapter* adapter = adapterOf(manager);
  uint32_t phyCount = 0;
  uint8_t connectorCount = 0;
  int32_t st = adapter == nullptr ? -1 : adapter->getPhyCount(&phyCount);
  if (st == 0) st = adapter->getConnectorCount(&connectorCount);
  if (st != 0) {
    logDebugMessage(3, "Exiting ShowEncInfoCp::getConnameAndPhyInfo retcode=%d", st);
    return;
  }
  std::vector<uint8_t> set(std::min<size_t>(connectorCount, kConnectorSetRoom), kNoConnector);
  uint32_t width = 0;
  if (subtype == 7) {
    uint8_t lanes[kEnclLaneListSize] = {};
    if (adapter->getAllLaneConnectionInfo(lanes) == 0) {
      uint32_t count = std::min<uint32_t>(bytes::get32(lanes, 0), kLaneEntries);
      for (uint32_t l = 0; l < count; ++l) {
        const uint8_t* e = lanes + 8 + 16 * l;
        bool connected = (e[13] & 0x80) != 0;
        if (!connected || ((e[13] >> 1) & 0x3F) != port) continue;
        ++width;
        addConnector(set, e[11]);
      }
    }
  } else {
    for (uint32_t p = 0; p < phyCount; ++p) {
      uint32_t phyPort = 0;
      uint8_t connector = kNoConnector;
      uint64_t address = 0;
      if (adapter->getSASPortNumber(p, &phyPort) != 0 ||
          adapter->getConnectorIndex(p, &connector) != 0 ||
          adapter->getSASAddress(p, &address) != 0)
        continue;
      if (address == 0 || phyPort != port) continue;
      ++width;
      addConnector(set, connector);
    }
  }
  set.erase(std::remove(set.begin(), set.end(), kNoConnector), set.end());
  if (set.size() >= 2) std::sort(set.begin(), set.end());
  bool first = true;
  for (uint8_t k : set) {
    std::string name;
    if (adapter->getConnectorName(k, &name) != 0) continue;
    if (first) {
      if (set.size() >= 2 || oem3Wording)
        *out = name + " ";
      else
        *out = formatText("%s x%u", name.c_str(), width);
      first = false;
    } else {
      *out += oem3Wording ? "& " + name + " " : formatText("& %s x%u", name.c_str(), width);
    }
  }
  logDebugMessage(4, "ShowEncInfoCp::getConnameAndPhyInfo name=%s", out->c_str());
}

void ShowEncInfoCp::getConnectorname(uint16_t deviceId, uint8_t subtype, std::string* out,
                                     SnapShotVuruZivager* manager) {
  logDebugMessage(3, "Entering ShowEncInfoCp::getConnectorname");
  Adapter* adapter = adapterOf(manager);
  const std::vector<uint8_t>* info = nullptr;
  if (adapter == nullptr || enclosureInfo(deviceId, manager, &info) != 0) return;
  EnclosureCapabilities caps;
  readEnclosureCapabilities(adapter, &caps);
  std::string names[2];
  const common::ByteView rec(*info);
  for (int path = 0; path < 2; ++path) {
    if (bytes::get64(rec, 200 + 8 * path) == 0) continue;
    if (caps.moreThan16Phys)
      getConnameAndPhyInfo(bytes::get8(rec, 196 + path), subtype, &names[path], manager);
    else if (caps.moreThan8Phys)
      getConnameAndPhyInfo(static_cast<uint8_t>((bytes::get8(rec, 166) >> (4 * path)) & 0x0F),
                           subtype, &names[path], manager);
  }
  if (!names[0].empty() && !names[1].empty())
    joinConnectorNames(names[0], names[1], out);
  else if (!names[0].empty() || !names[1].empty())
    *out = names[0].empty() ? names[1] : names[0];
  else if (!oem3Wording)
    *out = "Internal";
  logDebugMessage(4, "ShowEncInfoCp::getConnectorname %s %s", names[0].c_str(), names[1].c_str());
}

bool ShowEncInfoCp::isEnclDeviceInMultiPath(uint16_t deviceId, SnapShotVuruZivager* manager) {
  logDebugMessage(3, "Entering ShowEncInfoCp::isEnclDeviceInMultiPath");
  Adapter* adapter = adapterOf(manager);
  if (adapter == nullptr) return false;
  EnclosureCapabilities caps;
  if (readEnclosureCapabilities(adapter, &caps) != 0 || !caps.enumeration || !caps.partnerDevId)
    return false;
  const std::vector<uint8_t>* info = nullptr;
  if (enclosureInfo(deviceId, manager, &info) != 0) return false;
  const common::ByteView rec(*info);
  uint16_t partner = bytes::get16(rec, encl::kPartnerOffset);
  logDebugMessage(4, "ShowEncInfoCp::isEnclDeviceInMultiPath partner=%d idx0=%d idx1=%d", partner,
                  bytes::get8(rec, 194), bytes::get8(rec, 195));
  if (partner != kNoEnclDevice ||
      (bytes::get8(rec, 194) != kNoConnector && bytes::get8(rec, 195) != kNoConnector))
    return true;
  logDebugMessage(4, "Exiting ShowEncInfoCp::isEnclDeviceInMultiPath with false");
  return false;
}

void ShowEncInfoCp::getEnclConnectorText(uint16_t deviceId, uint8_t subtype, uint16_t partnerId,
                                         std::string* out, SnapShotVuruZivager* manager) {
  std::string own, partner;
  getConnectorname(deviceId, subtype, &own, manager);
  getConnectorname(partnerId, subtype, &partner, manager);
  if (isEnclDeviceInMultiPath(deviceId, manager))
    joinConnectorNames(own, partner, out);
  else
    *out = own;
}

}  // namespace tolmar
