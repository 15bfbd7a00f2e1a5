#include "velkor/fsa/transport/Fib.h"

#include <cstring>

#include "common/ByteView.h"
#include "common/Secret.h"

namespace {

// Every little-endian field of a FIB is read and written here, through the
// bounds-checked views: outside the buffer a read gives 0 and a write is dropped.
uint64_t readLe(const uint8_t* base, size_t size, size_t offset, size_t width) {
  return common::ByteView(base, size).uintLe(offset, width).value_or(0);
}

void writeLe(uint8_t* base, size_t size, size_t offset, size_t width, uint64_t v) {
  common::ByteWriter(base, size).uintLe(offset, width, v);
}

}  // namespace

Fib::Fib(size_t size) { setSize(size); }

Fib Fib::request(uint16_t command, uint16_t sizeField, size_t size) {
  Fib fib(size);
  fib.setXferState(kFibCallerXferState);
  fib.setCommand(command);
  fib.setStructType(kFibStructTypeFib);
  fib.setSizeField(sizeField);
  return fib;
}

Fib::~Fib() { wipe(); }

Fib::Fib(const Fib& other) : buffer_(other.buffer_), size_(other.size_) {}

Fib& Fib::operator=(const Fib& other) {
  if (this != &other) {
    buffer_ = other.buffer_;
    size_ = other.size_;
  }
  return *this;
}

void Fib::setSize(size_t size) { size_ = size > kFibSmallSize ? kFibLargeSize : kFibSmallSize; }

uint8_t Fib::u8(size_t offset) const {
  return static_cast<uint8_t>(readLe(buffer_.data(), buffer_.size(), offset, 1));
}
uint16_t Fib::u16(size_t offset) const {
  return static_cast<uint16_t>(readLe(buffer_.data(), buffer_.size(), offset, 2));
}
uint32_t Fib::u32(size_t offset) const {
  return static_cast<uint32_t>(readLe(buffer_.data(), buffer_.size(), offset, 4));
}
uint64_t Fib::u64(size_t offset) const { return readLe(buffer_.data(), buffer_.size(), offset, 8); }
void Fib::setU8(size_t offset, uint8_t v) { writeLe(buffer_.data(), buffer_.size(), offset, 1, v); }
void Fib::setU16(size_t offset, uint16_t v) { writeLe(buffer_.data(), buffer_.size(), offset, 2, v); }
void Fib::setU32(size_t offset, uint32_t v) { writeLe(buffer_.data(), buffer_.size(), offset, 4, v); }
void Fib::setU64(size_t offset, uint64_t v) { writeLe(buffer_.data(), buffer_.size(), offset, 8, v); }

size_t Fib::copyIn(size_t offset, const void* source, size_t length) {
  if (source == nullptr || offset >= buffer_.size()) return 0;
  const size_t n = length < buffer_.size() - offset ? length : buffer_.size() - offset;
  std::memmove(buffer_.data() + offset, source, n);
  return n;
}

size_t Fib::copyOut(size_t offset, void* target, size_t length) const {
  if (target == nullptr || offset >= buffer_.size()) return 0;
  const size_t n = length < buffer_.size() - offset ? length : buffer_.size() - offset;
  std::memmove(target, buffer_.data() + offset, n);
  return n;
}

void Fib::zero(size_t offset, size_t length) {
  if (offset >= buffer_.size()) return;
  const size_t n = length < buffer_.size() - offset ? length : buffer_.size() - offset;
  std::memset(buffer_.data() + offset, 0, n);
}

void Fib::wipe() { common::secureWipe(buffer_.data(), buffer_.size()); }
