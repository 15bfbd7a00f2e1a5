// A box's SEP types and the records of its backplane controllers (Hollin
// and UBM) in the description, and where SENSE BUS PARAMETERS reports them:
//   "sepTypes": [types of bSEPDeviceTypes from entry 0, at most 16],
//   "sepCount": bSEPCount when it is not the number of SEPs,
//   "hollin": {"application", "bootloader", "type", "inBootloader", "product"},
//   "ubm": {"major", "minor", "vendor", "code", "part", "product"}.
#pragma once

#include <cstdint>
#include <vector>

#include "emulator/bmic/Storage.h"

namespace emulator {
class StrictObject;
}

namespace emulator::bmic {

void backplaneFromJson(StrictObject& box, StorageBox& out);
// Writes bSEPCount, bSEPDeviceTypes and the two records into the reply.
void putBackplane(std::vector<std::uint8_t>& reply, const StorageBox& box);

}  // namespace emulator::bmic
