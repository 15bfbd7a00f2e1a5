// Model names of the HBA controller chips, by PCI device id.
#include <cstddef>

#include "tolmar/processors/system/ShowSystemCp.h"

namespace tolmar {

namespace {

struct ChipName {
  uint16_t deviceId;
  const char* name;
};

constexpr ChipName kChipNames[] = {
    {0x7B00, "ZH2004"}, {0x7B01, "ZH2008"}, {0x7B04, "ZH2104"}, {0x7B05, "ZH2108"},
    {0x7B06, "ZH2116"}, {0x7B07, "ZH2124"}, {0x7B1A, "ZH3004"}, {0x7B1B, "ZH3008"},
    {0x7B1C, "ZH3016"}, {0x7B1D, "ZH3024"}, {0x7B1E, "ZH3104"}, {0x7B1F, "ZH3108"},
    {0x7B30, "ZH3208"}, {0x7B31, "ZH3216"}, {0x7B32, "ZH3224"}, {0x7B33, "ZH3408"},
    {0x7B34, "ZH3416"}, {0x7B35, "ZH3424"}, {0x7B36, "ZH3508"}, {0x7B37, "ZH3516"},
    {0x7B38, "ZH3524"}, {0x7B39, "ZH3532"}, {0x7B40, "ZH3608"}, {0x7B41, "ZH3616"},
    {0x7B42, "ZH3624"}, {0x7B51, "ZH3808"}, {0x7B52, "ZH3808"},
};

// Two chips share each of these ids; sixteen PHYs name the first.
constexpr uint16_t kSharedIds[] = {0x7B55, 0x7B56};
constexpr const char* kSixteenPhyChip = "ZH3816";
constexpr const char* kOtherChip = "ZH3824";

}  // namespace

std::string ShowSystemCp::chipName(uint16_t deviceId, uint8_t phyCount) {
  for (const ChipName& chip : kChipNames) {
    if (chip.deviceId == deviceId) return chip.name;
  }
  for (uint16_t shared : kSharedIds) {
    if (shared == deviceId) return phyCount == 16 ? kSixteenPhyChip : kOtherChip;
  }
  return "UNKNOWN";
}

}  // namespace tolmar
