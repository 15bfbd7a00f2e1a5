// The controller hardware log: the known attributes of its components as
// property lines on the display stream.
#pragma once

#include <cstddef>

namespace velkor::cli {

// Prints the log document (terminated in place while it is read).
void printHardwareLog(char* text, unsigned long length);

}  // namespace velkor::cli
