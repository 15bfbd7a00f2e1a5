// The library's vector: a map from position to element. push_back stores the
// value under the key size(), which counts the entries.
#pragma once

#include <cstddef>
#include <iterator>

#include "velkor/tavor/common/Map.h"

namespace Common {

template <class T>
class vector;

// A vector and an index; ++ advances only while the index is below size().
template <class T, class Ref, class Ptr>
class VectorIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = T;
  using difference_type = std::ptrdiff_t;
  using pointer = Ptr;
  using reference = Ref;

  VectorIterator() = default;
  VectorIterator(const vector<T>* owner, unsigned long index) : owner_(owner), index_(index) {}

  Ref operator*() const { return const_cast<vector<T>*>(owner_)->at(index_); }
  Ptr operator->() const { return &**this; }
  VectorIterator& operator++() {
    if (index_ < owner_->size()) ++index_;
    return *this;
  }
  VectorIterator operator++(int) {
    VectorIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const VectorIterator& other) const {
    return owner_ == other.owner_ && index_ == other.index_;
  }
  bool operator!=(const VectorIterator& other) const { return !(*this == other); }

 private:
  const vector<T>* owner_ = nullptr;
  unsigned long index_ = 0;
};

template <class T>
class vector {
 public:
  using value_type = T;
  using iterator = VectorIterator<T, T&, T*>;
  using const_iterator = VectorIterator<T, const T&, const T*>;

  virtual ~vector() = default;

  void push_back(const T& value) { elements_.insert(pair<unsigned long, T>(size(), value)); }
  // Element i (a default element is made when i is not below size()).
  T& at(unsigned long i) { return elements_[i]; }
  T& operator[](unsigned long i) { return elements_[i]; }
  std::size_t size() const { return elements_.size(); }
  bool empty() const { return elements_.empty(); }
  void clear() { elements_.clear(); }

  iterator begin() { return iterator(this, 0); }
  iterator end() { return iterator(this, size()); }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, size()); }

 private:
  map<unsigned long, T> elements_;
};

}  // namespace Common
