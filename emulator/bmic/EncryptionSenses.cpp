#include "emulator/bmic/EncryptionSenses.h"

#include "emulator/bmic/AddressedRecords.h"

namespace emulator::bmic {

namespace {

// The record kept for the sub-command, cut to the transfer length; a
// controller that keeps none refuses the field (sense 5/24h), as firmware
// without that encryption feature does. It never answers with one of the
// codes the sender retries on.
void encryptionSense(Command& c, core::Reply& r) {
  if (!answerAddressedRecord(c, r)) r.status = kInvalidField;
}

}  // namespace

Rows encryptionSenseRows() {
  return Rows({
      {{kController, 0x26, 0x1E}, "sense encryption", core::Effect::reads(), encryptionSense},
  });
}

}  // namespace emulator::bmic
