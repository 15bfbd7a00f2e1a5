// Stand-in for the HBA controller library on an emulated machine: the two
// variants' command entries answer the 40-byte request record from the
// machine's "hba" controllers. Without an emulated machine they answer as a
// library that cannot start.
#pragma once

#include <cstdint>

extern "C" {
uint32_t emulatedHbaLibraryIT(void* request);
uint32_t emulatedHbaLibraryIR3(void* request);
}
