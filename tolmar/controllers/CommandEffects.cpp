#include "tolmar/controllers/CommandEffects.h"

#include <algorithm>
#include <iterator>

#include "tolmar/controllers/DcmdOpcodeTable.h"
#include "tolmar/controllers/DpParams.h"

namespace tolmar {

namespace {

// Direct-command records that only commands change, sorted by opcode. Every
// other read the opcode table lists is sent each time it is asked for.
constexpr uint32_t kCachedRecords[] = {
    0x01010000,  // controller information
    0x01020100,  // controller properties
    0x01070200,  // patrol-read properties
    0x010E0201,  // manufacturing: SAS address page
    0x010E0301,  // manufacturing: serial number and date
    0x010E8481,  // OEM id
    0x01140200,  // consistency-check schedule
    0x02010000,  // drive list
    0x02020000,  // drive information
    0x03010000,  // virtual-drive list
    0x03020000,  // virtual-drive information
    0x04010000,  // configuration
    0x05010000,  // energy pack status
    0x09010000,  // enclosure list
};

bool isCachedRecord(uint32_t opcode) {
  return std::binary_search(std::begin(kCachedRecords), std::end(kCachedRecords), opcode);
}

CommandEffect dcmdEffect(const DcmdKfxDpParams& dcmd) {
  const uint32_t opcode = dcmd.getOpcode();
  // The cache-protection module's flash command only reports its size
  // unless mailbox byte 0 is 0, which erases the flash.
  if (opcode == 0x010F0600)
    return (dcmd.getMbox0() & 0xFF) == 0 ? CommandEffect::kMayChange
                                         : CommandEffect::kReadsVolatile;
  // The automatic-configuration record: requests 0 and 3 read it, 1 and 2 write it.
  if (opcode == 0x04070100) {
    const uint32_t request = dcmd.getMbox0();
    return request == 0 || request == 3 ? CommandEffect::kReadsVolatile
                                        : CommandEffect::kMayChange;
  }
  const DcmdOpcodeRule* rule = findDcmdRule(opcode);
  if (rule == nullptr || rule->direction != kFrameFlagRead) return CommandEffect::kMayChange;
  return isCachedRecord(opcode) ? CommandEffect::kReadsRecord : CommandEffect::kReadsVolatile;
}

// ATA commands that only read: IDENTIFY (DEVICE, PACKET DEVICE), the SMART
// reads (READ DATA, READ THRESHOLDS, READ LOG) and the sector reads.
CommandEffect ataEffect(uint8_t command, uint8_t feature) {
  switch (command) {
    case 0xEC:
    case 0xA1:
      return CommandEffect::kReadsRecord;
    case 0xB0:
      return feature == 0xD0 || feature == 0xD1 || feature == 0xD5
                 ? CommandEffect::kReadsVolatile
                 : CommandEffect::kMayChange;
    case 0x20:
    case 0x24:
    case 0x25:
    case 0x60:
    case 0xC8:
      return CommandEffect::kReadsVolatile;
    default:
      return CommandEffect::kMayChange;
  }
}

// SCSI commands that only read: INQUIRY, LOG SENSE, the READs; ATA
// PASS-THROUGH by the ATA command it carries.
CommandEffect cdbEffect(common::ByteView cdb) {
  const uint8_t op = cdb.u8(0).value_or(0xFF);
  switch (op) {
    case 0x12:
      return CommandEffect::kReadsRecord;
    case 0x4D:
    case 0x08:
    case 0x28:
    case 0xA8:
    case 0x88:
      return CommandEffect::kReadsVolatile;
    case 0xA1:  // ATA PASS-THROUGH (12): features byte 3, command byte 9
      if (cdb.size() < 12) return CommandEffect::kMayChange;
      return ataEffect(*cdb.u8(9), *cdb.u8(3));
    case 0x85:  // ATA PASS-THROUGH (16): features byte 4, command byte 14
      if (cdb.size() < 16) return CommandEffect::kMayChange;
      return ataEffect(*cdb.u8(14), *cdb.u8(4));
    default:
      return CommandEffect::kMayChange;
  }
}

}  // namespace

CommandEffect commandEffect(const DpParams* params) {
  if (params == nullptr) return CommandEffect::kMayChange;
  switch (params->getKind()) {
    case kParamDcmd:
      return dcmdEffect(*static_cast<const DcmdKfxDpParams*>(params));
    case kParamDriver:
      return CommandEffect::kReadsVolatile;
    case kParamDcdb:
      return cdbEffect(static_cast<const DcdbKfxDpParams*>(params)->cdb());
    case kParamStp: {
      // Register host-to-device FIS: command byte 2, features byte 3.
      const common::ByteView fis = static_cast<const StpKfxDpParams*>(params)->fis();
      if (fis.size() < 4 || *fis.u8(0) != 0x27) return CommandEffect::kMayChange;
      return ataEffect(*fis.u8(2), *fis.u8(3));
    }
    default:  // SMP, NVMe, the HBA library's requests
      return CommandEffect::kMayChange;
  }
}

}  // namespace tolmar
