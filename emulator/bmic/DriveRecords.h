// What a drive of the storage description adds to its answers:
//   "status": {"<offset>": "hex bytes", ...} laid over its IDENTIFY PHYSICAL
//             DRIVE answer (any field of the 3072-byte record),
//   "records": {"0xA0": "hex", "0x84": "hex"} the answers of SENSE MNP
//             STATISTICS and GET EXTENDED DRIVE DATA addressed to it (bytes
//             2 and 9); a drive without one refuses that read.
#pragma once

#include <cstdint>
#include <vector>

#include "emulator/bmic/Command.h"
#include "emulator/bmic/Storage.h"

namespace emulator {
class StrictObject;
}

namespace emulator::bmic {

void driveRecordsFromJson(StrictObject& drive, StorageDrive& out);
void putStatusBytes(std::vector<std::uint8_t>& reply, const StorageDrive& drive);
Rows driveRecordRows();

}  // namespace emulator::bmic
