#include "emulator/machine/SideFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace emulator {

namespace {

bool writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

SideFiles::SideFiles(std::string machineDirectory) : directory_(std::move(machineDirectory) + "/blobs") {}

bool SideFiles::validName(const std::string& name) {
  if (name.empty() || name.size() > 128 || name[0] == '.') return false;
  for (char ch : name) {
    const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                    ch == '.' || ch == '_' || ch == '-';
    if (!ok) return false;
  }
  return true;
}

std::string SideFiles::path(const std::string& name) const { return directory_ + "/" + name; }

std::vector<std::uint8_t> SideFiles::read(const std::string& name) const {
  if (!validName(name)) throw std::runtime_error("side file \"" + name + "\": not a plain file name");
  if (auto it = staged_.find(name); it != staged_.end()) return it->second;
  const std::string file = path(name);
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int saved = fd < 0 ? errno : EINVAL;
    if (fd >= 0) ::close(fd);
    throw std::runtime_error(file + ": " + std::strerror(saved));
  }
  std::vector<std::uint8_t> bytes(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      throw std::runtime_error(file + ": short read");
    }
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  return bytes;
}

void SideFiles::stage(const std::string& name, std::vector<std::uint8_t> bytes) {
  if (!validName(name)) throw std::invalid_argument("side file \"" + name + "\": not a plain file name");
  staged_[name] = std::move(bytes);
}

bool SideFiles::commit() {
  std::map<std::string, std::vector<std::uint8_t>> staged;
  staged.swap(staged_);
  if (staged.empty()) return true;
  if (::mkdir(directory_.c_str(), 0755) != 0 && errno != EEXIST) return false;
  for (const auto& [name, bytes] : staged) {
    const std::string target = path(name);
    const std::string tmp = target + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
      const int saved = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      errno = saved;
      return false;
    }
    ::close(fd);
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
      const int saved = errno;
      ::unlink(tmp.c_str());
      errno = saved;
      return false;
    }
  }
  int dir = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool SideFiles::appendChunk(const std::string& key, std::size_t offset,
                            const std::vector<std::uint8_t>& chunk, std::size_t cap) {
  std::vector<std::uint8_t>& staged = transfers_[key];
  if (offset != staged.size() || chunk.size() > cap || staged.size() > cap - chunk.size()) {
    if (staged.empty()) transfers_.erase(key);
    return false;
  }
  staged.insert(staged.end(), chunk.begin(), chunk.end());
  return true;
}

std::size_t SideFiles::transferSize(const std::string& key) const {
  auto it = transfers_.find(key);
  return it == transfers_.end() ? 0 : it->second.size();
}

bool SideFiles::commitTransfer(const std::string& key, const std::string& name) {
  auto it = transfers_.find(key);
  if (it == transfers_.end()) return false;
  stage(name, std::move(it->second));
  transfers_.erase(it);
  return true;
}

}  // namespace emulator
