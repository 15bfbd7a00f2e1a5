#include "velkor/tavor/command/bmic/BmicTraits.h"

#define TAVOR_BMIC_TRAIT_ROW(name, op, size, length, layout) {#name, op, size, length},
const BmicTraitRow kBmicTraitTable[] = {
    TAVOR_BMIC_TRAITS(TAVOR_BMIC_TRAIT_ROW)
    {"ReadLogicalDriveTrait", 0x20, 512, kNoLengthField},
    {"WriteLogicalDriveTrait", 0x30, 512, kNoLengthField},
};
#undef TAVOR_BMIC_TRAIT_ROW
const std::size_t kBmicTraitCount = sizeof(kBmicTraitTable) / sizeof(kBmicTraitTable[0]);
