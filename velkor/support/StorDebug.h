// The storage library's debug facility: one debug object per library type,
// each writing an error file, a trace file (only when it exists already), a
// configuration dump and an event file (only when it exists already) in the
// debug directory; printf-style front ends; and the scope tracer.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "velkor/support/Enums.h"
#include "velkor/support/Locker.h"
#include "velkor/support/OsWrappers.h"

// Category masks.
constexpr uint64_t STOR_DEBUG_ERRORS = 0x1;
constexpr uint64_t STOR_DEBUG_TRACE = 0x20;
constexpr uint64_t STOR_DEBUG_TRACE_L2 = 0x40;
constexpr uint64_t STOR_DEBUG_MODEL_OBJECTS = 0x4000;
constexpr uint64_t STOR_DEBUG_BACKEND_OBJECTS = 0x8000;
constexpr uint64_t STOR_DEBUG_CONFIG = 0x1000000;
constexpr uint64_t STOR_DEBUG_EVENTS_OPEN = 0x2000000;

constexpr int kStorDebugTypeCount = 15;
constexpr size_t kStorDebugFilePathSize = 528;
constexpr uint64_t kStorTraceFileLimit = 10485760;
constexpr uint64_t kStorErrorFileLimit = 1048576;
constexpr uint64_t kStorEventFileLimit = 10485760;

// The debug directory, set to "/var/log/" by every debug object.
extern char gStorDebugFilePath[kStorDebugFilePathSize];
extern int gStorDebugDefaultKestlibType;
// Set by Kestlib::disableDebugLogs, never cleared.
extern unsigned char disableDebugLog;
// The application name printed in every line; the text is not copied.
extern const char* pKestlibAppName;
class osThreadLocker;
// Guards the table of debug objects; created and destroyed by the storage library.
extern osThreadLocker* pKestlibGlobalThreadLocker;

class StorDebugInfo {
 public:
  explicit StorDebugInfo(EnumKestlibType type);
  ~StorDebugInfo();
  StorDebugInfo(const StorDebugInfo&) = delete;
  StorDebugInfo& operator=(const StorDebugInfo&) = delete;

  void TraceStackPush(uint64_t mask, const char* text);
  void TraceStackPop(uint64_t mask, const char* text);
  void TraceVPrintf(uint64_t mask, const char* format, va_list args, bool withDate)
      __attribute__((format(printf, 3, 0)));
  void TracePrintf(uint64_t mask, bool withDate, const char* format, ...)
      __attribute__((format(printf, 4, 5)));
  void ErrorVPrintf(const char* sourceFile, int line, const char* format, va_list args)
      __attribute__((format(printf, 4, 0)));
  void ExtraErrorVPrintf(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
  void ConfigPrintf(const char* text);
  void EventPrintf(const char* text);
  bool FlagsEnabled(uint64_t mask) const;

  EnumKestlibType getType() const { return type_; }
  const std::string& errorPath() const { return errorPath_; }
  const std::string& tracePath() const { return tracePath_; }
  const std::string& configPath() const { return configPath_; }
  const std::string& eventPath() const { return eventPath_; }
  size_t depth() const { return stack_.size(); }

 private:
  bool openErrorFile();
  void writeTimePrefix(osFileWriter& file, const StorTimeInfo& now);
  void writeDateLine(osFileWriter& file, const StorTimeInfo& now);
  void writeErrorBody(const char* format, va_list args);

  EnumKestlibType type_;
  osThreadLocker threadLocker_;
  std::unique_ptr<Locker> processLocker_;
  std::vector<const char*> stack_;
  osFileWriter errorFile_;
  osFileWriter traceFile_;
  osFileWriter configFile_;
  osFileWriter eventFile_;
  std::string errorPath_;
  std::string tracePath_;
  std::string configPath_;
  std::string eventPath_;
  uint64_t enabled_ = STOR_DEBUG_ERRORS | STOR_DEBUG_CONFIG;
  uint64_t opened_ = 0;
};

// The prefix of the debug files of a library type ("velk" for type 9).
const char* storDebugFilePrefix(int type);

void doStorDebugInitialization(EnumKestlibType type);
void doStorDebugCleanup(EnumKestlibType type);
void StorDebugDeleteAll();
// The debug object of a type, or nullptr (for tests and the front ends).
StorDebugInfo* storDebugObject(int type);
unsigned storDebugUserCount(int type);

void StorErrorPrintf(int type, const char* sourceFile, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void StorConfigPrintf(int type, const char* text);
void StorEventPrintf(int type, const char* text);
void StorTracePrintf(int type, uint64_t mask, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void STORDBG(int type, const char* format, ...) __attribute__((format(printf, 2, 3)));
void STORDBGL2(int type, const char* format, ...) __attribute__((format(printf, 2, 3)));
void VelkErrorPrintf(const char* sourceFile, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void VelkExtraErrorPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void VelkTracePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void VelkTracePrintfL2(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Placed at the top of a function: an IN line when the scope starts, an OUT
// line when it ends, and the scope's text on the stack shown by error entries.
class StorDebugTracer {
 public:
  StorDebugTracer(int type, uint64_t mask, const char* text);
  ~StorDebugTracer();
  StorDebugTracer(const StorDebugTracer&) = delete;
  StorDebugTracer& operator=(const StorDebugTracer&) = delete;

 private:
  StorDebugInfo* info_;
  uint64_t mask_;
  const char* text_;
  bool pushed_ = false;
};
