// Growable storage that either owns its bytes or borrows the caller's.
#pragma once

#include <cstddef>
#include <cstdint>

struct DynamicBufferException {
  static constexpr int32_t kAllocationFailed = 1;
  static constexpr int32_t kTooSmall = 2;
  int32_t code;
};

class DynamicBuffer {
 public:
  explicit DynamicBuffer(uint64_t size = 0);
  DynamicBuffer(void* storage, uint64_t length);
  DynamicBuffer(const DynamicBuffer&) = delete;
  DynamicBuffer& operator=(const DynamicBuffer&) = delete;
  virtual ~DynamicBuffer();

  void Free();
  void* Alloc(uint64_t size);
  void* AllocAndPreserve(uint64_t size, uint64_t keep);
  void* Attach(void* storage, uint64_t length);
  int AttachAndPreserve(void* storage, uint64_t length, uint64_t keep);

  uint64_t getSize() const { return size_; }
  void* getData() const { return data_; }
  bool isOwned() const { return owned_ != 0; }

 private:
  uint64_t size_ = 0;
  unsigned char* data_ = nullptr;
  int32_t owned_ = 0;
};
