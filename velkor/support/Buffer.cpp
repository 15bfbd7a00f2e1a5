#include "velkor/support/Buffer.h"

#include <algorithm>
#include <cstring>

Buffer::Buffer(uint64_t size) {
  if (size != 0) {
    data_ = new unsigned char[size];
    length_ = size;
  }
}

Buffer::Buffer(uint64_t size, const void* bytes) {
  if (size != 0 && bytes != nullptr) {
    data_ = new unsigned char[size];
    length_ = size;
    memcpy(data_, bytes, size);
  }
}

Buffer::Buffer(const Buffer& other) : Buffer(other.length_, other.data_) {}

Buffer::~Buffer() { release(); }

void Buffer::release() {
  delete[] data_;
  data_ = nullptr;
  length_ = 0;
}

Buffer& Buffer::operator=(const Buffer& other) {
  if (this == &other) return *this;
  if (data_ != nullptr && length_ != other.length_) release();
  if (other.length_ == 0) return *this;
  if (data_ == nullptr) {
    data_ = new unsigned char[other.length_];
    length_ = other.length_;
  }
  memcpy(data_, other.data_, length_);
  return *this;
}

bool Buffer::operator==(const Buffer& other) const {
  return length_ == other.length_ && (length_ == 0 || memcmp(data_, other.data_, length_) == 0);
}

unsigned char Buffer::getByte(uint64_t pos) const { return pos < length_ ? data_[pos] : 0; }

int Buffer::setBytes(uint64_t pos, const char* text, uint32_t count) {
  constexpr uint32_t kWorkArea = 32;
  if (pos >= length_ || count > kWorkArea || count > length_ - pos) return -1;
  unsigned char area[kWorkArea] = {};
  if (text != nullptr) memcpy(area, text, strnlen(text, kWorkArea - 1));
  memcpy(data_ + pos, area, count);
  // The area may hold a password: leave no copy of it behind.
  explicit_bzero(area, sizeof area);
  return 0;
}

unsigned char* Buffer::Alloc(uint64_t size, bool preserve) {
  if (!preserve || size == 0) release();
  if (size == 0) return nullptr;
  auto* fresh = new unsigned char[size];
  if (preserve && data_ != nullptr) memcpy(fresh, data_, std::min(length_, size));
  delete[] data_;
  data_ = fresh;
  length_ = size;
  return data_;
}

unsigned char* Buffer::Clear() {
  if (data_ != nullptr) memset(data_, 0, length_);
  return data_;
}

void Buffer::dumpRows(FILE* out, bool reversed) const {
  if (out == nullptr) out = stdout;
  const int32_t length = static_cast<int32_t>(length_);
  int32_t offset = 0;
  do {
    fprintf(out, "%04x: ", static_cast<unsigned>(offset));
    for (int k = 0; k < 4; ++k) {
      const int32_t pos = offset + (reversed ? 3 - k : k);
      if (pos < length) {
        fprintf(out, "%02x", data_[pos]);
      } else {
        fputs("--", out);
      }
    }
    fputs(" : ", out);
    for (int k = 0; k < 4; ++k) {
      const int32_t pos = offset + (reversed ? 3 - k : k);
      const bool printable = pos < length && data_[pos] >= 0x20 && data_[pos] <= 0x7E;
      fputc(printable ? data_[pos] : ' ', out);
    }
    fputc('\n', out);
    offset += 4;
  } while (offset < length);
}

void Buffer::PrintAsReceived(FILE* out) const { dumpRows(out, false); }

void Buffer::Print(FILE* out) const { dumpRows(out, true); }

void Buffer::RawHexPrint(FILE* out) const {
  if (out == nullptr) out = stdout;
  const int32_t length = static_cast<int32_t>(length_);
  for (int32_t i = 0; i < length; ++i) fprintf(out, "%02x ", data_[i]);
}
