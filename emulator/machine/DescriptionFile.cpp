#include "emulator/machine/DescriptionFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace emulator {

namespace {

std::string errorText(int err) { return std::strerror(err); }

// nlohmann's messages start with "[json.exception.parse_error.101] ".
std::string plainJsonMessage(const std::string& what) {
  if (!what.empty() && what[0] == '[') {
    size_t end = what.find("] ");
    if (end != std::string::npos) return what.substr(end + 2);
  }
  return what;
}

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace

DescriptionFile::DescriptionFile(const std::string& directory) {
  if (directory.empty()) throw std::runtime_error("no machine directory given");
  struct stat st {};
  if (::stat(directory.c_str(), &st) != 0) {
    throw std::runtime_error(directory + ": no such machine directory (" + errorText(errno) + ")");
  }
  if (!S_ISDIR(st.st_mode)) throw std::runtime_error(directory + ": not a machine directory");
  char resolved[PATH_MAX];
  if (::realpath(directory.c_str(), resolved) == nullptr) {
    throw std::runtime_error(directory + ": " + errorText(errno));
  }
  directory_ = resolved;
  path_ = directory_ + "/machine.json";
}

DescriptionFile::~DescriptionFile() {
  if (heldFd_ >= 0) ::close(heldFd_);
  if (lockFd_ >= 0) ::close(lockFd_);
}

nlohmann::json DescriptionFile::load() {
  int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    if (err == ENOENT)
      throw std::runtime_error(path_ + ": no machine description in the directory");
    throw std::runtime_error(path_ + ": " + errorText(err));
  }
  std::string text;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      throw std::runtime_error(path_ + ": " + errorText(err));
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  nlohmann::json description;
  try {
    description = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    ::close(fd);
    throw std::runtime_error(path_ + ": " + plainJsonMessage(e.what()));
  }
  remember(fd);
  return description;
}

void DescriptionFile::remember(int fd) {
  if (heldFd_ >= 0) ::close(heldFd_);
  heldFd_ = fd;
  if (::fstat(fd, &held_) != 0) held_ = {};
}

void DescriptionFile::forget() {
  if (heldFd_ >= 0) ::close(heldFd_);
  heldFd_ = -1;
  held_ = {};
}

bool DescriptionFile::changedOnDisk() const {
  struct stat now {};
  if (::stat(path_.c_str(), &now) != 0) return true;
  return heldFd_ < 0 || !sameFile(now, held_);
}

bool DescriptionFile::save(const nlohmann::json& description) {
  std::string text;
  try {
    text = description.dump(2) + "\n";
  } catch (const nlohmann::json::exception&) {
    errno = EINVAL;  // text that is not UTF-8
    return false;
  }
  const std::string tmp = path_ + ".tmp";
  int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  if (!writeAll(fd, text) || ::fsync(fd) != 0 || ::rename(tmp.c_str(), path_.c_str()) != 0) {
    int err = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    errno = err;
    return false;
  }
  int dir = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  remember(fd);
  return true;
}

DescriptionFile::Lock::~Lock() {
  if (fd_ >= 0) ::flock(fd_, LOCK_UN);
}

DescriptionFile::Lock DescriptionFile::lock() {
  if (lockFd_ < 0) {
    const std::string lockPath = directory_ + "/.lock";
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd_ < 0) return Lock(-1);
  }
  while (::flock(lockFd_, LOCK_EX) != 0) {
    if (errno != EINTR) return Lock(-1);
  }
  return Lock(lockFd_);
}

}  // namespace emulator
