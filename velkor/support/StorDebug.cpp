#include "velkor/support/StorDebug.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "platform/Os.h"

char gStorDebugFilePath[kStorDebugFilePathSize] = "/var/log/";
int gStorDebugDefaultKestlibType = KESTLIB_TYPE_VELK;
unsigned char disableDebugLog = 0;
const char* pKestlibAppName = "velkor";
osThreadLocker* pKestlibGlobalThreadLocker = nullptr;

namespace {

constexpr const char* kStorDebugPrefixes[kStorDebugTypeCount] = {
    "unk",  "base", "host", "aux",  "alt", "mgmt", "web", "node",
    "prov", "velk", "snap", "pool", "cfg", "net",  "util"};

StorDebugInfo* gStorDebugObjects[kStorDebugTypeCount] = {};
unsigned gStorDebugUserCounts[kStorDebugTypeCount] = {};

// Depth markers: 0-9, a-z, A-Z.
char gDebugAlignChars[62];
bool gDebugAlignCharsInit = false;

void InitDebugAlignChars() {
  if (gDebugAlignCharsInit) return;
  int n = 0;
  for (char c = '0'; c <= '9'; ++c) gDebugAlignChars[n++] = c;
  for (char c = 'a'; c <= 'z'; ++c) gDebugAlignChars[n++] = c;
  for (char c = 'A'; c <= 'Z'; ++c) gDebugAlignChars[n++] = c;
  gDebugAlignCharsInit = true;
}

// The type a debug object is filed under (types of no known user use type 0's files).
EnumKestlibType fileType(int type) {
  if (type == 3 || type == 4 || type < 0 || type >= kStorDebugTypeCount) return KESTLIB_TYPE_NONE;
  return static_cast<EnumKestlibType>(type);
}

// The type a front end selects: 0 and types out of range use the default type.
int frontEndType(int type) {
  return (type <= 0 || type >= kStorDebugTypeCount) ? gStorDebugDefaultKestlibType : type;
}

bool validType(int type) { return type >= 0 && type < kStorDebugTypeCount; }

const char* baseName(const char* path) {
  if (path == nullptr) return "???";
  if (const char* slash = strrchr(path, '/')) return slash + 1;
  if (const char* backslash = strrchr(path, '\\')) return backslash + 1;
  return path;
}

constexpr const char* kErrorIndent = "                   ";  // 19 spaces

}  // namespace

const char* storDebugFilePrefix(int type) {
  return validType(type) ? kStorDebugPrefixes[type] : kStorDebugPrefixes[0];
}

StorDebugInfo::StorDebugInfo(EnumKestlibType type) : type_(fileType(type)) {
  try {
    if (type == 7) processLocker_ = std::make_unique<UnixLocker>(512);
    if (type == 12) processLocker_ = std::make_unique<UnixLocker>(1792);
  } catch (...) {
    processLocker_.reset();
  }
  snprintf(gStorDebugFilePath, sizeof gStorDebugFilePath, "%s", "/var/log/");
  const std::string base = std::string(gStorDebugFilePath) + storDebugFilePrefix(type_);
  errorPath_ = base + "error.txt";
  tracePath_ = base + "trace.txt";
  configPath_ = base + "config.xml";
  eventPath_ = base + "events.txt";
}

StorDebugInfo::~StorDebugInfo() = default;

bool StorDebugInfo::FlagsEnabled(uint64_t mask) const {
  return (mask & (enabled_ | opened_)) == mask;
}

void StorDebugInfo::writeDateLine(osFileWriter& file, const StorTimeInfo& now) {
  file.Printf("%d | %s %02d%s%04d (tz=%d)\n", static_cast<int>(platform::os().getpid()),
              now.DayOfWeekAbbrev(), now.day, now.MonthAbbrev(), now.year, now.timezoneMinutesWest);
}

void StorDebugInfo::writeTimePrefix(osFileWriter& file, const StorTimeInfo& now) {
  file.Printf("%d | %02d:%02d:%02d.%03d %8.8s: ", static_cast<int>(platform::os().getpid()),
              now.hour, now.minute, now.second, now.millisecond,
              pKestlibAppName == nullptr ? "" : pKestlibAppName);
}

void StorDebugInfo::TraceStackPush(uint64_t mask, const char* text) {
  if (text == nullptr) text = "\?\?\?()";
  threadLocker_.Lock();
  const bool outermost = stack_.empty();
  if (outermost) {
    if (processLocker_) processLocker_->getLock();
    uint64_t size = 0;
    if (!traceFile_.IsOpen() && osFileWriter::Exists(tracePath_.c_str(), &size)) {
      const char* mode = size >= kStorTraceFileLimit ? "w+" : "r+";
      if (traceFile_.Open(tracePath_.c_str(), mode, true)) opened_ |= STOR_DEBUG_TRACE;
    }
  }
  if (traceFile_.IsOpen() && FlagsEnabled(mask)) TracePrintf(mask, outermost, "%s IN", text);
  stack_.push_back(text);
}

void StorDebugInfo::TraceStackPop(uint64_t mask, const char* text) {
  if (text == nullptr) text = "\?\?\?()";
  if (!stack_.empty()) stack_.pop_back();
  if (traceFile_.IsOpen() && FlagsEnabled(mask)) TracePrintf(mask, false, "%s OUT", text);
  if (stack_.empty()) {
    if ((opened_ & STOR_DEBUG_TRACE) != 0) {
      opened_ &= ~STOR_DEBUG_TRACE;
      traceFile_.Close();
    }
    if (processLocker_) processLocker_->releaseLock();
  }
  threadLocker_.UnLock();
}

void StorDebugInfo::TraceVPrintf(uint64_t mask, const char* format, va_list args, bool withDate) {
  if (!traceFile_.IsOpen() || !FlagsEnabled(mask) || format == nullptr) return;
  const StorTimeInfo now(false);
  osFileLockGrabber lock(traceFile_);
  traceFile_.SeekEnd();
  if (withDate) writeDateLine(traceFile_, now);
  writeTimePrefix(traceFile_, now);
  for (size_t depth = 0; depth < stack_.size(); ++depth) {
    if (depth < sizeof gDebugAlignChars && gDebugAlignCharsInit) {
      traceFile_.Printf("%c   ", gDebugAlignChars[depth]);
    } else {
      traceFile_.Printf("|   ");
    }
  }
  traceFile_.VPrintf(format, args);
  traceFile_.Printf("\n");
  traceFile_.Flush();
}

void StorDebugInfo::TracePrintf(uint64_t mask, bool withDate, const char* format, ...) {
  va_list args;
  va_start(args, format);
  TraceVPrintf(mask, format, args, withDate);
  va_end(args);
}

bool StorDebugInfo::openErrorFile() {
  if (errorFile_.IsOpen()) return true;
  const char* mode = osFileWriter::Size(errorPath_.c_str()) >= kStorErrorFileLimit ? "w+" : "a+";
  return errorFile_.Open(errorPath_.c_str(), mode, true);
}

void StorDebugInfo::writeErrorBody(const char* format, va_list args) {
  errorFile_.Printf("%s", kErrorIndent);
  for (size_t i = 0; i < stack_.size(); ++i) errorFile_.Printf("    ");
  errorFile_.VPrintf(format, args);
  errorFile_.Printf("\n");
}

void StorDebugInfo::ErrorVPrintf(const char* sourceFile, int line, const char* format,
                                 va_list args) {
  if (!FlagsEnabled(STOR_DEBUG_ERRORS) || format == nullptr) return;
  if (openErrorFile()) {
    const StorTimeInfo now(false);
    {
      osFileLockGrabber lock(errorFile_);
      errorFile_.SeekEnd();
      writeDateLine(errorFile_, now);
      writeTimePrefix(errorFile_, now);
      errorFile_.Printf("%s: Line #: %d\n", baseName(sourceFile), line);
      for (size_t i = 0; i < stack_.size(); ++i) {
        errorFile_.Printf("%s", kErrorIndent);
        for (size_t k = 0; k < i; ++k) errorFile_.Printf("    ");
        errorFile_.Printf("%s\n", stack_[i]);
      }
      va_list body;
      va_copy(body, args);
      writeErrorBody(format, body);
      va_end(body);
      errorFile_.Flush();
    }
    errorFile_.Close();
  }
  va_list trace;
  va_copy(trace, args);
  TraceVPrintf(STOR_DEBUG_TRACE, format, trace, false);
  va_end(trace);
}

void StorDebugInfo::ExtraErrorVPrintf(const char* format, va_list args) {
  if (!FlagsEnabled(STOR_DEBUG_ERRORS) || format == nullptr) return;
  if (openErrorFile()) {
    {
      osFileLockGrabber lock(errorFile_);
      errorFile_.SeekEnd();
      va_list body;
      va_copy(body, args);
      writeErrorBody(format, body);
      va_end(body);
      errorFile_.Flush();
    }
    errorFile_.Close();
  }
  va_list trace;
  va_copy(trace, args);
  TraceVPrintf(STOR_DEBUG_TRACE, format, trace, false);
  va_end(trace);
}

void StorDebugInfo::ConfigPrintf(const char* text) {
  if (!FlagsEnabled(STOR_DEBUG_CONFIG)) return;
  if (!configFile_.Open(configPath_.c_str(), "w+", true)) return;
  const StorTimeInfo now(false);
  {
    osFileLockGrabber lock(configFile_);
    configFile_.Printf("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n");
    configFile_.Printf("<!-- %s %02d%s%04d (tz=%d) -->\n", now.DayOfWeekAbbrev(), now.day,
                       now.MonthAbbrev(), now.year, now.timezoneMinutesWest);
    configFile_.Printf("<!-- %02d:%02d:%02d.%03d %8.8s: -->\n", now.hour, now.minute, now.second,
                       now.millisecond, pKestlibAppName == nullptr ? "" : pKestlibAppName);
    if (text != nullptr) configFile_.Write(text, strlen(text));
    configFile_.Printf("\n");
    configFile_.Flush();
  }
  configFile_.Close();
}

void StorDebugInfo::EventPrintf(const char* text) {
  if (!eventFile_.IsOpen()) {
    uint64_t size = 0;
    if (!osFileWriter::Exists(eventPath_.c_str(), &size) || size >= kStorEventFileLimit) return;
    if (!eventFile_.Open(eventPath_.c_str(), "r+", true)) return;
    opened_ |= STOR_DEBUG_EVENTS_OPEN;
  }
  osFileLockGrabber lock(eventFile_);
  eventFile_.SeekEnd();
  if (eventFile_.Size() <= kStorEventFileLimit) {
    if (text != nullptr) eventFile_.Write(text, strlen(text));
    eventFile_.Flush();
  } else {
    eventFile_.Printf("<!-- File size limit exceeded.  Event logging stopped. -->\n");
    eventFile_.Flush();
    lock.UnLock();
    eventFile_.Close();
  }
}

void doStorDebugInitialization(EnumKestlibType type) {
  if (!validType(type)) return;
  osThreadLockerGrabber grab(pKestlibGlobalThreadLocker);
  InitDebugAlignChars();
  if (gStorDebugObjects[type] == nullptr) {
    try {
      gStorDebugObjects[type] = new StorDebugInfo(type);
    } catch (...) {
      gStorDebugObjects[type] = nullptr;
    }
  }
  ++gStorDebugUserCounts[type];
}

void doStorDebugCleanup(EnumKestlibType type) {
  if (!validType(type)) return;
  osThreadLockerGrabber grab(pKestlibGlobalThreadLocker);
  if (gStorDebugUserCounts[type] == 0) return;
  if (--gStorDebugUserCounts[type] == 0 && gStorDebugObjects[type] != nullptr) {
    delete gStorDebugObjects[type];
    gStorDebugObjects[type] = nullptr;
  }
}

void StorDebugDeleteAll() {
  for (auto*& object : gStorDebugObjects) {
    delete object;
    object = nullptr;
  }
}

StorDebugInfo* storDebugObject(int type) {
  return validType(type) ? gStorDebugObjects[type] : nullptr;
}

unsigned storDebugUserCount(int type) { return validType(type) ? gStorDebugUserCounts[type] : 0; }

namespace {

void traceFront(int type, uint64_t mask, const char* format, va_list args) {
  StorDebugInfo* info = storDebugObject(frontEndType(type));
  if (info == nullptr) return;
  try {
    info->TraceVPrintf(mask, format, args, false);
  } catch (...) {
  }
}

void errorFront(int type, const char* file, int line, const char* format, va_list args) {
  StorDebugInfo* info = storDebugObject(frontEndType(type));
  if (info == nullptr) return;
  try {
    info->ErrorVPrintf(file, line, format, args);
  } catch (...) {
  }
}

}  // namespace

void StorErrorPrintf(int type, const char* sourceFile, int line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  errorFront(type, sourceFile, line, format, args);
  va_end(args);
}

void StorConfigPrintf(int type, const char* text) {
  StorDebugInfo* info = storDebugObject(frontEndType(type));
  if (info == nullptr) return;
  try {
    info->ConfigPrintf(text);
  } catch (...) {
  }
}

void StorEventPrintf(int type, const char* text) {
  StorDebugInfo* info = storDebugObject(frontEndType(type));
  if (info == nullptr) return;
  try {
    info->EventPrintf(text);
  } catch (...) {
  }
}

void StorTracePrintf(int type, uint64_t mask, const char* format, ...) {
  va_list args;
  va_start(args, format);
  traceFront(type, mask, format, args);
  va_end(args);
}

void STORDBG(int type, const char* format, ...) {
  va_list args;
  va_start(args, format);
  traceFront(type, STOR_DEBUG_TRACE, format, args);
  va_end(args);
}

void STORDBGL2(int type, const char* format, ...) {
  va_list args;
  va_start(args, format);
  traceFront(type, STOR_DEBUG_TRACE | STOR_DEBUG_TRACE_L2, format, args);
  va_end(args);
}

void VelkErrorPrintf(const char* sourceFile, int line, const char* format, ...) {
  if (disableDebugLog) return;
  va_list args;
  va_start(args, format);
  errorFront(KESTLIB_TYPE_VELK, sourceFile, line, format, args);
  va_end(args);
}

void VelkExtraErrorPrintf(const char* format, ...) {
  if (disableDebugLog) return;
  StorDebugInfo* info = storDebugObject(KESTLIB_TYPE_VELK);
  if (info == nullptr) return;
  va_list args;
  va_start(args, format);
  try {
    info->ExtraErrorVPrintf(format, args);
  } catch (...) {
  }
  va_end(args);
}

void VelkTracePrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  traceFront(KESTLIB_TYPE_VELK, STOR_DEBUG_TRACE, format, args);
  va_end(args);
}

void VelkTracePrintfL2(const char* format, ...) {
  va_list args;
  va_start(args, format);
  traceFront(KESTLIB_TYPE_VELK, STOR_DEBUG_TRACE | STOR_DEBUG_TRACE_L2, format, args);
  va_end(args);
}

StorDebugTracer::StorDebugTracer(int type, uint64_t mask, const char* text)
    : info_(storDebugObject(frontEndType(type))), mask_(mask), text_(text) {
  if (info_ == nullptr || disableDebugLog) return;
  try {
    info_->TraceStackPush(mask_, text_);
    pushed_ = true;
  } catch (...) {
  }
}

StorDebugTracer::~StorDebugTracer() {
  if (!pushed_) return;
  try {
    info_->TraceStackPop(mask_, text_);
  } catch (...) {
  }
}
