// Adapter-initiated FIBs (AIFs): the 512-byte frame of a scripted event as
// an event channel hands it out. The header's Size is the length from FIB
// byte 0 (40 + 48 per job-progress report), the AIF command is at byte 32
// and its payload starts at byte 40.
#pragma once

#include <cstdint>
#include <vector>

#include "common/ByteView.h"
#include "emulator/fsa/State.h"

namespace emulator::fsa {

std::vector<std::uint8_t> aifFrame(const AifEvent& event);

// A task's 48-byte progress report, as the job-progress event and the task
// status commands carry it.
void putJobReport(common::ByteWriter out, const Job& j);

}  // namespace emulator::fsa
