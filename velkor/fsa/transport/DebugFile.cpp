#include "velkor/fsa/transport/DebugFile.h"

#include <fcntl.h>

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/Os.h"
#include "velkor/fsa/transport/Mutex.h"

namespace {

struct DebugFileState {
  std::mutex mutex;
  int level = 0;
  uint64_t modules = 0;
  std::string name;
  bool nameSet = false;
};

DebugFileState& state() {
  static DebugFileState s;
  return s;
}

constexpr uint64_t kAdapterGroup = kDbgAif | kDbgDriver | kDbgFib | kDbgIoctl | kDbgSnmp;
constexpr uint64_t kInfraGroup = kDbgLock | kDbgMutex | kDbgSema | kDbgSignal | kDbgThread;
constexpr uint64_t kOtherGroup = kDbgLater | kDbgMisc | kDbgMissed | kDbgTerm | kDbgText;
constexpr uint64_t kAlways = kDbgDebug | kDbgThrow;

struct ModuleName {
  uint64_t bit;
  const char* name;
};
constexpr ModuleName kModuleNames[] = {
    {kDbgDebug, "DEBUG"},   {kDbgThrow, "THROW"},   {kDbgAif, "AIF"},       {kDbgDriver, "DRIVER"},
    {kDbgFib, "FIB"},       {kDbgIoctl, "IOCTL"},   {kDbgSnmp, "SNMP"},     {kDbgLock, "LOCK"},
    {kDbgMutex, "MUTEX"},   {kDbgSema, "SEMA"},     {kDbgSignal, "SIGNAL"}, {kDbgThread, "THREAD"},
    {kDbgLater, "LATER"},   {kDbgMisc, "MISC"},     {kDbgMissed, "MISSED"}, {kDbgTerm, "TERM"},
    {kDbgText, "TEXT"},
};

std::string currentName(DebugFileState& s) {
  if (!s.nameSet || s.name.empty()) return kFsaDebugFileDefault;
  return s.name;
}

// Opens the debug file: append (or truncate), never through a link, 0600.
int openDebugFile(const std::string& path, bool truncate) {
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND);
  return platform::os().open(path.c_str(), flags, 0600);
}

}  // namespace

void FsaUxDbgFileSetLevel(int level) {
  std::lock_guard<std::mutex> g(state().mutex);
  state().level = level;
}
int FsaUxDbgFileGetLevel() {
  std::lock_guard<std::mutex> g(state().mutex);
  return state().level;
}
void FsaUxDbgFileSetName(const char* name) {
  std::string lowered = name == nullptr ? std::string() : std::string(name);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lowered.size() > 255) lowered.resize(255);
  std::lock_guard<std::mutex> g(state().mutex);
  state().name = lowered;
  state().nameSet = true;
}
std::string FsaUxDbgFileGetName() {
  std::lock_guard<std::mutex> g(state().mutex);
  if (!state().nameSet) {
    state().name = kFsaDebugFileDefault;
    state().nameSet = true;
  }
  return state().name;
}
void FsaUxDbgFileSetModule(uint64_t mask) {
  std::lock_guard<std::mutex> g(state().mutex);
  state().modules |= mask;
}
void FsaUxDbgFileClrModule(uint64_t mask) {
  std::lock_guard<std::mutex> g(state().mutex);
  state().modules &= ~mask;
}
bool FsaUxDbgFileTstModule(uint64_t mask) {
  std::lock_guard<std::mutex> g(state().mutex);
  return (state().modules & mask) != 0;
}
void FsaUxDbgFileSetAdapter() { FsaUxDbgFileSetModule(kAdapterGroup | kAlways); }
void FsaUxDbgFileSetInfra() { FsaUxDbgFileSetModule(kInfraGroup | kAlways); }
void FsaUxDbgFileSetOther() { FsaUxDbgFileSetModule(kOtherGroup | kAlways); }
void FsaUxDbgFileSetAll() {
  FsaUxDbgFileSetAdapter();
  FsaUxDbgFileSetInfra();
  FsaUxDbgFileSetOther();
}

const char* fauxDbgFileModuleName(uint64_t mask) {
  for (const ModuleName& m : kModuleNames) {
    if (m.bit == mask) return m.name;
  }
  return "????";
}

FSA_STATUS FsaUxDbgFileInUse() {
  std::string path;
  {
    std::lock_guard<std::mutex> g(state().mutex);
    if (state().level <= 0) return fsa_status::kGeneralFailure;
    path = currentName(state());
  }
  const int fd = openDebugFile(path, false);
  if (fd < 0) {
    const int err = errno;
    FsaUxDbgFilePrintf(kDbgTerm, 4, "-- FsaUxDbgFileInUse, errno=%d:%s\n", err, std::strerror(err));
    return 502;
  }
  platform::os().close(fd);
  return 1;
}

FSA_STATUS FsaUxDbgFileOpenEmptyClose() {
  const FSA_STATUS inUse = FsaUxDbgFileInUse();
  if (inUse != 1) return inUse;
  std::string path;
  {
    std::lock_guard<std::mutex> g(state().mutex);
    path = currentName(state());
  }
  const int fd = openDebugFile(path, true);
  if (fd < 0) {
    const int err = errno;
    FsaUxDbgFilePrintf(kDbgTerm, 4, "-- FsaUxDbgFileOpenEmptyClose, errno=%d:%s\n", err,
                       std::strerror(err));
    FsaUxDbgFilePrintf(kDbgTerm, 2, "<- FsaUxDbgFileOpenEmptyClose\n");
    return 502;
  }
  platform::os().close(fd);
  FsaUxDbgFilePrintf(kDbgTerm, 2, "<- FsaUxDbgFileOpenEmptyClose\n");
  return 1;
}

int FsaUxParseCmdLineArg(char* arg) {
  if (arg == nullptr) return 0;
  for (char* p = arg; *p != '\0'; ++p) {
    *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  }
  const std::string a(arg);
  if (a.size() < 3 || a[0] != '-') return 0;
  const std::string rest = a.substr(2);
  switch (a[1]) {
    case 'L': {
      if (rest.empty()) return 0;
      for (char c : rest) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
      }
      if (rest.size() > 9) return 0;
      const int n = std::atoi(rest.c_str());
      if (n > 5) return 0;
      FsaUxDbgFileSetLevel(n);
      return 1;
    }
    case 'F':
      FsaUxDbgFileSetName(rest.c_str());
      return 1;
    case 'M':
      if (rest == "ALL") {
        FsaUxDbgFileSetAll();
      } else if (rest == "ADAPTER") {
        FsaUxDbgFileSetAdapter();
      } else if (rest == "INFRA") {
        FsaUxDbgFileSetInfra();
      } else if (rest == "OTHER") {
        FsaUxDbgFileSetOther();
      } else {
        return 0;
      }
      return 1;
    default:
      return 0;
  }
}

void FsaUxDbgFilePrintf(uint64_t mask, int level, const char* format, ...) {
  std::string path;
  {
    std::lock_guard<std::mutex> g(state().mutex);
    if (level < 1 || level > state().level || (state().modules & mask) == 0) return;
    path = currentName(state());
  }
  char text[1024];
  va_list args;
  va_start(args, format);
  if (mask == kDbgMissed || mask == kDbgLater) {
    const char* unit = va_arg(args, const char*);
    const char* routine = va_arg(args, const char*);
    std::snprintf(text, sizeof text,
                  mask == kDbgMissed ? "-- %s: %s() is missing\n" : "-- %s: %s() is put off\n",
                  unit ? unit : "", routine ? routine : "");
  } else {
    std::vsnprintf(text, sizeof text, format, args);
  }
  va_end(args);
  char line[1100];
  const int n = std::snprintf(line, sizeof line, "%5d %2d %-5.5s %s",
                              static_cast<int>(platform::os().getpid()),
                              static_cast<int>(faos_ThreadId()), fauxDbgFileModuleName(mask), text);
  if (n <= 0) return;
  const int fd = openDebugFile(path, false);
  if (fd < 0) return;
  platform::os().write(fd, line, std::strlen(line));
  platform::os().close(fd);
}
