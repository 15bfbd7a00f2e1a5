// An owning pointer to one object, an array of objects or a raw byte buffer
// that duplicates its bytes when it is copied. Firmware request and answer
// buffers are held by it.
#pragma once

#include <cstdint>
#include <type_traits>

#include "velkor/tavor/common/VaString.h"

namespace Common {

template <class T>
class copy_ptr {
  static_assert(std::is_trivially_copyable_v<T>, "a copy_ptr copies bytes");

 public:
  copy_ptr() = default;
  // Takes ownership of one object (count below 2) or of an array of count
  // objects made with new[].
  explicit copy_ptr(T* object, uint64_t count = 1)
      : data_(object), count_(count), byteSize_(count * sizeof(T)) {}
  // A zero-filled raw buffer of the given number of bytes.
  static copy_ptr bytes(uint64_t byteCount) {
    copy_ptr made;
    made.data_ = reinterpret_cast<T*>(new unsigned char[byteCount]());
    made.count_ = 1;
    made.isByteBuffer_ = true;
    made.byteSize_ = byteCount;
    return made;
  }
  copy_ptr(const copy_ptr& other)
      : count_(other.count_), isByteBuffer_(other.isByteBuffer_), byteSize_(other.byteSize_) {
    Copy(other.data_);
  }
  copy_ptr(copy_ptr&& other) noexcept
      : data_(other.data_),
        count_(other.count_),
        isByteBuffer_(other.isByteBuffer_),
        byteSize_(other.byteSize_) {
    other.data_ = nullptr;
  }
  copy_ptr& operator=(const copy_ptr& other) {
    if (this == &other) return *this;
    Release();
    count_ = other.count_;
    isByteBuffer_ = other.isByteBuffer_;
    byteSize_ = other.byteSize_;
    Copy(other.data_);
    return *this;
  }
  ~copy_ptr() { Release(); }

  T* get() const { return data_; }
  T* operator->() const { return data_; }
  T& operator*() const { return *data_; }
  T& operator[](uint64_t i) const { return data_[i]; }
  explicit operator bool() const { return data_ != nullptr; }
  uint64_t count() const { return count_; }
  uint64_t byteSize() const { return byteSize_; }
  bool isByteBuffer() const { return isByteBuffer_; }

 private:
  // New storage of this pointer's shape holding byteSize bytes of the source.
  void Copy(const T* source) {
    data_ = nullptr;
    if (source == nullptr) return;
    if (isByteBuffer_)
      data_ = reinterpret_cast<T*>(new unsigned char[byteSize_]());
    else if (count_ < 2)
      data_ = new T();
    else
      data_ = new T[count_]();
    _VA_memcpy(data_, byteSize_, source, byteSize_, "velkor/tavor/common/CopyPtr.h", __LINE__);
  }
  void Release() {
    if (data_ == nullptr) return;
    if (isByteBuffer_)
      delete[] reinterpret_cast<unsigned char*>(data_);
    else if (count_ > 1)
      delete[] data_;
    else
      delete data_;
    data_ = nullptr;
  }

  T* data_ = nullptr;
  uint64_t count_ = 0;
  bool isByteBuffer_ = false;
  uint64_t byteSize_ = 0;
};

}  // namespace Common
