// BMIC reads whose address word selects what the controller reports (the
// out-of-band management senses of opcode 80h, the power-mode senses of
// EEh): answered from the
// controller's addressed records.
#pragma once

#include "emulator/bmic/Command.h"

namespace emulator::bmic {

Rows addressedRecordRows();

// Answers a read from the record kept for its opcode and address word (bytes
// 2-5), cut to the transfer length; false, answering nothing, when the
// controller keeps none.
bool answerAddressedRecord(Command& c, core::Reply& r);

}  // namespace emulator::bmic
