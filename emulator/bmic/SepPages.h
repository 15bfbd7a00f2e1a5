// What an enclosure processor behind the controller answers about its
// parts: READ BUFFER D0h (the parts' versions) and the SES configuration
// page, from its drive entry in the controller's storage description.
#pragma once

#include "emulator/bmic/Command.h"

namespace emulator::bmic {

Rows sepRows();

}  // namespace emulator::bmic
