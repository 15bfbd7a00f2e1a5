// The public calls that hand out the general-information record (refreshed
// from the firmware first) and the dynamic adapter properties.
#pragma once

#include <cstdint>

#include "velkor/fsa/adapter/FsaGeneralInfo.h"
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

// skip non-zero leaves out the re-reads of 706/803, 906, 703 and the cache policy.
void FsaGetGeneralInformation2(FsaHandle handle, FSA_GENERAL_INFO2* out, int skip);
FSA_STATUS FsaGetGeneralInformation2Ex(FsaHandle handle, unsigned adapterIndex, FSA_GENERAL_INFO2* out,
                                       int skip);
void FsaGetGeneralInformation(FsaHandle handle, FSA_GENERAL_INFO* out);
// 1, 31 without feature bit 16, 72 for a non-zero status word, or the transport's status.
FSA_STATUS SendGetDynamicAdapterPropertiesFib(FSAAPI_CONTEXT* context, uint8_t* out480);
