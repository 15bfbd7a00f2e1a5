#include "velkor/tavor/common/DebugLogger.h"

#include <cctype>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <atomic>

#include "platform/Os.h"
#include "velkor/tavor/common/Convertible.h"
#include "velkor/tavor/common/List.h"
#include "velkor/tavor/common/ProcessMutex.h"
#include "velkor/tavor/common/SafeLib.h"
#include "velkor/tavor/common/VaString.h"

namespace Common {

namespace {

constexpr const char* kLoggerSource = "velkor/tavor/common/DebugLogger.cpp";

// The logger's process-wide state: the sinks in registration order, the pause
// flag and the mutex that serialises registering and writing. The flag and
// the number of sinks are also readable without the mutex.
struct LoggerState {
  list<pair<int, shared_ptr<OutputStream>>> s_outputStreamList;
  std::atomic<bool> s_logPaused{false};
  std::atomic<std::size_t> sinkCount{0};
  Synchronization::ProcessMutex DebugLogMutex;
};

LoggerState& state() {
  static LoggerState s;
  return s;
}

bool loggable() {
  LoggerState& s = state();
  return !s.s_logPaused.load() && s.sinkCount.load() > 0;
}

void logFormatted(int level, const char* format, va_list arguments) {
  installBoundedLibraryHandlers();
  char text[2048] = {};
  vsprintf_s(text, sizeof text, format, arguments);
  DebugLogger::LogMessage(level, text, true, true);
}

}  // namespace

void DebugLogger::RegisterDebugOutputStream(int mask, shared_ptr<OutputStream> stream) {
  LoggerState& s = state();
  Synchronization::ScopedMutexLock<Synchronization::ProcessMutex> hold(s.DebugLogMutex);
  s.s_outputStreamList.push_back(pair<int, shared_ptr<OutputStream>>(mask, stream));
  s.sinkCount = s.s_outputStreamList.size();
}

void DebugLogger::UnRegisterAllDebugOutputStreams() {
  LoggerState& s = state();
  Synchronization::ScopedMutexLock<Synchronization::ProcessMutex> hold(s.DebugLogMutex);
  s.s_outputStreamList.clear();
  s.sinkCount = 0;
}

void DebugLogger::Pause() { state().s_logPaused = true; }

void DebugLogger::Resume() { state().s_logPaused = false; }

bool DebugLogger::QueryIsLoggable() { return loggable(); }

void DebugLogger::LogMessage(int level, const char* text, bool timestamp, bool newline) {
  if (!loggable()) return;
  LoggerState& s = state();
  Synchronization::ScopedMutexLock<Synchronization::ProcessMutex> hold(s.DebugLogMutex);
  char stamp[90] = {};
  if (timestamp) {
    time_t now = platform::os().time(nullptr);
    struct tm local = {};
    if (platform::os().localtime_r(&now, &local) != nullptr)
      std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  }
  const char* body = text == nullptr ? "" : text;
  for (const pair<int, shared_ptr<OutputStream>>& sink : s.s_outputStreamList) {
    if ((sink.first & level) == 0 || !sink.second) continue;
    OutputStream& out = *sink.second;
    if (timestamp) {
      out.Accept("[", 1);
      out.Accept(stamp, std::strlen(stamp));
      out.Accept("] ", 2);
    }
    out.Accept(body, std::strlen(body));
    if (newline) out.Accept("\n", 1);
  }
}

void DebugLogger::Log(int level, const char* format, ...) {
  if (!loggable()) return;
  va_list arguments;
  va_start(arguments, format);
  logFormatted(level, format, arguments);
  va_end(arguments);
}

void DebugLogger::LogCommand(const char* format, ...) {
  if (!loggable()) return;
  va_list arguments;
  va_start(arguments, format);
  logFormatted(1, format, arguments);
  va_end(arguments);
}

void DebugLogger::LogDataBuffer(int level, const void* data, int size) {
  if (!loggable()) return;
  installBoundedLibraryHandlers();
  LogMessage(level,
             "      00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 0123456789ABCDEF", true,
             true);
  LogMessage(level, "      ----------------------------------------------------------------",
             true, true);
  if (size < 1 || data == nullptr) return;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  for (int run = 0; run < size; run += 16) {
    int count = size - run < 16 ? size - run : 16;
    char line[1024] = {};
    char part[1024] = {};
    sprintf_s(part, sizeof part, " %03X  ", run);
    _VA_strcat(line, sizeof line, part, kLoggerSource, __LINE__);
    for (int i = 0; i < count; ++i) {
      sprintf_s(part, sizeof part, "%02X ", bytes[run + i]);
      _VA_strcat(line, sizeof line, part, kLoggerSource, __LINE__);
    }
    while (std::strlen(line) < 54) _VA_strcat(line, sizeof line, " ", kLoggerSource, __LINE__);
    for (int i = 0; i < count; ++i) {
      char shown[2] = {std::isprint(bytes[run + i]) ? static_cast<char>(bytes[run + i]) : '.', 0};
      _VA_strncat(line, sizeof line, shown, 1, kLoggerSource, __LINE__);
    }
    LogMessage(level, line, true, true);
  }
}

}  // namespace Common
