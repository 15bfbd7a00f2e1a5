// The device-management library's reference-counted pointer: the object and a
// separately allocated use count, not atomic. An empty pointer also owns a
// count (of 1), so copies of it share that count.
#pragma once

#include <cstdint>

namespace Common {

template <class T>
class shared_ptr {
 public:
  shared_ptr() : object_(nullptr), count_(new uint64_t(1)) {}
  explicit shared_ptr(T* object) : object_(object), count_(new uint64_t(1)) {}
  shared_ptr(const shared_ptr& other) : object_(other.object_), count_(other.count_) { ++*count_; }
  template <class U>
  shared_ptr(const shared_ptr<U>& other) : object_(other.get()), count_(other.countPtr()) {
    ++*count_;
  }
  shared_ptr& operator=(const shared_ptr& other) {
    if (count_ != other.count_) {
      ++*other.count_;
      dispose();
      object_ = other.object_;
      count_ = other.count_;
    }
    return *this;
  }
  ~shared_ptr() { dispose(); }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  uint64_t use_count() const { return *count_; }
  // The shared count, by which two pointers are told to be the same holder.
  uint64_t* countPtr() const { return count_; }

 private:
  void dispose() {
    if (--*count_ == 0) {
      delete object_;
      delete count_;
    }
  }

  T* object_;
  uint64_t* count_;
};

}  // namespace Common
