// The process-wide handle table: adapter handles (4096, 4097, ... in
// creation order, never given out twice) mapped to their contexts. The table
// owns the contexts it holds.
//
// Offers: UtilCreateHandle, UtilGetContextFromHandle, UtilDeleteHandle,
// UtilFreeHandleResources and the public lookups FsaGetHandleFromIndex,
// FsaGetHandleFromSerial and FsaGetIndexFromSerial.
#pragma once

#include <memory>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr uint64_t kFsaFirstHandle = 4096;

// Enters the context; its handle (also stored in context->handle), or null
// when the table cannot grow (the context is then destroyed).
FsaHandle UtilCreateHandle(std::unique_ptr<FSAAPI_CONTEXT> context);
// The context of the handle, or null.
FSAAPI_CONTEXT* UtilGetContextFromHandle(FsaHandle handle);
// Removes the handle and destroys its context; an unknown handle changes nothing.
void UtilDeleteHandle(FsaHandle handle);
// Empties the table (destroying every context) and starts again at 4096; 1.
int UtilFreeHandleResources();

FSA_STATUS FsaGetHandleFromIndex(FsaHandle handle, unsigned index, FsaHandle* out);
FSA_STATUS FsaGetHandleFromSerial(FsaHandle handle, int serial, FsaHandle* out);
FSA_STATUS FsaGetIndexFromSerial(FsaHandle handle, int serial, int* out);
