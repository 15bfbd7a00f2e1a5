// A discover operation that could not finish (a command failed) reports its
// earlier children of one type again, unchanged, so that the pass does not
// remove devices that still exist only because they could not be read now.
#pragma once

#include "velkor/tavor/core/Device.h"

namespace Operations {

void keepChildrenOfType(Core::Device& parent, const char* type);

}  // namespace Operations
