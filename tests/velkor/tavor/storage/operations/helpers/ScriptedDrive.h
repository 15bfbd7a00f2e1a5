// A physical drive whose BMIC, SCSI and ATA faces answer from the test's
// scripts instead of a device node, and record what was sent: each BMIC
// frame as its opcode and data-out bytes, each SCSI command as its CDB,
// each ATA command as its register block.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "velkor/tavor/command/ata/ATACommand.h"
#include "velkor/tavor/command/bmic/BmicCommand.h"
#include "velkor/tavor/command/scsi/ScsiCommand.h"
#include "velkor/tavor/storage/schema/PhysicalDrive.h"

namespace scripted {

using Bytes = std::vector<uint8_t>;

struct BmicFrame {
  uint8_t opcode;
  bool out;
  Bytes data;  // data-out bytes (empty for reads)
};

class ScriptedDrive : public Schema::PhysicalDrive {
 public:
  explicit ScriptedDrive(uint16_t number) : Schema::PhysicalDrive("scripted", number, DATA) {}

  // Answers by opcode: the bytes read back (cut to the buffer); absent: the
  // command fails with CHECK CONDITION.
  std::map<uint8_t, Bytes> bmicReplies;
  // SCSI: given the CDB, fill the buffer; return the SCSI status (0 GOOD,
  // 2 CHECK CONDITION with `sense`), or -1 for a transport failure.
  std::function<int(const Bytes& cdb, uint8_t* data, uint32_t length, Bytes& sense)> scsi;
  // ATA: given the register block, fill the data and the 11 returned
  // registers; false: the command did not complete.
  std::function<bool(const uint8_t* registers, uint8_t* data, uint32_t length, uint8_t* returned)> ata;

  mutable std::vector<BmicFrame> bmicSent;
  mutable std::vector<Bytes> scsiSent;
  mutable std::vector<Bytes> ataSent;
  mutable std::map<uint8_t, uint32_t> sizes;

  bool sendBMICCommand(BmicCommand& command) const override {
    auto& r = command.Request();
    const bool out = r.direction != Interface::SysMod::Command::TRANSFER_IN;
    bmicSent.push_back({r.command, out, out && r.dataBuffer ? Bytes(r.dataBuffer, r.dataBuffer + r.dataLength) : Bytes()});
    if (out) return true;
    auto it = bmicReplies.find(r.command);
    if (it == bmicReplies.end()) {
      r.scsiStatus = 2;
      return false;
    }
    std::memset(r.dataBuffer, 0, r.dataLength);
    if (!it->second.empty())
      std::memcpy(r.dataBuffer, it->second.data(), std::min<std::size_t>(r.dataLength, it->second.size()));
    return true;
  }
  uint32_t readSizeFromCacheFor(const uint8_t& opcode) override { return sizes[opcode]; }
  void WriteSizeToCacheFor(const uint8_t& opcode, const uint32_t& size) override { sizes[opcode] = size; }

  bool sendSCSICommand(ScsiCommand& command) const override {
    auto* r = command.Request();
    Bytes cdb(r->cdb, r->cdb + r->cdbLength);
    scsiSent.push_back(cdb);
    if (!scsi) return false;
    Bytes sense;
    const int status = scsi(cdb, r->dataBuffer, r->dataLength, sense);
    if (status < 0) {
      r->lowLevelStatus = 5;
      return false;
    }
    r->scsiStatus = static_cast<uint8_t>(status);
    if (r->senseBuffer && !sense.empty())
      std::memcpy(r->senseBuffer, sense.data(), std::min<std::size_t>(r->senseLength, sense.size()));
    return status == 0;
  }

  bool sendATACommand(ATACommand& command) const override {
    auto& r = command.Request();
    ataSent.push_back(Bytes(r.registers, r.registers + 16));
    if (!ata) return false;
    return ata(r.registers, r.dataBuffer, r.dataLength, r.registers + ata_register::RETURNED);
  }
};

inline Bytes fixedSense(uint8_t key, uint8_t asc, uint8_t ascq) {
  Bytes s(18, 0);
  s[0] = 0x70;
  s[2] = key;
  s[7] = 10;
  s[12] = asc;
  s[13] = ascq;
  return s;
}

}  // namespace scripted
