// Answers of the emulated firmware grouped by what they serve. Each returns
// false when it does not handle the opcode, so that the next group (and in
// the end the stored records and the "invalid opcode" status) can answer.
#pragma once

#include <cstdint>
#include <vector>

#include "emulator/dcmd/Firmware.h"

namespace emulator::zorvath {

// Controller properties, battery, alarm, event log, BIOS, patrol read,
// schedules, limits, connectors, pages, keys and diagnostics.
bool answerControllerSettings(Machine& m, size_t index, uint32_t opcode, const uint8_t* mbox,
                              const std::vector<uint8_t>& dataOut, DcmdReply& r);
// Capability queries, second-set settings and controller commands (HA,
// maintenance, auto-configuration, personality, snapshots dump, security).
bool answerControllerQueries(Machine& m, size_t index, uint32_t opcode, const uint8_t* mbox,
                             const std::vector<uint8_t>& dataOut, DcmdReply& r);
// Configuration changes: foreign configurations, adding and committing
// virtual drives, spin-up.
bool answerConfiguration(Machine& m, size_t index, uint32_t opcode, const uint8_t* mbox,
                         const std::vector<uint8_t>& dataOut, DcmdReply& r);
// Enclosure lists, enclosure devices' information and their drive-list entries.
bool answerEnclosures(Machine& m, size_t index, uint32_t opcode, const uint8_t* mbox,
                      const std::vector<uint8_t>& dataOut, DcmdReply& r);

}  // namespace emulator::zorvath
