// The debug log: one file in the working directory, levels 1 (key events)
// to 4 (detail), an optional configuration file read at start-up, and
// rotation of the file when it has grown past a size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tolmar/infra/FileIO.h"

namespace tolmar {

// Settings the front end may change before the log is created.
struct DebugLogSettings {
  int32_t level = 4;
  std::string logFileName = "brevik.log";
  std::string configFileName = "brevikconf.ini";
  uint32_t rotateSize = 3145728;
  int32_t rotateCount = 3;
};

DebugLogSettings& debugLogSettings();

class DebugLog {
 public:
  static constexpr size_t kBufferSize = 32768;
  static constexpr size_t kLineSize = 2048;

  // The log, created on the first call with the nolog flag of the command line.
  static DebugLog& getInstance(bool nolog = false);
  static bool exists();
  // Writes what is pending, closes the file and deletes the log.
  static void shutdown();

  ~DebugLog();
  DebugLog(const DebugLog&) = delete;
  DebugLog& operator=(const DebugLog&) = delete;

  void write(const std::string& line);
  void write(const char* line, size_t length);
  // Writes "Thu Dec 17 11:15:10.123 2026 : ", the time a line is written,
  // at `out` (at least 64 bytes) and gives its length. The date and time of
  // a second are worked out once (a run writes thousands of lines within
  // one second).
  size_t linePrefix(char* out);
  bool isImmediate() const { return immediate_; }
  bool echoesToScreen() const { return screen_; }
  bool isOpen() const { return file_ != nullptr; }

 private:
  explicit DebugLog(bool nolog);
  void readConfig(bool nolog);
  void applyConfigLine(const std::string& line);
  void rotate();
  void flush(const std::string& line);
  void close();

  std::string buffer_;
  bool immediate_ = false;
  long long prefixSecond_ = -1;  // the second dayAndTime_ and year_ were made for
  std::string dayAndTime_;       // "Thu Dec 17 11:15:10."
  std::string year_;             // " 2026 : "

  bool screen_ = false;
  std::unique_ptr<FileHandle> file_;
};

// Logs one printf-style message at a level (nothing is formatted when the
// level is above the configured one). Returns 0.
int logDebugMessage(int32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace tolmar
