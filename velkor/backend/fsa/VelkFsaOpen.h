// How the back end opens a first-family adapter: through the controller
// interface's open, with this program's build number and connection type 1,
// retrying an adapter that answers "paused" (301) one second later, five
// tries in all (the wait runs on the platform's clock). 1 and 418 are
// success.
#pragma once

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

inline constexpr int kVelkFsaOpenTries = 5;

// access: 0 read-only (discovery), 1 read-write (the write-handle grabber).
// On success handle receives the adapter handle.
FSA_STATUS velkFsaOpen(const char* adapterName, int access, bool disableEventThread, FsaHandle* handle);
