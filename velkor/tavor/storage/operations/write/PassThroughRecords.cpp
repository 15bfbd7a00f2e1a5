#include "velkor/tavor/storage/operations/write/PassThroughRecords.h"

namespace pass_through {

using Interface::SysMod::Command::TRANSFER_NONE;

bool usable(const Interface::SysMod::Command::BMICRequest& r) {
  if (r.senseBuffer == nullptr || r.senseLength < kBmicSenseMinimum) return false;
  if (r.dataLength > 0xFFFF) return false;  // more than the command block can name
  return r.direction == TRANSFER_NONE || r.dataLength == 0 || r.dataBuffer != nullptr;
}

bool usable(const Interface::SysMod::Command::SCSIRequest& r) {
  if (r.senseBuffer == nullptr || r.senseLength < kScsiSenseMinimum) return false;
  if (r.cdb == nullptr || r.cdbLength < 6 || r.cdbLength > 16) return false;
  return r.direction == TRANSFER_NONE || r.dataLength == 0 || r.dataBuffer != nullptr;
}

bool usable(const Interface::SysMod::Command::ATARequest& r) {
  return r.direction == TRANSFER_NONE || r.dataLength == 0 || r.dataBuffer != nullptr;
}

}  // namespace pass_through
