#include "velkor/raidlib/Kestlib.h"

#include "velkor/support/OsWrappers.h"
#include "velkor/support/StorDebug.h"

namespace {

bool gKestlibInitDone = false;

}  // namespace

void Kestlib::Init() {
  if (pKestlibGlobalThreadLocker == nullptr) pKestlibGlobalThreadLocker = new osThreadLocker;
  doStorDebugInitialization(KESTLIB_TYPE_VELK);
}

void Kestlib::Finish() {
  doStorDebugCleanup(KESTLIB_TYPE_VELK);
  StorDebugDeleteAll();
  delete pKestlibGlobalThreadLocker;
  pKestlibGlobalThreadLocker = nullptr;
}

Kestlib::Kestlib(EnumKestlibType type) : kestlibType_(type) {
  try {
    doStorDebugInitialization(kestlibType_);
  } catch (...) {
    StorErrorPrintf(kestlibType_, __FILE__, __LINE__,
                    "*** Exception Caught: Kestlib::Kestlib() ***");
  }
}

Kestlib::~Kestlib() { doStorDebugCleanup(kestlibType_); }

void Kestlib::setKestlibAppName(const char* name) {
  if (name != nullptr) pKestlibAppName = name;
}

void Kestlib::disableDebugLogs() {
  disableDebugLog = 1;
  // The current system's own debug logging is switched off here as well once
  // the library holds a system.
}

KestlibInit::KestlibInit() {
  if (gKestlibInitDone) return;
  gKestlibInitDone = true;
  ranInit_ = true;
  Kestlib::Init();
}

KestlibInit::~KestlibInit() {
  if (!ranInit_) return;
  Kestlib::Finish();
  gKestlibInitDone = false;
}

// The process-wide set-up, run before main and undone after it.
static KestlibInit gKestlibInit;
