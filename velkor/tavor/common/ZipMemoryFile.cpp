#include "velkor/tavor/common/ZipMemoryFile.h"

#include <ioapi.h>

#include "velkor/tavor/common/VaString.h"

namespace Common::Compression {

namespace {
constexpr const char* kZipFileSource = "velkor/tavor/common/ZipMemoryFile.cpp";

_ZipInMemoryFile* self(void* opaque) { return static_cast<_ZipInMemoryFile*>(opaque); }
}  // namespace

_ZipInMemoryFile::_ZipInMemoryFile() = default;

_ZipInMemoryFile::_ZipInMemoryFile(const _ZipInMemoryFile& other)
    : capacity_(other.capacity_), position_(other.position_), length_(other.length_) {
  if (other.buffer_) {
    buffer_ = std::make_unique<unsigned char[]>(capacity_);
    if (length_ > 0)
      _VA_memcpy(buffer_.get(), capacity_, other.buffer_.get(), length_, kZipFileSource, __LINE__);
  }
}

_ZipInMemoryFile::~_ZipInMemoryFile() = default;

OutputStream& _ZipInMemoryFile::Write(OutputStream& stream) const {
  if (length_ > 0) stream.Accept(reinterpret_cast<const char*>(buffer_.get()), length_);
  return stream;
}

void _ZipInMemoryFile::assign(std::string& text) const {
  text.assign(reinterpret_cast<const char*>(buffer_.get()), buffer_ ? length_ : 0);
}

_ZipInMemoryFile::operator zlib_filefunc_def_s*() {
  if (!functions_) {
    functions_ = std::make_unique<zlib_filefunc_def>();
    functions_->zopen_file = &_ZipInMemoryFile::open;
    functions_->zread_file = &_ZipInMemoryFile::read;
    functions_->zwrite_file = &_ZipInMemoryFile::write;
    functions_->ztell_file = &_ZipInMemoryFile::tell;
    functions_->zseek_file = &_ZipInMemoryFile::seek;
    functions_->zclose_file = &_ZipInMemoryFile::close;
    functions_->zerror_file = &_ZipInMemoryFile::error;
    functions_->opaque = this;
  }
  return functions_.get();
}

// Reading opens the bytes there are; writing to a new file (or an existing
// one without bytes) starts a fresh 4096-byte buffer.
void* _ZipInMemoryFile::open(void* opaque, const char*, int mode) {
  _ZipInMemoryFile* file = self(opaque);
  if (file == nullptr) return nullptr;
  bool keep = false;
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) == ZLIB_FILEFUNC_MODE_READ) {
    if (!file->buffer_) return nullptr;
    keep = true;
  } else if ((mode & ZLIB_FILEFUNC_MODE_EXISTING) && file->buffer_) {
    keep = true;
  } else if (!(mode & ZLIB_FILEFUNC_MODE_EXISTING) && !(mode & ZLIB_FILEFUNC_MODE_CREATE)) {
    keep = file->buffer_ != nullptr;
  }
  if (!keep) {
    file->buffer_ = std::make_unique<unsigned char[]>(kStep);
    file->capacity_ = kStep;
    file->position_ = 0;
    file->length_ = 0;
  }
  file->isOpen_ = true;
  return file->buffer_.get();
}

unsigned long _ZipInMemoryFile::read(void* opaque, void* stream, void* destination,
                                     unsigned long n) {
  _ZipInMemoryFile* file = self(opaque);
  if (file == nullptr || stream == nullptr || destination == nullptr || file->position_ < 0)
    return 0;
  uint64_t at = static_cast<uint64_t>(file->position_);
  if (at + n > file->length_) return 0;
  if (n > 0) _VA_memcpy(destination, n, file->buffer_.get() + at, n, kZipFileSource, __LINE__);
  file->position_ += static_cast<int64_t>(n);
  return n;
}

unsigned long _ZipInMemoryFile::write(void* opaque, void* stream, const void* source,
                                      unsigned long n) {
  _ZipInMemoryFile* file = self(opaque);
  if (file == nullptr || stream == nullptr || source == nullptr || file->position_ < 0) return 0;
  uint64_t at = static_cast<uint64_t>(file->position_);
  if (at + n > file->capacity_) {
    uint64_t shortfall = at + n - file->capacity_;
    uint64_t grown = file->capacity_ + shortfall / kStep * kStep + kStep;
    std::unique_ptr<unsigned char[]> bigger = std::make_unique<unsigned char[]>(grown);
    if (file->length_ > 0)
      _VA_memcpy(bigger.get(), grown, file->buffer_.get(), file->length_, kZipFileSource,
                 __LINE__);
    file->buffer_ = std::move(bigger);
    file->capacity_ = grown;
  }
  if (n > 0)
    _VA_memcpy(file->buffer_.get() + at, file->capacity_ - at, source, n, kZipFileSource,
               __LINE__);
  if (at + n > file->length_) file->length_ = at + n;
  file->position_ += static_cast<int64_t>(n);
  return n;
}

long _ZipInMemoryFile::tell(void* opaque, void* stream) {
  _ZipInMemoryFile* file = self(opaque);
  if (file == nullptr || stream == nullptr) return -1;
  return static_cast<long>(file->position_);
}

// As a file is positioned: from the start, from the position, or from the
// end (the offset counted forwards, as fseek counts it).
long _ZipInMemoryFile::seek(void* opaque, void* stream, unsigned long offset, int origin) {
  _ZipInMemoryFile* file = self(opaque);
  if (file == nullptr || stream == nullptr) return -1;
  int64_t signedOffset = static_cast<int64_t>(static_cast<long>(offset));
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
      file->position_ = static_cast<int64_t>(offset);
      break;
    case ZLIB_FILEFUNC_SEEK_CUR:
      file->position_ += signedOffset;
      break;
    case ZLIB_FILEFUNC_SEEK_END:
      file->position_ = static_cast<int64_t>(file->length_) + signedOffset;
      break;
    default:
      return -1;
  }
  return 0;
}

int _ZipInMemoryFile::close(void* opaque, void*) {
  if (_ZipInMemoryFile* file = self(opaque)) file->isOpen_ = false;
  return 0;
}

int _ZipInMemoryFile::error(void*, void*) { return 0; }

OutputStream& operator<<(OutputStream& stream, const _ZipInMemoryFile& file) {
  return file.Write(stream);
}

}  // namespace Common::Compression
