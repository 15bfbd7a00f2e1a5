#include "velkor/support/DynamicBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

unsigned char* allocateOrThrow(uint64_t size) {
  auto* p = new (std::nothrow) unsigned char[size];
  if (p == nullptr) throw DynamicBufferException{DynamicBufferException::kAllocationFailed};
  return p;
}

}  // namespace

DynamicBuffer::DynamicBuffer(uint64_t size) {
  if (size != 0) Alloc(size);
}

DynamicBuffer::DynamicBuffer(void* storage, uint64_t length) {
  if (storage != nullptr && length != 0) Attach(storage, length);
}

DynamicBuffer::~DynamicBuffer() { Free(); }

void DynamicBuffer::Free() {
  if (owned_) delete[] data_;
  data_ = nullptr;
  size_ = 0;
  owned_ = 0;
}

void* DynamicBuffer::Alloc(uint64_t size) {
  if (size == 0) {
    Free();
    return nullptr;
  }
  unsigned char* fresh = allocateOrThrow(size);
  Free();
  data_ = fresh;
  size_ = size;
  owned_ = 1;
  return data_;
}

void* DynamicBuffer::AllocAndPreserve(uint64_t size, uint64_t keep) {
  if (size == 0) {
    if (keep != 0 && data_ != nullptr && size_ != 0) {
      throw DynamicBufferException{DynamicBufferException::kTooSmall};
    }
    Free();
    return nullptr;
  }
  const uint64_t k = std::min(size_, keep);
  if (size < k) throw DynamicBufferException{DynamicBufferException::kTooSmall};
  unsigned char* fresh = allocateOrThrow(size);
  if (k != 0) memcpy(fresh, data_, k);
  if (owned_) delete[] data_;
  data_ = fresh;
  size_ = size;
  owned_ = 1;
  return data_;
}

void* DynamicBuffer::Attach(void* storage, uint64_t length) {
  if (storage == nullptr || length == 0) {
    Free();
    return nullptr;
  }
  if (owned_) delete[] data_;
  data_ = static_cast<unsigned char*>(storage);
  size_ = length;
  owned_ = 0;
  return data_;
}

int DynamicBuffer::AttachAndPreserve(void* storage, uint64_t length, uint64_t keep) {
  if (storage == nullptr || length == 0) {
    if (keep != 0 && data_ != nullptr && size_ != 0) {
      throw DynamicBufferException{DynamicBufferException::kTooSmall};
    }
    return 0;
  }
  const uint64_t k = std::min(size_, keep);
  if (length < k) throw DynamicBufferException{DynamicBufferException::kTooSmall};
  if (k != 0 && storage != data_) memmove(storage, data_, k);
  if (owned_ && storage != data_) delete[] data_;
  data_ = static_cast<unsigned char*>(storage);
  size_ = length;
  owned_ = 0;
  return 0;
}
