// Legend texts printed under the drive and virtual-drive tables of the
// controller shows, in the default and the alternative (OEM 3) wording.
#pragma once

#include <string>

namespace tolmar::legends {

// The drive table's legend.
std::string pdInfo(bool altWording);
// The virtual-drive table's legend for a legend kind (the controller's OEM
// id): the alternative wording has one legend; kind 2 has its own.
std::string vdInfo(bool altWording, int kind);

}  // namespace tolmar::legends
