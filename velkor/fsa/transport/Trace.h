// The interface's call trace, /var/log/fsaapi.txt: every FSA function opens
// an FsaApiEntryExit scope with its name, which writes an "In" line at entry
// and an "Out" line at exit, indented by call depth. The trace is on while
// the file exists and is readable and writable; nothing creates it.
//
// Offers:
//   FsaApiEntryExit       the scope (logToFile / logToFileV / logToSpecifiedFile)
//   FsaDebugPrintf        a time-stamped free line in the same file
//   fsaDisableDebugLog    the switch that stops the call and FIB traces
//   kFsaApiTracePath ...  the fixed paths
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

inline constexpr const char* kFsaApiTracePath = "/var/log/fsaapi.txt";
inline constexpr const char* kFsaLogDirectory = "/var/log/";

// Set once by FsaDisableDebugLogs; nothing clears it.
extern std::atomic<bool> fsaDisableDebugLog;

class FsaApiEntryExit {
 public:
  explicit FsaApiEntryExit(const char* label);
  ~FsaApiEntryExit();
  FsaApiEntryExit(const FsaApiEntryExit&) = delete;
  FsaApiEntryExit& operator=(const FsaApiEntryExit&) = delete;

  void entry(const char* label);
  void logToFile(const char* text);
  void logToFileV(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Appends one line to /var/log/<fileName> (created 0600); written even
  // while the trace is switched off.
  void logToSpecifiedFile(const char* fileName, const char* format, ...)
      __attribute__((format(printf, 3, 4)));

  const char* label() const { return label_; }

  static constexpr size_t kLabelRoom = 256;
  static constexpr int kDepthSlots = 10;

 private:
  int64_t pid_;
  char label_[kLabelRoom];
};

// Writes "%02d:%02d:%02d.%03d " and the text to the call trace; the number
// of characters written, 0 when nothing was.
int FsaDebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// True when the call trace would write a line now.
bool FsaApiTraceOn();
