#include "velkor/backend/system/VelkSystem.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "platform/Os.h"
#include "velkor/backend/system/LibraryDiscoveryState.h"
#include "velkor/backend/system/ReplayLog.h"
#include "velkor/model/Adapter.h"
#include "velkor/support/StorDebug.h"

namespace {

constexpr const char* kReplaySource = "VelkSystem/compareConfig";
constexpr uint64_t kReplayTrace = 0x20;

const char* const kReplayDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kReplayMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string stamp() {
  char time[40];
  return VelkSystem::getTime(time);
}

std::string format(const char* fmt, const char* a, long n = 0, const char* b = "") {
  char line[1024];
  std::snprintf(line, sizeof line, fmt, stamp().c_str(), a, n, b);
  return line;
}

}  // namespace

const char* getOSLogFilePath() { return "/var/log/"; }

VelkSystem::VelkSystem()
    : System(KESTLIB_TYPE_VELK), self_(std::make_shared<VelkSystem* const>(this)) {}

VelkSystem::~VelkSystem() = default;

void VelkSystem::setLibraryContext(std::string appName, bool discoverStorageVolumes,
                                   std::function<VelkSystem*()> previousSystem) {
  appName_ = std::move(appName);
  discoverStorageVolumes_ = discoverStorageVolumes;
  previousSystem_ = std::move(previousSystem);
}

char* VelkSystem::getTime(char* buffer) {
  time_t now = platform::os().time(nullptr);
  struct tm tm {};
  if (now == static_cast<time_t>(-1) || platform::os().localtime_r(&now, &tm) == nullptr) {
    std::snprintf(buffer, 33, "%32s", "");
    return buffer;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d",
                kReplayDays[(tm.tm_wday % 7 + 7) % 7], kReplayMonths[(tm.tm_mon % 12 + 12) % 12],
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 1900 + tm.tm_year);
  std::snprintf(buffer, 33, "%-32.32s", text);
  return buffer;
}

Ret VelkSystem::compareConfig(Kestlib* library, System& saved, System& live, const char* logFile,
                              EnumForceOption force, bool slotIDFlag) {
  StorDebugTracer tracer(KESTLIB_TYPE_VELK, kReplayTrace,
                         "VelkSystem::compareConfig(System &pNewSystemIN,System &curSystemIN, "
                         "EnumForceOption force, char *logFile, bool slotIDFlag)");
  Ret ret(0);
  kestlibObject_ = library;
  ReplayLog log;
  if (!log.open(logFile)) {
    ReplayLog::reportUnopenable();
    ret.returnCode = Ret::kResourceFailure;
    return ret;
  }
  auto fail = [&](const std::string& line, const char* errorText) {
    log.write(line);
    StorErrorPrintf(KESTLIB_TYPE_VELK, kReplaySource, __LINE__, "%s", errorText);
    ret = Ret(Ret::kNotSupported);
  };
  bool retFlag = false;

  if (slotIDFlag) {
    // Matching saved drives to live ones by their slots is not part of this
    // build: nothing is changed.
    fail(format("%s   %s.\n", "Drive matching by slot identifiers is not supported"),
         "Replay: drive matching by slot identifiers is not supported");
    return ret;
  }

  if (saved.getNumAdapters() != live.getNumAdapters()) {
    fail(format("%s   %s.\n",
                "Unequal adapters : The adapters from input XML varies from actual adapters "
                "present in the system"),
         "Replay: the saved and the present controller counts differ");
    if (force != FORCE_ALL) return ret;
    retFlag = true;
  }

  for (Adapter* from : saved.getAdapters()) {
    if (from == nullptr) continue;
    const uint64_t number = from->getAddr().getAdapterID();
    Adapter* to = nullptr;
    for (Adapter* candidate : live.getAdapters()) {
      if (candidate != nullptr && candidate->getAddr().getAdapterID() == number) {
        to = candidate;
        break;
      }
    }
    if (to == nullptr) continue;
    // Comparing versions and applying settings, logical drives, arrays,
    // drive settings and spares needs the controller back ends, which this
    // build does not have: stop before anything is changed, never report a
    // configuration as applied.
    fail(format("%s   %s %ld   %s.\n", "Controller", static_cast<long>(number),
                "Could not apply the new configuration. Replay onto this controller is not "
                "supported"),
         "Replay onto a controller is not supported");
    return ret;
  }

  if (retFlag) {
    StorErrorPrintf(KESTLIB_TYPE_VELK, kReplaySource, __LINE__, "ncqFlag=%d retFlag=%d", 0, 1);
    ret.returnCode = Ret::kGeneralFailure;
  }
  return ret;
}
