// Locks for the storage library's debug objects: one shared between
// processes (a System V semaphore announced by a lock file) and one counting
// lock inside the process.
#pragma once

#include <semaphore.h>

#include <cstdint>
#include <string>

class Locker {
 public:
  virtual ~Locker() = default;
  virtual void getLock() = 0;
  virtual void releaseLock() = 0;
};

class SemLocker : public Locker {
 public:
  virtual bool getLockWithTimeout(uint32_t attempts) = 0;
};

// Every UnixLocker of every adapter type and process shares one semaphore.
class UnixLocker : public Locker {
 public:
  static constexpr int kSemaphoreKey = 54321;  // 0xD431
  static constexpr size_t kPathSize = 64;

  explicit UnixLocker(int adapterType, const char* suffix = nullptr);
  ~UnixLocker() override;
  UnixLocker(const UnixLocker&) = delete;
  UnixLocker& operator=(const UnixLocker&) = delete;

  void getLock() override;
  void releaseLock() override;

  bool hasSemaphore() const { return semaphoreId_ != -1; }
  const char* path() const { return path_; }

 private:
  void operate(short delta);

  int semaphoreId_ = -1;
  char path_[kPathSize] = {};
  int lockFile_ = -1;
};

class UnixSemLocker : public SemLocker {
 public:
  explicit UnixSemLocker(int64_t initialCount);
  ~UnixSemLocker() override;
  UnixSemLocker(const UnixSemLocker&) = delete;
  UnixSemLocker& operator=(const UnixSemLocker&) = delete;

  void getLock() override;
  void releaseLock() override;
  // Up to attempts non-blocking tries, 1 ms apart.
  bool getLockWithTimeout(uint32_t attempts) override;

 private:
  sem_t semaphore_;
  int64_t initialCount_;
};
