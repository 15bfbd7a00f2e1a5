// The backplane discovery protocols of a controller's connectors: BMIC read
// 0x83, the sub-command in the address's low byte (0 current, 1 next reboot,
// 3 defaults), answered with the 98-byte protocol data from the storage's
//   "bpProtocols": [{"current", "nextReboot", "defaults", "found"}, ...]
// (one entry per connection number) and "bpRefused": [sub-commands refused].
#pragma once

#include "emulator/bmic/Command.h"
#include "emulator/bmic/Storage.h"

namespace emulator {
class StrictObject;
}

namespace emulator::bmic {

void bpProtocolsFromJson(StrictObject& storage, Storage& out);
std::vector<std::uint8_t> bpDiscoveryReply(const Storage& s, std::uint8_t subCommand);
Rows bpDiscoveryRows();

}  // namespace emulator::bmic
