// A file in memory that the zip library reads and writes through its table of
// file functions: an archive is built into it and then written to any output
// stream. It grows in steps of 4096 bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "velkor/tavor/common/OutputStream.h"

struct zlib_filefunc_def_s;

namespace Common::Compression {

class _ZipInMemoryFile {
 public:
  static constexpr uint64_t kStep = 4096;

  _ZipInMemoryFile();
  // A copy of the other's bytes, capacity, length and position; not open.
  _ZipInMemoryFile(const _ZipInMemoryFile& other);
  _ZipInMemoryFile& operator=(const _ZipInMemoryFile&) = delete;
  virtual ~_ZipInMemoryFile();

  // Passes the file's bytes to the stream (nothing when it is empty).
  OutputStream& Write(OutputStream& stream) const;
  // Sets the text to the file's bytes.
  void assign(std::string& text) const;
  // The zip library's file functions over this object (made once).
  operator zlib_filefunc_def_s*();

  uint64_t capacity() const { return capacity_; }
  uint64_t length() const { return length_; }
  int64_t position() const { return position_; }
  bool isOpen() const { return isOpen_; }

  // The file functions (public for the table; opaque is the object).
  static void* open(void* opaque, const char* name, int mode);
  static unsigned long read(void* opaque, void* stream, void* destination, unsigned long n);
  static unsigned long write(void* opaque, void* stream, const void* source, unsigned long n);
  static long tell(void* opaque, void* stream);
  static long seek(void* opaque, void* stream, unsigned long offset, int origin);
  static int close(void* opaque, void* stream);
  static int error(void* opaque, void* stream);

 private:
  std::unique_ptr<unsigned char[]> buffer_;
  uint64_t capacity_ = 0;
  int64_t position_ = -1;
  uint64_t length_ = 0;
  bool isOpen_ = false;
  std::unique_ptr<zlib_filefunc_def_s> functions_;
};

OutputStream& operator<<(OutputStream& stream, const _ZipInMemoryFile& file);

}  // namespace Common::Compression
