// The (name, value) pairs of one XML element, held by reference into the
// parsed text, with typed conversions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "velkor/support/DynamicBuffer.h"

// A growable array of plain entries whose storage grows in whole steps.
template <class T>
class ByRefArray_TC {
 public:
  ByRefArray_TC() = default;
  ByRefArray_TC(const ByRefArray_TC&) = delete;
  ByRefArray_TC& operator=(const ByRefArray_TC&) = delete;
  ~ByRefArray_TC() { delete[] entries_; }

  void setStep(size_t step) { step_ = step == 0 ? 1 : step; }
  // Sizes the storage for at least wanted entries (never below the count).
  void AllocTo(size_t wanted) {
    size_t target = wanted > count_ ? wanted : count_;
    target = (target + step_ - 1) / step_ * step_;
    if (target == capacity_) return;
    if (count_ == 0) {
      delete[] entries_;
      entries_ = nullptr;
      capacity_ = 0;
    }
    if (target == 0) return;
    T* fresh = new (std::nothrow) T[target];
    if (fresh == nullptr) throw DynamicBufferException{DynamicBufferException::kAllocationFailed};
    for (size_t i = 0; i < count_; ++i) fresh[i] = entries_[i];
    delete[] entries_;
    entries_ = fresh;
    capacity_ = target;
  }
  // Appends when there is room, growing by one step first if needed.
  bool Append(const T& entry) {
    if (count_ == capacity_) AllocTo(capacity_ + step_);
    if (count_ == capacity_) return false;
    entries_[count_++] = entry;
    return true;
  }
  // Forgets the entries and keeps the storage.
  void Clear() { count_ = 0; }
  size_t Count() const { return count_; }
  size_t Capacity() const { return capacity_; }
  size_t Step() const { return step_; }
  const T& operator[](size_t i) const { return entries_[i]; }

 private:
  size_t capacity_ = 0;
  size_t step_ = 1;
  size_t count_ = 0;
  T* entries_ = nullptr;
};

struct SimpleXmlAttribute_S {
  const char* name = nullptr;
  const char* value = nullptr;
};

class XmlAttributeList_C {
 public:
  explicit XmlAttributeList_C(size_t initial = 0, size_t step = 1);

  void setInitElements(size_t initial, size_t step);
  void setInitElements(size_t initial);

  // A null name is ignored; a null value is stored as the empty text.
  void Append(const char* name, const char* value);
  // Forgets every pair; the storage stays.
  void Clear() { list_.Clear(); }
  bool Exists(const char* name) const;
  size_t GetCount() const { return list_.Count(); }
  const char* GetName(size_t index) const;
  const char* GetValue(size_t index) const;
  const char* GetValue(const char* name) const;

  long GetLong(const char* name) const;
  long GetLong(size_t index) const;
  int64_t GetI64(const char* name) const;
  int64_t GetI64(size_t index) const;
  unsigned long GetULong(const char* name) const;
  unsigned long GetULong(size_t index) const;
  uint64_t GetU64(const char* name) const;
  uint64_t GetU64(size_t index) const;
  bool GetBool(const char* name) const;
  bool GetBool(size_t index) const;

 private:
  const char* find(const char* name) const;

  ByRefArray_TC<SimpleXmlAttribute_S> list_;
};
