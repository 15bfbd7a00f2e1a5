// The one output function of the front end and its two log files.
//
// Each log file starts with a line that counts the writes to it; a log whose
// count reaches 2500 is moved aside to a backup file and started anew.
#pragma once

#include <string>

namespace velkor::cli {

enum EnumOutputStream {
  STDOUT_STREAM = 2,
  STDERR_STREAM = 3,
  EVENT_LOG_STREAM = 4,
  ERROR_LOG_STREAM = 5,
  STDOUT_AND_EVENT_LOG = 6,
  STDERR_AND_ERROR_LOG = 7,
  ALL_STREAMS = 8,
};

// Writes text (never used as a format) to the targets of the stream; on the
// standard streams a newline follows. Returns 1, or 2 when a log that was
// needed could not be opened.
int oryxprintf(EnumOutputStream stream, const char* text);

// Sets logFilePath to the system's log directory, "/var/log/".
void setOryxLogPath();
void flushAll();

// Paths of the two logs: the user's path when one was given, else the default.
std::string eventLogPath();
std::string errorLogPath();

// The backup name of a log: the extension of its file name replaced by
// ".bak", or ".bak" appended when the file name has none.
std::string backupLogName(const std::string& path);

// Advances the entry count of a log, rotating it when the count reaches 2500.
// Returns false when the path may not be used as a log (not a regular file,
// a link, or a user's file that does not look like a log).
bool checkLogSize(const std::string& path, bool userPath);

// The 26-character local time text of a log entry: the asctime form without
// its newline, followed by two blanks.
std::string getTime();

// One log entry line: " <pid>  | <time><text cut to 376>".
std::string formatLogEntry(const char* text);

}  // namespace velkor::cli
