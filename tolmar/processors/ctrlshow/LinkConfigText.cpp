#include "tolmar/processors/ctrlshow/LinkConfigText.h"

#include <algorithm>
#include <cstdio>

#include "tolmar/controllers/Bytes.h"
#include "tolmar/infra/DebugLog.h"

namespace tolmar {

namespace {

constexpr size_t kHeadSize = 48;
constexpr size_t kEntrySize = 32;
constexpr size_t kMaxLinksPerEntry = kEntrySize - 16;
constexpr uint32_t kMaxLanes = (kLaneListSize - 8) / 16;
constexpr uint8_t kNone = 0xFF;

uint32_t laneCount(common::ByteView lanes) { return std::min(bytes::get32(lanes, 0), kMaxLanes); }

uint8_t connectorOfLane(common::ByteView lanes, uint32_t lane) {
  return bytes::get8(lanes, 19 + 16 * lane);
}

// "first-last:xwidth" per link, lanes counted from first.
std::string linkText(common::ByteView entry, uint32_t first) {
  std::string text;
  const uint8_t links = std::min<size_t>(bytes::get8(entry, 15), kMaxLinksPerEntry);
  char item[48];
  for (uint8_t k = 0; k < links; ++k) {
    const uint32_t width = bytes::get8(entry, 16 + k);
    if (!text.empty()) text += ',';
    std::snprintf(item, sizeof item, "%u-%u:x%u", first, first + width - 1, width);
    text += item;
    first += width;
  }
  return text;
}

uint32_t laneSpan(common::ByteView entry) {
  uint32_t total = 0;
  const uint8_t links = std::min<size_t>(bytes::get8(entry, 15), kMaxLinksPerEntry);
  for (uint8_t k = 0; k < links; ++k) total += bytes::get8(entry, 16 + k);
  return total;
}

// The names of the connectors the link's own lanes lie on: the connector of
// its first lane and the first other one among its later lanes.
std::string connectorText(common::ByteView entry, uint32_t first, common::ByteView lanes,
                          const ConnectorNameFn& connectorName) {
  const uint32_t count = laneCount(lanes);
  uint8_t conn0 = first < count ? connectorOfLane(lanes, first) : kNone;
  uint8_t conn1 = kNone;
  const uint32_t end = std::min(count, first + laneSpan(entry));
  for (uint32_t lane = first + 1; lane < end; ++lane) {
    if (connectorOfLane(lanes, lane) != conn0) {
      conn1 = connectorOfLane(lanes, lane);
      logDebugMessage(4, "SwCtPrCp::generateLinkConfig ConnIndx1:%d ", conn1);
      break;
    }
  }
  std::string text;
  for (uint8_t conn : {conn0, conn1}) {
    if (conn == kNone) continue;
    std::string name;
    if (connectorName(conn, &name) != 0 || name.empty()) name = "Unknown";
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

LinkConfigItem generateLinkConfig(common::ByteView entry, uint32_t groupFirstLane,
                                  common::ByteView lanes, const ConnectorNameFn& connectorName) {
  const uint32_t first = groupFirstLane + bytes::get8(entry, 1);
  LinkConfigItem item;
  item.conn = connectorText(entry, first, lanes, connectorName);
  item.configId = bytes::get8(entry, 0);
  item.linkConfig = linkText(entry, first);
  logDebugMessage(4, "SwCtPrCp::generateLinkConfig connName=%s idx=%d lnkCfg=%s", item.conn.c_str(),
                  item.configId, item.linkConfig.c_str());
  return item;
}

json::Array toArray(const std::vector<LinkConfigItem>& items, bool withConn) {
  json::Array array;
  for (const LinkConfigItem& item : items) {
    json::Object object;
    if (withConn) object["Conn"] = item.conn;
    object["ConfigID"] = json::Number(item.configId);
    object["LinkConfig"] = item.linkConfig;
    array.Insert(object);
  }
  return array;
}

}  // namespace

std::string linkConfigTypeText(uint8_t typeBits) {
  static const char* const kTypes[] = {"Not Supported", "Homogeneous", "Heterogeneous"};
  const uint8_t type = typeBits & 0x07;
  return type < 3 ? kTypes[type] : "Unknown";
}

LinkConfigView buildLinkConfigView(common::ByteView record, size_t size, common::ByteView lanes,
                                   const ConnectorNameFn& connectorName) {
  LinkConfigView view;
  view.type = linkConfigTypeText(bytes::get8(record, 4));
  // Entries lie within the bytes the firmware returned, whatever size is claimed.
  if (size > record.size()) size = record.size();
  const size_t room = size > kHeadSize ? (size - kHeadSize) / kEntrySize : 0;
  const size_t count = std::min<size_t>(bytes::get8(record, 47), room);
  std::vector<bool> inUse(count, false);
  for (uint32_t g = 0; g < 8; ++g) {
    const uint8_t current = bytes::get8(record, 15 + g);
    const uint8_t pending = bytes::get8(record, 31 + g);
    for (size_t j = 0; j < count; ++j) {
      const common::ByteView entry = bytes::entry(record, kHeadSize + kEntrySize * j, kEntrySize);
      logDebugMessage(4,
                      "SwCtPrCp::processShowLinkInfo linkConfig->currentCSWConfig[%u]=%d, "
                      "linkCfgInfo[%zu].linkConfigIndex=%d",
                      g, current, j, bytes::get8(entry, 0));
      logDebugMessage(4,
                      "SwCtPrCp::processShowLinkInfo linkConfig->pendingCSWConfig[%u]=%d, "
                      "linkCfgInfo[%zu].linkConfigIndex=%d",
                      g, pending, j, bytes::get8(entry, 0));
      if (current != kNone && current == bytes::get8(entry, 0)) {
        view.current.push_back(generateLinkConfig(entry, 8 * g, lanes, connectorName));
        inUse[j] = true;
      } else if (pending != kNone && pending == bytes::get8(entry, 0)) {
        view.pending.push_back(generateLinkConfig(entry, 8 * g, lanes, connectorName));
      }
    }
  }
  for (size_t j = 0; j < count; ++j) {
    if (inUse[j]) continue;
    const common::ByteView entry = bytes::entry(record, kHeadSize + kEntrySize * j, kEntrySize);
    LinkConfigItem item;
    item.configId = bytes::get8(entry, 0);
    item.linkConfig = linkText(entry, bytes::get8(entry, 1));
    view.available.push_back(item);
  }
  return view;
}

void writeLinkConfigMembers(const LinkConfigView& view, json::Object& response) {
  if (!view.current.empty()) response["Current Config"] = toArray(view.current, true);
  response["Link Configuration"] = view.type;
  if (!view.pending.empty()) response["Pending Config"] = toArray(view.pending, true);
  if (!view.available.empty()) response["Available Config"] = toArray(view.available, false);
}

}  // namespace tolmar
