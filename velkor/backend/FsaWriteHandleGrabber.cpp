#include "velkor/backend/FsaWriteHandleGrabber.h"

#include "velkor/support/StorDebug.h"

FsaWriteHandleGrabber::FsaWriteHandleGrabber(const RaidObject*, Ret*) {
  StorDebugTracer trace(KESTLIB_TYPE_VELK, 0x20,
                        "FsaWriteHandleGrabber::FsaWriteHandleGrabber(const RaidObject * "
                        "pRaidObject, Ret *pRetOUT)");
  // Opening a controller's adapter for writing comes with the first-family
  // controller interface, which this build does not have yet: no handle is
  // handed out, so no write is ever reported as done.
}
