// Small wrappers over operating-system services: an in-process recursive
// lock, a file writer with an advisory whole-file lock, a broken-down time
// record, a millisecond sleep and an in-place byte reversal. Files, clocks
// and sleeps go through the platform seam.
#pragma once

#include <pthread.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

class osThreadLocker {
 public:
  osThreadLocker();
  ~osThreadLocker();
  osThreadLocker(const osThreadLocker&) = delete;
  osThreadLocker& operator=(const osThreadLocker&) = delete;

  int Lock();
  int UnLock();
  bool TryLock();

 private:
  pthread_mutex_t mutex_;
};

class osThreadLockerGrabber {
 public:
  explicit osThreadLockerGrabber(osThreadLocker* locker) : locker_(locker) {
    if (locker_ != nullptr) locker_->Lock();
  }
  explicit osThreadLockerGrabber(osThreadLocker& locker) : osThreadLockerGrabber(&locker) {}
  ~osThreadLockerGrabber() {
    if (locker_ != nullptr) locker_->UnLock();
  }
  osThreadLockerGrabber(const osThreadLockerGrabber&) = delete;
  osThreadLockerGrabber& operator=(const osThreadLockerGrabber&) = delete;

 private:
  osThreadLocker* locker_;
};

// A file opened with an fopen-style mode ("r", "r+", "w", "w+", "a", "a+").
class osFileWriter {
 public:
  osFileWriter() = default;
  // A private file is created with mode 0600 and never through a symbolic link.
  osFileWriter(const char* path, const char* mode, bool privateFile = false) {
    Open(path, mode, privateFile);
  }
  ~osFileWriter() { Close(); }
  osFileWriter(const osFileWriter&) = delete;
  osFileWriter& operator=(const osFileWriter&) = delete;

  bool Open(const char* path, const char* mode, bool privateFile = false);
  void Close();
  bool IsOpen() const { return fd_ != -1; }
  int getDescriptor() const { return fd_; }

  // The end position plus one, or 0 when closed.
  int64_t SeekEnd();
  int VPrintf(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
  int Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  size_t Write(const void* bytes, size_t count);
  void Flush();
  void Lock();
  void UnLock();
  uint64_t Size();

  static uint64_t Size(const char* path);
  static bool Exists(const char* path);
  static bool Exists(const char* path, uint64_t* size);

 private:
  int fd_ = -1;
};

class osFileLockGrabber {
 public:
  explicit osFileLockGrabber(osFileWriter* writer)
      : osFileLockGrabber(writer == nullptr ? -1 : writer->getDescriptor()) {}
  explicit osFileLockGrabber(osFileWriter& writer) : osFileLockGrabber(writer.getDescriptor()) {}
  explicit osFileLockGrabber(int fd);
  explicit osFileLockGrabber(FILE* stream)
      : osFileLockGrabber(stream == nullptr ? -1 : fileno(stream)) {}
  ~osFileLockGrabber() { UnLock(); }
  osFileLockGrabber(const osFileLockGrabber&) = delete;
  osFileLockGrabber& operator=(const osFileLockGrabber&) = delete;

  void Lock();
  void UnLock();

 private:
  int fd_;
  bool held_ = false;
};

class StorTimeInfo {
 public:
  explicit StorTimeInfo(bool utc = false) { GetTime(utc); }
  void GetTime(bool utc);

  const char* MonthStr() const;
  const char* MonthAbbrev() const;
  const char* DayOfWeekStr() const;
  const char* DayOfWeekAbbrev() const;

  static const char* MonthName(int month);
  static const char* MonthAbbrevName(int month);
  static const char* DayName(int weekday);
  static const char* DayAbbrevName(int weekday);

  int32_t year = 0;
  int32_t month = 0;
  int32_t weekday = 0;
  int32_t day = 0;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  int32_t millisecond = 0;
  int32_t timezoneMinutesWest = 0;
  unsigned char daylightSaving = 0;
};

// Sleeps through select() with no descriptors; a signal ends the sleep early.
void MilliSleep(uint32_t milliseconds);

// Reverses the bytes of the buffer in place.
void StorEndianSwapBytes(void* buffer, size_t length);
