#include "velkor/fsa/transport/LockFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/Os.h"
#include "velkor/fsa/transport/DebugFile.h"
#include "velkor/fsa/transport/FibTrace.h"
#include "velkor/fsa/transport/FsaStatus.h"
#include "velkor/fsa/transport/OsServices.h"

CAdapterLockHandler clsALH;

namespace {

std::atomic<int> nGlobalLockCount{0};

int nextLockId() {
  int id = nGlobalLockCount.load();
  while (!nGlobalLockCount.compare_exchange_weak(id, id >= 9999 ? 0 : id + 1)) {
  }
  return id;
}

std::string lockName(const char* adapter) {
  std::string name = adapter == nullptr ? std::string() : std::string(adapter);
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

int openLockFile(const std::string& path, int extra) {
  return platform::os().open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | extra, 0600);
}

}  // namespace

std::string FsaLockPath(const char* adapter) {
  return std::string(kFsaLockDirectory) + "/." + lockName(adapter) + "lock";
}

CLock::CLock(const char* adapter) : id_(nextLockId()), path_(FsaLockPath(adapter)) {}

CLock::~CLock() {
  if (fd_ >= 0) platform::os().close(fd_);
}

void CLock::CreateLock() {
  platform::Os& os = platform::os();
  struct stat st {};
  if (os.stat(kFsaLockDirectory, &st) != 0) os.mkdir(kFsaLockDirectory, 0775);
  const int fd = openLockFile(path_, O_CREAT);
  if (fd < 0) {
    const int err = errno;
    FsaUxDbgFilePrintf(kDbgLock, 3, "-- CreateLock (%d:%s), open errno=%d:%s\n", id_,
                       path_.c_str(), err, std::strerror(err));
    FsaUxDbgFilePrintf(kDbgThrow, 3, "-- CreateLock: throw FSA_STS_UX_LOCK_CREATE_FAILED\n");
    FsaRaise(err == EACCES ? FSA_STS_UX_AUTH_REQUIRED : FSA_STS_UX_LOCK_CREATE_FAILED);
  }
  os.pwrite(fd, path_.data(), path_.size(), 0);
  os.close(fd);
  FsaUxDbgFilePrintf(kDbgLock, 4, "-- CreateLock (%d:%s): just created lock file\n", id_,
                     path_.c_str());
}

int CLock::OpenLock(const char* adapter) {
  if (fd_ < 0) path_ = FsaLockPath(adapter);
  int err = 0;
  for (int attempt = 0; attempt < kOpenTries; ++attempt) {
    int fd = openLockFile(path_, 0);
    if (fd < 0 && errno == ENOENT) {
      CreateLock();
      fd = openLockFile(path_, 0);
    }
    if (fd >= 0) {
      fd_ = fd;
      FsaUxDbgFilePrintf(kDbgLock, 4, "<- OpenLock (%d:%s): (FD=%d)\n", id_, path_.c_str(), fd_);
      return 1;
    }
    err = errno;
    if (err == EACCES) break;
    faos_Sleep(kOpenPauseMs);
  }
  FsaUxDbgFilePrintf(kDbgLock, 3, "-- OpenLock (%d:%s), errno=%d:%s\n", id_, path_.c_str(), err,
                     std::strerror(err));
  FsaUxDbgFilePrintf(kDbgThrow, 3, "-- OpenLock: throw FSA_STS_UX_LOCK_OPEN_FAILED\n");
  FsaRaise(err == EACCES ? FSA_STS_UX_AUTH_REQUIRED : FSA_STS_UX_LOCK_OPEN_FAILED);
}

void CLock::CloseLock() {
  if (fd_ < 0) {
    FsaUxDbgFilePrintf(kDbgLock, 4, "-- CloseLock (%d:%s): already closed\n", id_, path_.c_str());
    return;
  }
  const int fd = fd_;
  fd_ = -1;
  if (platform::os().close(fd) != 0) {
    const int err = errno;
    FsaUxDbgFilePrintf(kDbgLock, 3, "-- CloseLock (%d:%s), errno=%d:%s\n", id_, path_.c_str(), err,
                       std::strerror(err));
    FsaUxDbgFilePrintf(kDbgThrow, 3, "-- CloseLock: throw FSA_STS_UX_LOCK_CLOSE_FAILED\n");
    FsaRaise(FSA_STS_UX_LOCK_CLOSE_FAILED);
  }
}

FSA_ADAPTER_AVAIL_TYPE CLock::fcntlLock(int command, int type, bool* succeeded) {
  if (succeeded != nullptr) *succeeded = false;
  FsaUxDbgFilePrintf(kDbgLock, 5, "-> fcntlLock (%d:%s), (FD=%d), cmd=%s, type=%s\n", id_,
                     path_.c_str(), fd_, fauxAscii_OS_Cmd(command), fauxAscii_OS_Type(type));
  if (fd_ < 0) return FSA_AVL_UNKNOWN;
  struct flock lock {};
  lock.l_type = static_cast<short>(type);
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  if (platform::os().fcntl(fd_, command, &lock) == 0) {
    if (succeeded != nullptr) *succeeded = true;
    return lock.l_type == F_UNLCK ? FSA_AVL_READ_WRITE : FSA_AVL_READ_ONLY;
  }
  const int err = errno;
  if (err == EAGAIN || err == EACCES) return FSA_AVL_READ_ONLY;
  FsaUxDbgFilePrintf(kDbgLock, 3,
                     "-- fcntlLock: fcntlLock (%d:%s), (FD=%d), (AVL=%s), fcntl errno=%d\n", id_,
                     path_.c_str(), fd_, fauxAscii_FSA_Avail(FSA_AVL_UNKNOWN), err);
  FsaUxDbgFilePrintf(kDbgThrow, 3, "-- fcntlLock: throw FSA_STS_UX_LOCK_FCNTL_FAILED\n");
  FsaRaise(FSA_STS_UX_LOCK_FCNTL_FAILED);
}

FSA_ADAPTER_AVAIL_TYPE CLock::QuerryLock(const char* adapter) {
  FSA_ADAPTER_AVAIL_TYPE avail;
  if (fd_ < 0) {
    OpenLock(adapter);
    try {
      avail = fcntlLock(F_GETLK, F_WRLCK);
    } catch (const FsaRaised&) {
      CloseLock();
      throw;
    }
    CloseLock();
  } else {
    avail = fcntlLock(F_GETLK, F_WRLCK);
  }
  FsaUxDbgFilePrintf(kDbgLock, 4, "<- QuerryLock: (%d:%s), (AVL=%s)\n", id_, path_.c_str(),
                     fauxAscii_FSA_Avail(avail));
  return avail;
}

bool CLock::TakeLock(const char* adapter) {
  FSA_ADAPTER_AVAIL_TYPE avail = QuerryLock(adapter);
  bool taken = false;
  if (avail == FSA_AVL_READ_WRITE) {
    if (fd_ < 0) OpenLock(adapter);
    try {
      fcntlLock(F_SETLK, F_WRLCK, &taken);
    } catch (const FsaRaised&) {
      CloseLock();
      throw;
    }
    if (!taken) avail = FSA_AVL_READ_ONLY;
  }
  FsaUxDbgFilePrintf(kDbgLock, 4, "<- TakeLock: (%d:%s), (AVL=%s)\n", id_, path_.c_str(),
                     fauxAscii_FSA_Avail(avail));
  return taken;
}

bool CLock::ReleaseLock() {
  const bool unlocked = fcntlLock(F_SETLK, F_UNLCK) == FSA_AVL_READ_WRITE;
  CloseLock();
  return unlocked;
}

CAdapterLockHandler::CAdapterLockHandler() {
  // The seam is made before the handler, so that it is still there when the
  // handler closes its locks at exit.
  (void)platform::os();
  FsaUxDbgFilePrintf(kDbgLock, 4, "<> CAdapterLockHandler\n");
}

CAdapterLockHandler::~CAdapterLockHandler() = default;  // each CLock closes its descriptor

bool CAdapterLockHandler::holds(const char* adapter) const {
  const std::string path = FsaLockPath(adapter);
  for (const auto& lock : locks_) {
    if (lock->path() == path) return true;
  }
  return false;
}

FSA_ADAPTER_AVAIL_TYPE CAdapterLockHandler::QuerryAdapter(const char* adapter) {
  FSA_ADAPTER_AVAIL_TYPE avail = FSA_AVL_READ_WRITE;
  // A held lock is answered from the list: closing a descriptor of the file
  // would drop the lock.
  if (!holds(adapter)) {
    CLock probe(adapter);
    avail = probe.QuerryLock(adapter);
  }
  FsaUxDbgFilePrintf(kDbgLock, 4, "<- QuerryAdapter, (AVL:%s)\n", fauxAscii_FSA_Avail(avail));
  return avail;
}

bool CAdapterLockHandler::TakeAdapter(const char* adapter, FSA_ACCESS access) {
  FsaUxDbgFilePrintf(kDbgLock, 4, "-> TakeAdapter, (ACC:%s)\n", fauxAscii_FSA_Access(access));
  if (access != FSA_ACC_READ_WRITE) return true;
  if (holds(adapter)) return true;
  auto lock = std::make_unique<CLock>(adapter);
  if (!lock->TakeLock(adapter)) return false;  // the temporary closes its file
  locks_.push_back(std::move(lock));
  return true;
}

int CAdapterLockHandler::ReleaseAdapter(const char* adapter) {
  const std::string path = FsaLockPath(adapter);
  for (auto it = locks_.begin(); it != locks_.end(); ++it) {
    if ((*it)->path() != path) continue;
    try {
      (*it)->CloseLock();
    } catch (const FsaRaised&) {
    }
    locks_.erase(it);
    break;
  }
  return 0;
}
