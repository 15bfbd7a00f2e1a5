#include "velkor/raidlib/Kestlib.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "platform/Os.h"
#include "velkor/backend/system/VelkSystem.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/System.h"
#include "velkor/support/OsWrappers.h"
#include "velkor/support/StorDebug.h"
#include "velkor/support/TimeOutObserver.h"

namespace {

bool gKestlibInitDone = false;
constexpr const char* kSource = "RaidLib/Kestlib";
constexpr uint64_t kTraceMask = 0x20;

const char* const kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

void Kestlib::SystemDeleter::operator()(System* system) const {
  if (system == nullptr) return;
  system->deleteAllChildren();
  delete system;
}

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
    setLogFilePath();
    doStorDebugInitialization(kestlibType_);
  } catch (...) {
    StorErrorPrintf(kestlibType_, __FILE__, __LINE__,
                    "*** Exception Caught: Kestlib::Kestlib() ***");
  }
}

Kestlib::~Kestlib() {
  try {
    doStorDebugCleanup(kestlibType_);
    observers_.clear();
    current_.reset();
    parsed_.reset();
  } catch (...) {
    StorErrorPrintf(kestlibType_, __FILE__, __LINE__,
                    "*** Exception Caught: Kestlib::~Kestlib() ***");
  }
}

void Kestlib::setKestlibAppName(const char* name) {
  if (name != nullptr) pKestlibAppName = name;
}

const char* Kestlib::getKestlibAppName() { return pKestlibAppName; }

void Kestlib::setLogFilePath() { logFilePath_ = getOSLogFilePath(); }

bool Kestlib::getOFAInitiatingStatus(Adapter* adapter) { return isOFAInitiating(adapter); }

void Kestlib::setCurrentSystem(System* system) { current_.reset(system); }

Ret Kestlib::getSystemConfig(EnumGetSystemConfigType type) {
  StorDebugTracer tracer(kestlibType_, kTraceMask,
                         "Kestlib::getSystemConfig(EnumGetSystemConfigType getSystemConfigTypeIN)");
  Ret ret(0);
  try {
    SystemPtr fresh(newSystem());
    if (!fresh) {
      ret.returnCode = Ret::kResourceFailure;
      StorErrorPrintf(kestlibType_, kSource, __LINE__, "*** Resource Error: %s ***",
                      "pNewSystem = newSystem()");
      return ret;
    }
    fresh->buildChildren(this, ret, type);
    current_ = std::move(fresh);
  } catch (...) {
    ret.returnCode = Ret::kException;
    StorErrorPrintf(kestlibType_, kSource, __LINE__, "*** Exception Caught ***");
  }
  return ret;
}

Ret Kestlib::getSystemConfigForSingleAdapter(unsigned long index, EnumGetSystemConfigType type) {
  StorDebugTracer tracer(kestlibType_, kTraceMask, "Kestlib::getSystemConfigForSingleAdapter()");
  Ret ret(0);
  try {
    SystemPtr fresh(newSystem());
    if (!fresh) {
      ret.returnCode = Ret::kResourceFailure;
      StorErrorPrintf(kestlibType_, kSource, __LINE__, "*** Resource Error: %s ***",
                      "pNewSystem = newSystem()");
      return ret;
    }
    fresh->buildChildrenForSingleAdapter(this, index, ret, type);
    current_ = std::move(fresh);
  } catch (...) {
    ret.returnCode = Ret::kException;
    StorErrorPrintf(kestlibType_, kSource, __LINE__, "*** Exception Caught ***");
  }
  return ret;
}

Ret Kestlib::getControllerCount(unsigned long& count, bool performDiscoverArrayControllers) {
  StorDebugTracer tracer(
      kestlibType_, kTraceMask,
      "Kestlib::getControllerCount(ULONG& countOUT, bool performDiscoverArrayControllers)");
  Ret ret(0);
  try {
    if (current_) {
      count = static_cast<unsigned long>(
          current_->getControllerCount(this, ret, performDiscoverArrayControllers));
      return ret;
    }
    const char* name = getKestlibAppName();
    if (name != nullptr && std::strstr(name, "velkor") != nullptr) {
      SystemPtr temporary(newSystem());
      if (!temporary) {
        ret.returnCode = Ret::kResourceFailure;
        StorErrorPrintf(kestlibType_, kSource, __LINE__, "*** Resource Error: %s ***",
                        "pTempSystem = newSystem()");
        return ret;
      }
      count = static_cast<unsigned long>(
          temporary->getControllerCount(this, ret, performDiscoverArrayControllers));
      return ret;
    }
    ret.returnCode = Ret::kParameterCheck;
    ret.signedReturnValue = 0;
    StorErrorPrintf(kestlibType_, kSource, __LINE__, "*** Bad Parameter: %s, paramValue=%d ***",
                    "curSystem==NULL", 0);
  } catch (...) {
    ret.returnCode = Ret::kException;
    StorErrorPrintf(kestlibType_, kSource, __LINE__, "*** Exception Caught ***");
  }
  return ret;
}

Adapter* Kestlib::getAdapter(size_t index) const {
  return current_ ? current_->getAdapter(index) : nullptr;
}

size_t Kestlib::getNumAdapters() const { return current_ ? current_->getNumAdapters() : 0; }

Ret Kestlib::enableDebugLogs(const char* path, unsigned level) {
  Ret ret(0);
  try {
    SystemPtr system(newSystem());
    if (system) system->enableDebugLogging(path, level);
  } catch (...) {
    ret.returnCode = Ret::kException;
    StorErrorPrintf(kestlibType_, kSource, __LINE__, "*** Exception Caught ***");
  }
  return ret;
}

Ret Kestlib::disableDebugLogs() {
  Ret ret(0);
  disableDebugLog = 1;
  try {
    SystemPtr system(newSystem());
    if (system) system->disableDebugLogging(ret);
  } catch (...) {
    ret.returnCode = Ret::kException;
    StorErrorPrintf(kestlibType_, kSource, __LINE__, "*** Exception Caught ***");
  }
  return ret;
}

char* Kestlib::getTime(char* buffer) {
  time_t now = platform::os().time(nullptr);
  struct tm tm {};
  if (platform::os().localtime_r(&now, &tm) == nullptr) {
    std::snprintf(buffer, 28, "%-27s", "");
    return buffer;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d",
                kDayNames[(tm.tm_wday % 7 + 7) % 7], kMonthNames[(tm.tm_mon % 12 + 12) % 12],
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 1900 + tm.tm_year);
  std::snprintf(buffer, 28, "%-27.27s", text);
  return buffer;
}

Ret Kestlib::freeBuffer(void* buffer) {
  delete[] static_cast<char*>(buffer);
  return Ret(0);
}

void Kestlib::Attach(TimeOutObserver* observer) { observers_.push_back(observer); }

void Kestlib::Detach(TimeOutObserver* observer) { std::erase(observers_, observer); }

void Kestlib::Notify(int value, EnumCodeCovered code) {
  for (TimeOutObserver* o : observers_) {
    if (o != nullptr) o->Update(value, code);
  }
}

TimeOutObserver* Kestlib::getTimeOutObserverByIndex(int index) const {
  if (index < 0) throw std::out_of_range("observer index");
  return observers_.at(static_cast<size_t>(index));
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
