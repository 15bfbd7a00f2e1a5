#include "emulator/bmic/AddressedRecords.h"

namespace emulator::bmic {

namespace {

std::uint32_t addressOf(const Command& c) {
  return std::uint32_t{c.cdb[2]} << 24 | std::uint32_t{c.cdb[3]} << 16 | std::uint32_t{c.cdb[4]} << 8 | c.cdb[5];
}

void cutToTransfer(const Command& c, core::Reply& r) {
  const std::size_t limit = std::size_t{c.cdb[7]} << 8 | c.cdb[8];
  if (r.data.size() > limit) r.data.resize(limit);
}

// The record kept for the opcode and the block's address word (bytes 2-5,
// most significant first), else the record kept for the opcode alone, cut to
// the transfer length (bytes 7-8); a controller without either refuses the
// field.
void addressedRead(Command& c, core::Reply& r) {
  if (c.cdbLength < 10) {
    r.status = kInvalidField;
    return;
  }
  auto it = c.controller.addressedRecords.find({c.cdb[6], addressOf(c)});
  if (it != c.controller.addressedRecords.end()) {
    r.data = it->second;
  } else if (auto kept = c.controller.records.find(c.cdb[6]); kept != c.controller.records.end()) {
    r.data = kept->second;  // one record for every address
  } else {
    r.status = kInvalidField;
    return;
  }
  cutToTransfer(c, r);
}

}  // namespace

bool answerAddressedRecord(Command& c, core::Reply& r) {
  if (c.cdbLength < 10) return false;
  auto it = c.controller.addressedRecords.find({c.cdb[6], addressOf(c)});
  if (it == c.controller.addressedRecords.end()) return false;
  r.data = it->second;
  cutToTransfer(c, r);
  return true;
}

Rows addressedRecordRows() {
  return Rows({
      {{kController, 0x26, 0x80}, "sense out-of-band management", core::Effect::reads(), addressedRead},
      {{kController, 0x26, 0xEE}, "sense power mode", core::Effect::reads(), addressedRead},
  });
}

}  // namespace emulator::bmic
