#include "velkor/fsa/transport/Trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/Os.h"
#include "velkor/fsa/transport/OsServices.h"

std::atomic<bool> fsaDisableDebugLog{false};

namespace {

struct DepthSlot {
  int64_t pid = 0;
  int64_t depth = 0;
};

// The process-wide depth table and the pending change of depth.
struct TraceDepths {
  std::mutex mutex;
  int32_t indent = 0;
  DepthSlot tIndent[FsaApiEntryExit::kDepthSlots];
};

TraceDepths& depths() {
  static TraceDepths d;
  return d;
}

int openAppend(const char* path) {
  return platform::os().open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

void writeAll(int fd, const std::string& text) {
  platform::os().write(fd, text.data(), text.size());
}

std::string timePrefix(int64_t pid) {
  FAOS_TIME_INFO t;
  faos_GetTime(0, &t);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d | %.2d:%.2d:%.2d.%.3d | ", static_cast<int>(pid), t.hour,
                t.minute, t.second, t.millisecond);
  return buf;
}

}  // namespace

bool FsaApiTraceOn() {
  return !fsaDisableDebugLog.load() && platform::os().access(kFsaApiTracePath, R_OK | W_OK) == 0;
}

FsaApiEntryExit::FsaApiEntryExit(const char* label) : pid_(0), label_{} {
  try {
    pid_ = platform::os().getpid();
    entry(label);
  } catch (...) {
  }
}

void FsaApiEntryExit::entry(const char* label) {
  std::snprintf(label_, sizeof label_, "%s", label == nullptr ? "" : label);
  logToFile("In");
  std::lock_guard<std::mutex> g(depths().mutex);
  depths().indent = 1;
}

FsaApiEntryExit::~FsaApiEntryExit() {
  try {
    {
      std::lock_guard<std::mutex> g(depths().mutex);
      depths().indent = depths().indent == 0 ? -1 : 0;
    }
    logToFile("Out");
  } catch (...) {
  }
}

void FsaApiEntryExit::logToFile(const char* text) {
  if (!FsaApiTraceOn()) return;
  std::string line = timePrefix(pid_);
  {
    std::lock_guard<std::mutex> g(depths().mutex);
    TraceDepths& d = depths();
    DepthSlot* slot = nullptr;
    for (DepthSlot& s : d.tIndent) {
      if (s.pid == pid_) {
        slot = &s;
        break;
      }
    }
    if (slot == nullptr) {
      for (DepthSlot& s : d.tIndent) {
        if (s.pid == 0) {
          s.pid = pid_;
          s.depth = 0;
          slot = &s;
          break;
        }
      }
    }
    if (slot != nullptr) {
      slot->depth += d.indent;
      if (slot->depth == -1) slot->depth = 0;
      d.indent = 0;
      const uint32_t depth = static_cast<uint32_t>(slot->depth);
      const uint32_t pairs = depth > 15 ? 15 : depth;
      line.append(2 * pairs, ' ');
    }
  }
  line += " ";
  line += label_;
  line += " ";
  line += text == nullptr ? "" : text;
  line += "\n";
  const int fd = openAppend(kFsaApiTracePath);
  if (fd < 0) return;
  writeAll(fd, line);
  platform::os().close(fd);
}

void FsaApiEntryExit::logToFileV(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  logToFile(text);
}

void FsaApiEntryExit::logToSpecifiedFile(const char* fileName, const char* format, ...) {
  if (fileName == nullptr || std::strchr(fileName, '/') != nullptr) return;
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::string line = timePrefix(pid_);
  line += "\t\t  ";
  line += label_;
  line += " ";
  line += text;
  line += "\n";
  const std::string path = std::string(kFsaLogDirectory) + fileName;
  const int fd = openAppend(path.c_str());
  if (fd < 0) return;
  writeAll(fd, line);
  platform::os().close(fd);
}

int FsaDebugPrintf(const char* format, ...) {
  if (!FsaApiTraceOn()) return 0;
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  FAOS_TIME_INFO t;
  faos_GetTime(0, &t);
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "%02d:%02d:%02d.%03d ", t.hour, t.minute, t.second,
                t.millisecond);
  const std::string line = std::string(prefix) + text + "\n";
  const int fd = openAppend(kFsaApiTracePath);
  if (fd < 0) return 0;
  writeAll(fd, line);
  platform::os().close(fd);
  return static_cast<int>(line.size());
}
