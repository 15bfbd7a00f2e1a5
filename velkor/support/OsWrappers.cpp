#include "velkor/support/OsWrappers.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/Os.h"

osThreadLocker::osThreadLocker() {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&mutex_, &attr);
  pthread_mutexattr_destroy(&attr);
}

osThreadLocker::~osThreadLocker() { pthread_mutex_destroy(&mutex_); }

int osThreadLocker::Lock() { return pthread_mutex_lock(&mutex_); }

int osThreadLocker::UnLock() { return pthread_mutex_unlock(&mutex_); }

bool osThreadLocker::TryLock() { return pthread_mutex_trylock(&mutex_) == 0; }

namespace {

// open() flags of an fopen mode; -1 for a mode that is not understood.
int openFlagsOfMode(const char* mode) {
  if (mode == nullptr || mode[0] == '\0') return -1;
  const bool plus = strchr(mode, '+') != nullptr;
  switch (mode[0]) {
    case 'r':
      return plus ? O_RDWR : O_RDONLY;
    case 'w':
      return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a':
      return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default:
      return -1;
  }
}

}  // namespace

bool osFileWriter::Open(const char* path, const char* mode, bool privateFile) {
  Close();
  int flags = openFlagsOfMode(mode);
  if (path == nullptr || flags == -1) return false;
  flags |= O_CLOEXEC;
  if (privateFile) flags |= O_NOFOLLOW;
  fd_ = platform::os().open(path, flags, privateFile ? 0600 : 0644);
  return fd_ != -1;
}

void osFileWriter::Close() {
  if (fd_ != -1) {
    platform::os().close(fd_);
    fd_ = -1;
  }
}

int64_t osFileWriter::SeekEnd() {
  if (fd_ == -1) return 0;
  const off_t pos = platform::os().lseek(fd_, 0, SEEK_END);
  return pos < 0 ? 0 : static_cast<int64_t>(pos) + 1;
}

int osFileWriter::VPrintf(const char* format, va_list args) {
  if (fd_ == -1 || format == nullptr) return 0;
  va_list measure;
  va_copy(measure, args);
  const int needed = vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (needed <= 0) return 0;
  std::string text(static_cast<size_t>(needed) + 1, '\0');
  va_list fill;
  va_copy(fill, args);
  vsnprintf(text.data(), text.size(), format, fill);
  va_end(fill);
  return static_cast<int>(Write(text.data(), static_cast<size_t>(needed)));
}

int osFileWriter::Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = VPrintf(format, args);
  va_end(args);
  return n;
}

size_t osFileWriter::Write(const void* bytes, size_t count) {
  if (fd_ == -1 || bytes == nullptr) return 0;
  const auto* p = static_cast<const char*>(bytes);
  size_t done = 0;
  while (done < count) {
    const ssize_t n = platform::os().write(fd_, p + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

void osFileWriter::Flush() {
  // Writes go straight to the descriptor: there is nothing buffered here.
}

void osFileWriter::Lock() {
  if (fd_ != -1) platform::os().flock(fd_, LOCK_EX);
}

void osFileWriter::UnLock() {
  if (fd_ != -1) platform::os().flock(fd_, LOCK_UN);
}

uint64_t osFileWriter::Size() {
  struct stat st {};
  if (fd_ == -1 || platform::os().fstat(fd_, &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

uint64_t osFileWriter::Size(const char* path) {
  uint64_t size = 0;
  return Exists(path, &size) ? size : 0;
}

bool osFileWriter::Exists(const char* path) { return Exists(path, nullptr); }

bool osFileWriter::Exists(const char* path, uint64_t* size) {
  struct stat st {};
  if (path == nullptr || platform::os().stat(path, &st) != 0) return false;
  if (size != nullptr) *size = static_cast<uint64_t>(st.st_size);
  return true;
}

osFileLockGrabber::osFileLockGrabber(int fd) : fd_(fd) { Lock(); }

void osFileLockGrabber::Lock() {
  if (fd_ != -1 && !held_) held_ = platform::os().flock(fd_, LOCK_EX) == 0;
}

void osFileLockGrabber::UnLock() {
  if (fd_ != -1 && held_) {
    platform::os().flock(fd_, LOCK_UN);
    held_ = false;
  }
}

namespace {

constexpr const char* kMonthNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};
constexpr const char* kMonthAbbrevs[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
constexpr const char* kDayAbbrevs[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

template <size_t N>
const char* nameAt(const char* const (&table)[N], int index) {
  return (index >= 0 && static_cast<size_t>(index) < N) ? table[index] : "???";
}

}  // namespace

const char* StorTimeInfo::MonthName(int m) { return nameAt(kMonthNames, m); }
const char* StorTimeInfo::MonthAbbrevName(int m) { return nameAt(kMonthAbbrevs, m); }
const char* StorTimeInfo::DayName(int d) { return nameAt(kDayNames, d); }
const char* StorTimeInfo::DayAbbrevName(int d) { return nameAt(kDayAbbrevs, d); }
const char* StorTimeInfo::MonthStr() const { return MonthName(month); }
const char* StorTimeInfo::MonthAbbrev() const { return MonthAbbrevName(month); }
const char* StorTimeInfo::DayOfWeekStr() const { return DayName(weekday); }
const char* StorTimeInfo::DayOfWeekAbbrev() const { return DayAbbrevName(weekday); }

void StorTimeInfo::GetTime(bool utc) {
  struct timeval tv {};
  struct timezone tz {};
  platform::os().gettimeofday(&tv, &tz);
  time_t now = platform::os().time(nullptr);
  struct tm parts {};
  if (utc) {
    gmtime_r(&now, &parts);
  } else {
    platform::os().localtime_r(&now, &parts);
  }
  year = parts.tm_year + 1900;
  month = parts.tm_mon;
  weekday = parts.tm_wday;
  day = parts.tm_mday;
  hour = parts.tm_hour;
  minute = parts.tm_min;
  second = parts.tm_sec;
  millisecond = static_cast<int32_t>(tv.tv_usec / 1000);
  timezoneMinutesWest = tz.tz_minuteswest;
  daylightSaving = tz.tz_dsttime != 0 ? 1 : 0;
}

void MilliSleep(uint32_t milliseconds) {
  struct timeval timeout {};
  timeout.tv_sec = milliseconds / 1000;
  timeout.tv_usec = static_cast<suseconds_t>(milliseconds % 1000) * 1000;
  platform::os().selectSleep(&timeout);
}

void StorEndianSwapBytes(void* buffer, size_t length) {
  if (buffer == nullptr || length < 2) return;
  auto* p = static_cast<unsigned char*>(buffer);
  std::reverse(p, p + length);
}
