// The PCIe link configuration of a controller as shown by "/cx show
// linkconfig": which lane groups use which link configuration now, which are
// pending, and which the controller offers unused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/ByteView.h"
#include "tolmar/infra/Json.h"

namespace tolmar {

// Size of the lane connection record (a 32-bit count, 16-byte lane entries
// from offset 8).
inline constexpr size_t kLaneListSize = 392;

struct LinkConfigItem {
  std::string conn;  // connector names (current and pending only)
  uint8_t configId = 0;
  std::string linkConfig;
};

struct LinkConfigView {
  std::string type;
  std::vector<LinkConfigItem> current;
  std::vector<LinkConfigItem> pending;
  std::vector<LinkConfigItem> available;
};

using ConnectorNameFn = std::function<int32_t(uint8_t index, std::string* name)>;

// The type text of the record's byte 4 (bits 0-2).
std::string linkConfigTypeText(uint8_t typeBits);

// Builds the view from the link configuration record (48-byte head and
// 32-byte entries; the entry count at byte 47 is bounded by the size given)
// and the lane connection record of kLaneListSize bytes.
LinkConfigView buildLinkConfigView(common::ByteView record, size_t size, common::ByteView lanes,
                                   const ConnectorNameFn& connectorName);

// "Current Config", "Link Configuration", "Pending Config", "Available
// Config", the arrays only when they have entries.
void writeLinkConfigMembers(const LinkConfigView& view, json::Object& response);

}  // namespace tolmar
