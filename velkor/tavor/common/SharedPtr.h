// The library's reference-counted pointer: the object and a count of the
// pointers sharing it, kept apart on the heap. Every pointer, also an empty
// one, owns a count, so copies of an empty pointer share that count. The count
// is a plain integer: a pointer that several threads copy or release needs a
// lock around it.
#pragma once

#include <cstdint>

namespace Common {

template <class T>
class shared_ptr {
 public:
  shared_ptr() : pointer_(nullptr), count_(new uint64_t(1)) {}
  // Takes ownership of the object.
  explicit shared_ptr(T* object) : pointer_(object), count_(new uint64_t(1)) {}
  shared_ptr(const shared_ptr& other) : pointer_(other.pointer_), count_(other.count_) {
    ++*count_;
  }
  // A pointer to a base class of the object shares the object's count.
  template <class U>
  shared_ptr(const shared_ptr<U>& other) : pointer_(other.pointer_), count_(other.count_) {
    ++*count_;
  }
  shared_ptr& operator=(const shared_ptr& other) {
    if (count_ != other.count_) {
      dispose();
      pointer_ = other.pointer_;
      count_ = other.count_;
      ++*count_;
    }
    return *this;
  }
  template <class U>
  shared_ptr& operator=(const shared_ptr<U>& other) {
    return *this = shared_ptr(other);
  }
  ~shared_ptr() { dispose(); }

  T* get() const { return pointer_; }
  T* operator->() const { return pointer_; }
  T& operator*() const { return *pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }
  bool operator!() const { return pointer_ == nullptr; }
  // The number of pointers sharing the object.
  uint64_t use_count() const { return *count_; }

  // Pointers compare by the object they point to.
  template <class U>
  bool operator==(const shared_ptr<U>& other) const {
    return pointer_ == other.get();
  }
  template <class U>
  bool operator!=(const shared_ptr<U>& other) const {
    return pointer_ != other.get();
  }

  // The same object seen as another class of its hierarchy, sharing the count;
  // empty (with a count of its own) when the object is not of that class.
  template <class U>
  shared_ptr<U> dynamicCast() const {
    U* cast = dynamic_cast<U*>(pointer_);
    if (cast == nullptr) return shared_ptr<U>();
    return shared_ptr<U>(cast, count_);
  }

 private:
  template <class U>
  friend class shared_ptr;

  shared_ptr(T* object, uint64_t* count) : pointer_(object), count_(count) { ++*count_; }

  // Releases this pointer's share: the last one deletes the object and the count.
  void dispose() {
    // Deleting an incomplete type would skip its destructor: the last share
    // must be released where the class is complete.
    static_assert(sizeof(T) > 0, "Common::shared_ptr released where its class is incomplete");
    if (--*count_ == 0) {
      delete pointer_;
      delete count_;
    }
    pointer_ = nullptr;
    count_ = nullptr;
  }

  T* pointer_;
  uint64_t* count_;
};

}  // namespace Common
