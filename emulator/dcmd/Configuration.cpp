#include "emulator/dcmd/Records.h"
#include "emulator/dcmd/SectionAnswers.h"

namespace emulator::zorvath {

bool answerConfiguration(Machine&, size_t, uint32_t, const uint8_t*, const std::vector<uint8_t>&, DcmdReply&) {
  return false;
}

}  // namespace emulator::zorvath
