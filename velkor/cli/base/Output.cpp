#include "velkor/cli/base/Output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/Os.h"
#include "velkor/cli/base/Globals.h"

namespace velkor::cli {

namespace {

constexpr int kRotateAt = 2500;
constexpr size_t kMaxLogMessage = 376;
constexpr mode_t kLogMode = 0600;

const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string cutPath(const char* path) {
  std::string p = path ? path : "";
  if (p.size() > kLogFilePathSize - 1) p.resize(kLogFilePathSize - 1);
  return p;
}

bool writeAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = platform::os().write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string readAll(int fd) {
  std::string data;
  char buf[4096];
  for (;;) {
    ssize_t n = platform::os().read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    data.append(buf, static_cast<size_t>(n));
  }
  return data;
}

// The leading count of a log text, or -1 when it does not start with one.
long leadingCount(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  size_t start = i;
  long value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 9) {
    value = value * 10 + (text[i] - '0');
    ++i;
  }
  if (i == start) return -1;
  if (i < text.size() && text[i] != '\n' && text[i] != ' ' && text[i] != '\r') return -1;
  return value;
}

bool createFreshLog(const std::string& path) {
  int fd = platform::os().open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                               kLogMode);
  if (fd < 0) return false;
  bool ok = writeAll(fd, "0\n");
  platform::os().close(fd);
  return ok;
}

int openForAppend(const std::string& path) {
  return platform::os().open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                             kLogMode);
}

void printLine(FILE* stream, const char* text) {
  std::fputs(text, stream);
  std::fputc('\n', stream);
}

}  // namespace

void setOryxLogPath() { std::snprintf(logFilePath, sizeof logFilePath, "%s", "/var/log/"); }

void flushAll() { std::fflush(stdout); }

std::string eventLogPath() {
  if (useUserEventLog && userEventLog) return cutPath(userEventLog);
  return cutPath((std::string(logFilePath) + "OryxEvt.log").c_str());
}

std::string errorLogPath() {
  if (useUserErrorLog && userErrorLog) return cutPath(userErrorLog);
  return cutPath((std::string(logFilePath) + "OryxErr.log").c_str());
}

std::string backupLogName(const std::string& path) {
  size_t slash = path.rfind('/');
  size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = path.find('.', nameStart);
  // A leading dot ("./x", ".hidden") is part of the name, not an extension.
  if (dot == nameStart) dot = path.find('.', nameStart + 1);
  if (dot == std::string::npos) return path + ".bak";
  return path.substr(0, dot) + ".bak";
}

bool checkLogSize(const std::string& path, bool userPath) {
  platform::Os& os = platform::os();
  struct stat st {};
  if (os.lstat(path.c_str(), &st) != 0) {
    // A new log.
    createFreshLog(path);
    return true;
  }
  if (!S_ISREG(st.st_mode)) return false;  // links, devices, directories are never logs
  int fd = os.open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  std::string text = readAll(fd);
  long n = leadingCount(text);
  if (n < 0 && userPath && !text.empty()) {
    // Not a log: a user's file is never rotated away or overwritten.
    os.close(fd);
    return false;
  }
  if (n >= 0 && n < kRotateAt) {
    size_t oldEnd = text.find('\n');
    if (oldEnd == std::string::npos) oldEnd = text.size();
    std::string count = std::to_string(n + 1);
    std::string rewritten = count + text.substr(oldEnd);
    if (oldEnd == text.size()) rewritten += '\n';
    bool ok = true;
    if (count.size() == oldEnd) {
      ok = os.pwrite(fd, count.data(), count.size(), 0) == static_cast<ssize_t>(count.size());
    } else {
      // The count gained a digit: rewrite the file so that no entry is damaged.
      ok = os.ftruncate(fd, 0) == 0 && os.lseek(fd, 0, SEEK_SET) == 0 && writeAll(fd, rewritten);
    }
    os.close(fd);
    return ok;
  }
  os.close(fd);
  std::string backup = backupLogName(path);
  os.unlink(backup.c_str());
  os.rename(path.c_str(), backup.c_str());
  createFreshLog(path);
  return true;
}

std::string getTime() {
  time_t now = platform::os().time(nullptr);
  struct tm tm {};
  char buf[64];
  if (platform::os().localtime_r(&now, &tm) == nullptr) return std::string(26, ' ');
  std::snprintf(buf, sizeof buf, "%.3s %.3s%3d %.2d:%.2d:%.2d %d  ",
                kWeekdays[(tm.tm_wday % 7 + 7) % 7], kMonths[(tm.tm_mon % 12 + 12) % 12],
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 1900 + tm.tm_year);
  return buf;
}

std::string formatLogEntry(const char* text) {
  std::string line = " " + std::to_string(platform::os().getpid()) + " ";
  line += " | ";
  line += getTime();
  std::string message = text ? text : "";
  if (message.size() > kMaxLogMessage) message.resize(kMaxLogMessage);
  line += message;
  line += '\n';
  return line;
}

int oryxprintf(EnumOutputStream stream, const char* text) {
  if (text == nullptr) text = "";
  bool toOut = stream == STDOUT_STREAM || stream == STDOUT_AND_EVENT_LOG || stream == ALL_STREAMS;
  bool toErr = stream == STDERR_STREAM || stream == STDERR_AND_ERROR_LOG || stream == ALL_STREAMS;
  bool toEvent =
      stream == EVENT_LOG_STREAM || stream == STDOUT_AND_EVENT_LOG || stream == ALL_STREAMS;
  // With logging off the error log is left alone altogether.
  bool toError = !disableOryxLog && (stream == ERROR_LOG_STREAM || stream == STDERR_AND_ERROR_LOG ||
                                     stream == ALL_STREAMS);
  int result = 1;
  int eventFd = -1;
  int errorFd = -1;
  if (toEvent) {
    std::string path = eventLogPath();
    if (checkLogSize(path, useUserEventLog)) eventFd = openForAppend(path);
    if (eventFd < 0) {
      std::printf("Could not open log file: %s\n", path.c_str());
      result = 2;
    }
  }
  if (toError) {
    std::string path = errorLogPath();
    if (checkLogSize(path, useUserErrorLog)) errorFd = openForAppend(path);
    if (errorFd < 0) {
      std::fprintf(stderr, "Could not open log file: %s\n", path.c_str());
      result = 2;
    }
  }
  if (toOut) printLine(stdout, text);
  if (eventFd >= 0) writeAll(eventFd, formatLogEntry(text));
  if (toErr) printLine(stderr, text);
  if (errorFd >= 0) writeAll(errorFd, formatLogEntry(text));
  if (toOut) std::fflush(stdout);
  if (eventFd >= 0) platform::os().close(eventFd);
  if (errorFd >= 0) platform::os().close(errorFd);
  return result;
}

}  // namespace velkor::cli
