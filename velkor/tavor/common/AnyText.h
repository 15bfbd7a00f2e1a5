// The text form and the equality of each value type the library's variant
// holds.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

#include "velkor/tavor/common/Convertible.h"
#include "velkor/tavor/common/List.h"
#include "velkor/tavor/common/Map.h"
#include "velkor/tavor/common/SharedPtr.h"

namespace Common {

// Numeric texts ("%d", "%u", "%lu", "%llu", "%f"), formatted into bounded buffers.
std::string anyText(int value);
std::string anyText(long value);
std::string anyText(long long value);
std::string anyText(short value);
std::string anyText(unsigned char value);
std::string anyText(unsigned short value);
std::string anyText(unsigned int value);
std::string anyText(unsigned long value);
std::string anyText(unsigned long long value);
std::string anyText(double value);
std::string anyText(float value);
inline std::string anyText(const std::string& value) { return value; }
// The characters up to the terminator; "" for a null pointer.
std::string anyText(const char* value);
inline std::string anyText(char* value) { return anyText(static_cast<const char*>(value)); }
// Any other pointer: its value as unsigned decimal.
std::string anyPointerText(const void* value);
// The object pointer and the current count, "%llx:%lx".
std::string anySharedText(const void* object, unsigned long long count);
// No text form for these: a flag or a lone character must be held as text.
std::string anyText(bool) = delete;
std::string anyText(char) = delete;

template <class T>
std::string anyText(const shared_ptr<T>& value) {
  return anySharedText(value.get(), value.use_count());
}

template <class T>
std::string anyText(T* value) {
  return anyPointerText(value);
}

// The library's value classes (pairs, maps, attribute values...): their own text.
template <class T, class = std::enable_if_t<std::is_base_of_v<Convertible, T>>>
std::string anyText(const T& value) {
  return value.toString();
}

// The elements' texts joined by one blank.
template <class T>
std::string anyText(const list<T>& value) {
  std::string text;
  bool first = true;
  for (const T& element : value) {
    if (!first) text += ' ';
    first = false;
    text += anyText(element);
  }
  return text;
}

template <class T>
bool anyEqual(const T& a, const T& b) {
  return a == b;
}

// Same number of elements, and every element of the first is found in the second.
template <class T>
bool anyEqual(const list<T>& a, const list<T>& b) {
  if (a.size() != b.size()) return false;
  for (const T& x : a) {
    bool found = false;
    for (const T& y : b)
      if (x == y) {
        found = true;
        break;
      }
    if (!found) return false;
  }
  return true;
}

// Same number of entries, and every entry of the first (key and value) is in the second.
template <class K, class V, class C>
bool anyEqual(const map<K, V, C>& a, const map<K, V, C>& b) {
  if (a.size() != b.size()) return false;
  for (const pair<K, V>& entry : a) {
    typename map<K, V, C>::const_iterator there = b.find(entry.first);
    if (there == b.end() || !(there->second == entry.second)) return false;
  }
  return true;
}

}  // namespace Common
