// The library's set: a map from value to an unused byte, so its values come
// out in ascending order.
#pragma once

#include <cstddef>
#include <iterator>

#include "velkor/tavor/common/Map.h"

namespace Common {

// A position in a set; reads the value (the map entry's key).
template <class T>
class SetIterator {
 public:
  using Inner = typename map<T, char>::const_iterator;
  using iterator_category = std::bidirectional_iterator_tag;
  using value_type = T;
  using difference_type = std::ptrdiff_t;
  using pointer = const T*;
  using reference = const T&;

  SetIterator() = default;
  explicit SetIterator(Inner inner) : inner_(inner) {}

  const T& operator*() const { return inner_->first; }
  const T* operator->() const { return &inner_->first; }
  SetIterator& operator++() {
    ++inner_;
    return *this;
  }
  SetIterator& operator--() {
    --inner_;
    return *this;
  }
  bool operator==(const SetIterator& other) const { return inner_ == other.inner_; }
  bool operator!=(const SetIterator& other) const { return inner_ != other.inner_; }

 private:
  Inner inner_;
};

template <class T>
class set {
 public:
  using iterator = SetIterator<T>;

  virtual ~set() = default;

  // (position, inserted)
  pair<iterator, bool> insert(const T& value) {
    pair<typename map<T, char>::iterator, bool> done = values_.insert(pair<T, char>(value, 0));
    return pair<iterator, bool>(iterator(done.first), done.second);
  }
  iterator find(const T& value) const { return iterator(values_.find(value)); }
  std::size_t erase(const T& value) { return values_.erase(value); }
  void clear() { values_.clear(); }
  std::size_t size() const { return values_.size(); }
  bool empty() const { return values_.empty(); }
  iterator begin() const { return iterator(values_.begin()); }
  iterator end() const { return iterator(values_.end()); }

 private:
  map<T, char> values_;
};

}  // namespace Common
