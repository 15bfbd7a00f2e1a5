#include "tolmar/processors/system/OverviewTexts.h"

namespace tolmar::overview {

std::optional<std::string> batteryStateText(uint32_t state) {
  switch (state) {
    case 0:
      return "Msng";
    case 1:
      return "Opt";
    case 2:
      return "Fld";
    case 3:
    case 5:
    case 6:
    case 7:
      return "Dgd";
    case 4:
      return "NdAtn";
    case 255:
      return "Unkwn";
    default:
      return std::nullopt;
  }
}

std::string batteryStatusWordText(uint32_t word) {
  if (word & (1u << 0)) return "Msng";
  if (word & (1u << 3)) return "Chrg";
  if (word & (1u << 9)) return "Fld";
  if (word & (1u << 10)) return "Fld";
  if (word & (1u << 19)) return "MsngCbl";
  return "Opt";
}

std::string lullShiftText(bool unconfigured, bool hotSpareDisabled, bool vdPowerSaving) {
  if (unconfigured) {
    if (!hotSpareDisabled) return vdPowerSaving ? "All" : "1&2";
    return vdPowerSaving ? "1&3" : "1";
  }
  if (!hotSpareDisabled) return vdPowerSaving ? "2&3" : "2";
  return vdPowerSaving ? "3" : "-";
}

std::string healthText(int32_t status) {
  switch (status) {
    case 2:
      return "Safe";
    case 1:
      return "NdAtn";
    case 15:
      return "Fld";
    case 3:
      return "CertProv";
    default:
      return "Opt";
  }
}

std::string modelText(const std::string& productName) {
  std::string out;
  for (char c : productName) {
    if (c != ' ') out += c;
  }
  return out;
}

}  // namespace tolmar::overview
