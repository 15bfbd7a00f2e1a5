// What each direct-command opcode transfers: data length, direction and the
// mailbox byte the firmware expects to be 1.
#pragma once

#include <cstdint>

namespace tolmar {

enum DcmdLengthRule : uint8_t {
  kFixed,    // the table's length whatever the caller gave
  kGiven,    // the caller's length
  kGivenOr,  // the caller's length, or the table's when the caller gave 0
  kNoEntry,  // no length recorded: the caller's length (never a blind 64 KiB)
};

struct DcmdOpcodeRule {
  uint32_t opcode;
  DcmdLengthRule rule;
  uint32_t length;
  uint16_t direction;        // kFrameFlagRead / kFrameFlagWrite bits
  int8_t forcedMailboxByte;  // -1 none
};

// The rule of a listed opcode, or nullptr.
const DcmdOpcodeRule* findDcmdRule(uint32_t opcode);

// Length the frame carries for the opcode given the caller's length. An
// opcode the table does not know transfers the caller's length.
uint32_t dcmdDataLength(uint32_t opcode, uint32_t given);
// Direction bits (read when the table has no entry).
uint16_t dcmdDirection(uint32_t opcode);

}  // namespace tolmar
