// The block of one array (drive group) of a second-line controller.
#pragma once

class Array;

namespace velkor::cli {

// Properties, one line per logical drive carved from the array, and its
// member table; nothing for arrays of any other controller.
void printArray(const Array* array);

}  // namespace velkor::cli
