// The library's last-in-first-out container over a list.
#pragma once

#include <cstddef>

#include "velkor/tavor/common/Convertible.h"
#include "velkor/tavor/common/List.h"

namespace Common {

template <class T>
class stack : public Convertible {
 public:
  void push(const T& value) { items_.push_back(value); }
  // Removes the top value; nothing on an empty stack.
  void pop() { items_.pop_back(); }
  // The top value (the list's default value when empty).
  T& top() { return items_.back(); }
  const T& top() const { return items_.back(); }
  bool empty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }

 private:
  list<T> items_;
};

}  // namespace Common
