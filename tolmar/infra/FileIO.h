// Files for logs, configuration and output, reached through the platform
// seam so that an emulated machine keeps them in its own directory.
#pragma once

#include <sys/types.h>

#include <cstdarg>
#include <cstddef>
#include <memory>
#include <string>

namespace tolmar {

// One open file. Reads are buffered; writes go straight through.
class FileHandle {
 public:
  FileHandle(int fd, bool append) : fd_(fd), append_(append) {}
  ~FileHandle();
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  int fd() const { return fd_; }
  bool append() const { return append_; }
  bool eof() const { return eof_; }
  bool error() const { return error_; }

 private:
  friend class FileIO;
  int fd_;
  bool append_;
  bool eof_ = false;
  bool error_ = false;
  std::string pending_;  // read ahead, not yet handed out
};

// Origins of FileIO::seek besides the standard SEEK_SET, SEEK_CUR and SEEK_END.
inline constexpr int kSeekStart = -2;
inline constexpr int kSeekEnd = -1;

class FileIO {
 public:
  static FileIO& getInstance();

  // Modes as fopen takes them: "r", "rb", "w", "a", "a+", "r+"... Files the
  // program creates are private to their owner (0600). Null when the file
  // cannot be opened.
  std::unique_ptr<FileHandle> open(const std::string& path, const char* mode);
  int close(std::unique_ptr<FileHandle> handle);
  size_t read(void* buffer, size_t size, size_t count, FileHandle* handle);
  size_t write(const void* buffer, size_t size, size_t count, FileHandle* handle);
  int seek(FileHandle* handle, long offset, int origin);
  long tell(FileHandle* handle);
  // Characters written, or -1 when the write failed.
  int printf(FileHandle* handle, const char* format, ...) __attribute__((format(printf, 3, 4)));
  int vprintf(FileHandle* handle, const char* format, va_list args);
  // The whole text; -1 when the write failed.
  int writeText(FileHandle* handle, const std::string& text);
  // One line of at most size-1 characters (its line end included), like fgets.
  char* gets(char* buffer, int size, FileHandle* handle);
  int error(FileHandle* handle) { return handle != nullptr && handle->error_ ? 1 : 0; }
  int eof(FileHandle* handle) { return handle != nullptr && handle->eof_ ? 1 : 0; }
  int remove(const std::string& path);
  int rename(const std::string& from, const std::string& to);
  int flush(FileHandle* handle);
  bool exists(const std::string& path);
  // Size in bytes, or -1 when the file does not exist.
  long long size(const std::string& path);
};

}  // namespace tolmar
