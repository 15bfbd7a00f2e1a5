// The diagnostic text dumps of an adapter: the partition table, the
// container table, the battery and the controller's history buffer, handed
// piece by piece to the caller's output; and FsaDiagnostic, the public call
// that runs them (or has the adapter reconfigure).
//
// Offers: MSC_DumpMassiveTextData, MSC_ShowContainer, MSC_ShowBattery,
// MSC_DumpMonitorArchive, MSC_ResetPrintedContainers, FsaDiagnostic.
#pragma once

#include <cstdint>

#include "velkor/fsa/devices/DumpText.h"
#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr uint32_t kDumpPartitions = 0x1;
inline constexpr uint32_t kDumpContainers = 0x2;
inline constexpr uint32_t kDumpHistoryLastRun = 0x4;
inline constexpr uint32_t kDumpHistory = 0x8;
inline constexpr uint32_t kDumpBattery = 0x10;

// 1, or a raised status (the partition reads, the old log interface's
// reads).
FSA_STATUS MSC_DumpMassiveTextData(FSAAPI_CONTEXT* context, uint32_t options, FsaDumpCallback callback, void* data);
// 1 when container `number` was printed, 0 when it cannot be read, has no
// members (and is no snapshot) or was printed since the last table header.
int MSC_ShowContainer(FSAAPI_CONTEXT* context, FsaDumpCallback callback, void* data, uint32_t number, int header,
                      int numberFirst);
void MSC_ShowBattery(FSAAPI_CONTEXT* context, FsaDumpCallback callback, void* data);
// With option 0x8 the history log: data must point to a record whose first
// u32 receives the length of every piece before the callback gets it.
FSA_STATUS MSC_DumpMonitorArchive(FSAAPI_CONTEXT* context, uint32_t options, FsaDumpCallback callback, void* data);

// type 0 the massive dump with *options, 2 reconfigure (mode 2), 3
// reconfigure (mode 1), 5 the battery text, 6 the monitor archive; other
// types 92. Reconfiguring needs write access (122).
FSA_STATUS FsaDiagnostic(FsaHandle handle, int type, uint32_t* options, FsaDumpCallback callback, void* data);
