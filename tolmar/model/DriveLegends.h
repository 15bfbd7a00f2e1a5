// Legend texts printed under the drive, JBOD and emulated-drive tables, in
// the default and the alternative (OEM 3) wording.
#pragma once

#include <string>

namespace tolmar {

// The drive table's legend.
std::string pdInfoLegendText(bool altWording);
// The JBOD table's legend of the controller views (drive rows or JBOD rows).
std::string jbodInfoLegendText(bool altWording);
// The legend of a table of JBOD volumes: emulated drives or JBOD drives.
std::string epdInfoLegendText(bool altWording, bool epdTable);

}  // namespace tolmar
