#include "velkor/tavor/core/Trace.h"

namespace Core {

// The library's debug logger is not part of this build yet: its sinks are
// where these lines will go. Until then nothing is written.
void trace(unsigned, const std::string&) {}

}  // namespace Core
