// Adapter lock files: a read-write open holds a POSIX write lock on byte 0
// of /var/lock/.<adapter>lock, so that another management process can open
// the adapter read-only but not read-write, and enumeration can tell whether
// an adapter is free. Every file and lock call goes through platform::os().
//
// Offers:
//   FSA_ADAPTER_AVAIL_TYPE (1 unknown, 2 read-only, 3 read-write)
//   CLock                  one lock file
//   CAdapterLockHandler    the process's held locks; clsALH is the one instance
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "velkor/fsa/transport/Context.h"

using FSA_ADAPTER_AVAIL_TYPE = int32_t;
inline constexpr FSA_ADAPTER_AVAIL_TYPE FSA_AVL_UNKNOWN = 1;
inline constexpr FSA_ADAPTER_AVAIL_TYPE FSA_AVL_READ_ONLY = 2;
inline constexpr FSA_ADAPTER_AVAIL_TYPE FSA_AVL_READ_WRITE = 3;

inline constexpr const char* kFsaLockDirectory = "/var/lock";

class CLock {
 public:
  explicit CLock(const char* adapter);
  ~CLock();  // closes the descriptor (dropping a held lock)
  CLock(const CLock&) = delete;
  CLock& operator=(const CLock&) = delete;

  // Creates /var/lock (0775) and the file (0600, holding its own path);
  // raises 484 (permission) or 477.
  void CreateLock();
  // 1, or raises 484 at once on EACCES, 475 after 2400 tries 50 ms apart.
  int OpenLock(const char* adapter);
  // Raises 476 when the close fails.
  void CloseLock();
  // One record-lock call on byte 0: 3 when the answer is "unlocked", else 2;
  // a closed lock answers 1; raises 478 on failures other than EAGAIN.
  // succeeded (when given) tells whether the system call itself succeeded.
  FSA_ADAPTER_AVAIL_TYPE fcntlLock(int command, int type, bool* succeeded = nullptr);
  FSA_ADAPTER_AVAIL_TYPE QuerryLock(const char* adapter);
  bool TakeLock(const char* adapter);
  bool ReleaseLock();

  const std::string& path() const { return path_; }
  int fd() const { return fd_; }
  int id() const { return id_; }

  static constexpr int kOpenTries = 2400;
  static constexpr unsigned kOpenPauseMs = 50;

 private:
  int id_;
  std::string path_;
  int fd_ = -1;
};

class CAdapterLockHandler {
 public:
  CAdapterLockHandler();
  ~CAdapterLockHandler();  // closes every held lock
  CAdapterLockHandler(const CAdapterLockHandler&) = delete;
  CAdapterLockHandler& operator=(const CAdapterLockHandler&) = delete;

  FSA_ADAPTER_AVAIL_TYPE QuerryAdapter(const char* adapter);
  // True when this process holds (or now took) the write lock, or when the
  // access mode is not read-write. May raise the lock file's statuses.
  bool TakeAdapter(const char* adapter, FSA_ACCESS access);
  // Releases this process's lock on the adapter, if any; 0.
  int ReleaseAdapter(const char* adapter);
  // True when this process holds the adapter's lock.
  bool holds(const char* adapter) const;

 private:
  std::vector<std::unique_ptr<CLock>> locks_;
};

// The process's lock handler.
extern CAdapterLockHandler clsALH;

// "/var/lock/.<adapter>lock".
std::string FsaLockPath(const char* adapter);
