// The library's trace facility. The application registers output streams as
// sinks, each with a bit mask; a message of a level (also a bit mask) goes to
// every sink whose mask shares a bit with it, prefixed with a local time stamp
// and ended with a line break. With no sink, or while paused, every call
// returns at once without formatting anything.
#pragma once

#include "velkor/tavor/common/OutputStream.h"
#include "velkor/tavor/common/SharedPtr.h"

namespace Common {

class DebugLogger {
 public:
  static void RegisterDebugOutputStream(int mask, shared_ptr<OutputStream> stream);
  static void UnRegisterAllDebugOutputStreams();
  // Pausing does not nest: one Resume ends any number of Pause calls.
  static void Pause();
  static void Resume();
  // Not paused and at least one sink registered.
  static bool QueryIsLoggable();

  static void LogMessage(int level, const char* text, bool timestamp, bool newline);
  // printf-style into a buffer of 2048 characters; a longer message leaves
  // only the time stamp.
  static void Log(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Log at level 1.
  static void LogCommand(const char* format, ...) __attribute__((format(printf, 1, 2)));
  // A hex dump: a header, a rule and one line per 16 bytes.
  static void LogDataBuffer(int level, const void* data, int size);
};

}  // namespace Common
