// The device tree's trace lines, by category bit mask. They go to the
// library's debug logger.
#pragma once

#include <string>

namespace Core {

enum TraceCategory : unsigned {
  TRACE_COMMAND_LINE = 0x1,
  TRACE_REENUMERATE = 0x4,
  TRACE_OPERATION_FILTER = 0x1004,
};

void trace(unsigned category, const std::string& text);

}  // namespace Core
