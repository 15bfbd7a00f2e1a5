// Growable array with a 16-bit count, behind the abstract List interface.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <utility>

namespace tolmar {

template <typename T>
class List {
 public:
  explicit List(uint16_t capacity) : capacity_(capacity) {}
  virtual ~List() = default;
  List(const List&) = delete;
  List& operator=(const List&) = delete;

  virtual T get(uint16_t index) const = 0;
  virtual void add(T value) = 0;
  virtual void sort(int (*compare)(const void*, const void*)) = 0;
  virtual void remove(uint16_t index) = 0;

  uint16_t getCount() const { return count_; }
  uint16_t getCapacity() const { return capacity_; }
  void setCapacity(uint16_t capacity) { capacity_ = capacity; }

 protected:
  uint16_t count_ = 0;
  uint16_t capacity_ = 0;
};

// Grows by exactly four places at a time. Pointer elements are never owned.
// A list that would pass 65,535 elements refuses further additions (add
// returns without storing) rather than wrapping its count.
template <typename T>
class ArrayList : public List<T> {
 public:
  explicit ArrayList(uint16_t capacity = 4) : List<T>(capacity) {
    if (capacity != 0) items_ = std::make_unique<T[]>(capacity);
  }

  T get(uint16_t index) const override { return items_[index]; }

  // Reference access for callers that change an element in place.
  T& operator[](uint16_t index) { return items_[index]; }
  const T& operator[](uint16_t index) const { return items_[index]; }

  void add(T value) override {
    if (this->count_ == UINT16_MAX) return;
    if (this->count_ >= this->capacity_) {
      uint32_t grown = uint32_t{this->capacity_} + 4;
      uint16_t next = grown > UINT16_MAX ? UINT16_MAX : static_cast<uint16_t>(grown);
      auto fresh = std::make_unique<T[]>(next);
      for (uint16_t i = 0; i < this->count_; ++i) fresh[i] = std::move(items_[i]);
      items_ = std::move(fresh);
      this->setCapacity(next);
    }
    items_[this->count_] = std::move(value);
    ++this->count_;
  }

  void sort(int (*compare)(const void*, const void*)) override {
    if (this->count_ < 2) return;
    if constexpr (std::is_trivially_copyable_v<T>) {
      std::qsort(items_.get(), this->count_, sizeof(T), compare);
    } else {
      // Records that may not be moved byte-wise: a plain insertion sort.
      for (uint16_t i = 1; i < this->count_; ++i) {
        for (uint16_t j = i; j > 0 && compare(&items_[j - 1], &items_[j]) > 0; --j) {
          std::swap(items_[j - 1], items_[j]);
        }
      }
    }
  }

  void remove(uint16_t index) override {
    if (index >= this->count_) return;
    for (uint16_t i = index + 1; i < this->count_; ++i) items_[i - 1] = items_[i];
    --this->count_;
  }

  bool hasStorage() const { return items_ != nullptr; }

 private:
  std::unique_ptr<T[]> items_;
};

// Cursor over a List by index.
template <typename T>
class ArrayListIterator {
 public:
  ArrayListIterator(const List<T>* list, uint16_t start = 0) : list_(list), index_(start) {}
  virtual ~ArrayListIterator() = default;

  void first() { index_ = 0; }
  bool isDone() const { return index_ >= list_->getCount(); }
  void next() { ++index_; }
  T currentItem() const { return list_->get(index_); }
  uint16_t index() const { return index_; }

 private:
  const List<T>* list_;
  uint16_t index_;
};

}  // namespace tolmar
