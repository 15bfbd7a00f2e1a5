#include "emulator/bmic/BpDiscovery.h"

#include <algorithm>
#include <string>

#include "emulator/machine/StrictObject.h"

namespace emulator::bmic {

namespace {

using nlohmann::json;

std::uint8_t protocolByte(StrictObject& o, const std::string& key) {
  const json* v = o.find(key);
  if (v == nullptr) return 0;
  if (!v->is_number_unsigned() || v->get<std::uint64_t>() > 0xFF)
    StrictObject::fail(o.path(key), "expected a number from 0 to 255");
  return static_cast<std::uint8_t>(v->get<std::uint64_t>());
}

void bpDiscovery(Command& c, core::Reply& r) {
  if (c.cdbLength < 10) {
    r.status = kInvalidField;
    return;
  }
  if (!c.controller.storage) {
    r.status = kInvalidOpcode;
    return;
  }
  const Storage& s = *c.controller.storage;
  const std::uint8_t sub = c.cdb[5];
  if ((sub != 0 && sub != 1 && sub != 3) ||
      std::find(s.bpRefused.begin(), s.bpRefused.end(), sub) != s.bpRefused.end()) {
    r.status = kInvalidField;
    return;
  }
  r.data = bpDiscoveryReply(s, sub);
  const std::size_t limit = std::size_t{c.cdb[7]} << 8 | c.cdb[8];
  if (r.data.size() > limit) r.data.resize(limit);
}

}  // namespace

void bpProtocolsFromJson(StrictObject& o, Storage& s) {
  if (const json* list = o.find("bpProtocols")) {
    if (!list->is_array() || list->size() > 16) StrictObject::fail(o.path("bpProtocols"), "expected at most 16 entries");
    for (std::size_t i = 0; i < list->size(); ++i) {
      StrictObject e((*list)[i], o.path("bpProtocols") + "[" + std::to_string(i) + "]");
      StorageBpProtocol p;
      p.current = protocolByte(e, "current");
      p.nextReboot = protocolByte(e, "nextReboot");
      p.defaults = protocolByte(e, "defaults");
      p.found = protocolByte(e, "found");
      e.done();
      s.bpProtocols.push_back(p);
    }
  }
  if (const json* refused = o.find("bpRefused")) {
    if (!refused->is_array()) StrictObject::fail(o.path("bpRefused"), "expected a list of sub-commands");
    for (const json& n : *refused) {
      if (!n.is_number_unsigned() || n.get<std::uint64_t>() > 3)
        StrictObject::fail(o.path("bpRefused"), "expected sub-commands 0, 1 or 3");
      s.bpRefused.push_back(static_cast<std::uint8_t>(n.get<std::uint64_t>()));
    }
  }
}

std::vector<std::uint8_t> bpDiscoveryReply(const Storage& s, std::uint8_t sub) {
  std::vector<std::uint8_t> b(98, 0);
  b[0] = static_cast<std::uint8_t>(s.bpProtocols.size());
  b[1] = 6;
  for (std::size_t n = 0; n < s.bpProtocols.size(); ++n) {
    const StorageBpProtocol& p = s.bpProtocols[n];
    b[2 + 6 * n] = sub == 0 ? p.current : sub == 1 ? p.nextReboot : p.defaults;
    b[3 + 6 * n] = p.found;
  }
  return b;
}

Rows bpDiscoveryRows() {
  return Rows({{{kController, 0x26, 0x83}, "backplane discovery protocol", core::Effect::reads(), bpDiscovery}});
}

}  // namespace emulator::bmic
