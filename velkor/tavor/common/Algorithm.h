// The library's list algorithms. They work on the library's list iterators
// and on standard iterators alike.
#pragma once

#include <cstddef>

namespace Common {

// The first position in [first, last) whose element equals the value, else last.
template <class Iterator, class T>
Iterator find(Iterator first, Iterator last, const T& value) {
  for (; first != last; ++first)
    if (*first == value) return first;
  return last;
}

// The first position whose element (passed as a copy) satisfies the predicate.
template <class Iterator, class Predicate>
Iterator find_if(Iterator first, Iterator last, Predicate predicate) {
  for (; first != last; ++first)
    if (predicate(*first)) return first;
  return last;
}

// Exchanges two values through a temporary copy.
template <class T>
void swap(T& a, T& b) {
  T kept(a);
  a = b;
  b = kept;
}

// The first when it is strictly less than the second, else the second.
template <class T>
const T& min(const T& a, const T& b) {
  return a < b ? a : b;
}

// Writes function(element) for each element to successive output positions;
// returns the position after the last one written.
template <class Iterator, class Output, class Function>
Output transform(Iterator first, Iterator last, Output output, Function function) {
  for (; first != last; ++first, ++output) *output = function(*first);
  return output;
}

// Bubble sort: predicate(a, b) is true when a may stay before b. Values move
// between the positions; the positions (list nodes) stay where they are.
// Elements the predicate finds out of order both ways are exchanged on every
// pass, so the sort is not stable.
template <class Iterator, class Predicate>
void sort(Iterator first, Iterator last, Predicate predicate) {
  std::size_t n = 0;
  for (Iterator it = first; it != last; ++it) ++n;
  for (std::size_t k = n; k >= 2; --k) {
    Iterator a = first;
    Iterator b = first;
    ++b;
    for (std::size_t i = 1; i < k; ++i, ++a, ++b) {
      auto left = *a;
      auto right = *b;
      if (!predicate(left, right)) Common::swap(*a, *b);
    }
  }
}

}  // namespace Common
