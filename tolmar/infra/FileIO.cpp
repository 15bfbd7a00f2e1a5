#include "tolmar/infra/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Os.h"

namespace tolmar {

namespace {

int openFlags(const char* mode, bool* append) {
  std::string m = mode == nullptr ? "r" : mode;
  bool plus = m.find('+') != std::string::npos;
  *append = false;
  int flags = O_CLOEXEC;
  switch (m.empty() ? 'r' : m[0]) {
    case 'w':
      flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
      break;
    case 'a':
      flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
      *append = true;
      break;
    default:
      flags |= plus ? O_RDWR : O_RDONLY;
      break;
  }
  // Never follow a planted link when writing files.
  if (flags & O_CREAT) flags |= O_NOFOLLOW;
  return flags;
}

bool writeAll(int fd, const char* data, size_t length) {
  size_t done = 0;
  while (done < length) {
    ssize_t n = platform::os().write(fd, data + done, length - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

FileHandle::~FileHandle() {
  if (fd_ >= 0) platform::os().close(fd_);
}

FileIO& FileIO::getInstance() {
  static FileIO instance;
  return instance;
}

std::unique_ptr<FileHandle> FileIO::open(const std::string& path, const char* mode) {
  bool append = false;
  int flags = openFlags(mode, &append);
  int fd = platform::os().open(path.c_str(), flags, 0600);
  if (fd < 0) return nullptr;
  return std::make_unique<FileHandle>(fd, append);
}

int FileIO::close(std::unique_ptr<FileHandle> handle) {
  if (!handle) return 0;
  int fd = handle->fd_;
  handle->fd_ = -1;
  return platform::os().close(fd);
}

size_t FileIO::read(void* buffer, size_t size, size_t count, FileHandle* handle) {
  if (handle == nullptr || size == 0 || count == 0) return 0;
  size_t wanted = size * count;
  std::string data = std::move(handle->pending_);
  handle->pending_.clear();
  std::vector<char> chunk(4096);
  while (data.size() < wanted) {
    ssize_t n = platform::os().read(handle->fd_, chunk.data(), chunk.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      handle->error_ = true;
      break;
    }
    if (n == 0) {
      handle->eof_ = true;
      break;
    }
    data.append(chunk.data(), static_cast<size_t>(n));
  }
  size_t whole = std::min(data.size(), wanted) / size;
  std::memcpy(buffer, data.data(), whole * size);
  handle->pending_ = data.substr(whole * size);
  return whole;
}

size_t FileIO::write(const void* buffer, size_t size, size_t count, FileHandle* handle) {
  if (handle == nullptr || size == 0 || count == 0) return 0;
  if (!writeAll(handle->fd_, static_cast<const char*>(buffer), size * count)) {
    handle->error_ = true;
    return 0;
  }
  return count;
}

int FileIO::seek(FileHandle* handle, long offset, int origin) {
  if (handle == nullptr) return 0;
  int whence = origin == kSeekStart ? SEEK_SET : origin == kSeekEnd ? SEEK_END : origin;
  long adjusted = offset;
  if (whence == SEEK_CUR) adjusted -= static_cast<long>(handle->pending_.size());
  handle->pending_.clear();
  handle->eof_ = false;
  return platform::os().lseek(handle->fd_, adjusted, whence) < 0 ? -1 : 0;
}

long FileIO::tell(FileHandle* handle) {
  if (handle == nullptr) return 0;
  off_t at = platform::os().lseek(handle->fd_, 0, SEEK_CUR);
  if (at < 0) return -1;
  return static_cast<long>(at) - static_cast<long>(handle->pending_.size());
}

int FileIO::printf(FileHandle* handle, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = vprintf(handle, format, args);
  va_end(args);
  return n;
}

int FileIO::vprintf(FileHandle* handle, const char* format, va_list args) {
  if (handle == nullptr || format == nullptr) return 0;
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length < 0) return -1;
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  text.resize(static_cast<size_t>(length));
  return writeText(handle, text);
}

int FileIO::writeText(FileHandle* handle, const std::string& text) {
  if (handle == nullptr) return 0;
  if (!writeAll(handle->fd_, text.data(), text.size())) {
    handle->error_ = true;
    return -1;
  }
  return static_cast<int>(text.size());
}

char* FileIO::gets(char* buffer, int size, FileHandle* handle) {
  if (handle == nullptr || buffer == nullptr || size <= 0) return nullptr;
  size_t limit = static_cast<size_t>(size - 1);
  std::string& data = handle->pending_;
  char chunk[1024];
  while (data.find('\n') == std::string::npos && data.size() < limit && !handle->eof_) {
    ssize_t n = platform::os().read(handle->fd_, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      handle->error_ = true;
      break;
    }
    if (n == 0) {
      handle->eof_ = true;
      break;
    }
    data.append(chunk, static_cast<size_t>(n));
  }
  if (data.empty()) return nullptr;
  size_t take = std::min(limit, data.size());
  size_t newline = data.find('\n');
  if (newline != std::string::npos && newline < take) take = newline + 1;
  std::memcpy(buffer, data.data(), take);
  buffer[take] = '\0';
  data.erase(0, take);
  return buffer;
}

int FileIO::remove(const std::string& path) { return platform::os().unlink(path.c_str()); }

int FileIO::rename(const std::string& from, const std::string& to) {
  return platform::os().rename(from.c_str(), to.c_str());
}

int FileIO::flush(FileHandle* handle) {
  if (handle == nullptr) return 0;
  return 0;  // writes are not buffered in the process
}

bool FileIO::exists(const std::string& path) {
  struct stat st;
  return platform::os().stat(path.c_str(), &st) == 0;
}

long long FileIO::size(const std::string& path) {
  struct stat st;
  if (platform::os().stat(path.c_str(), &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

}  // namespace tolmar
