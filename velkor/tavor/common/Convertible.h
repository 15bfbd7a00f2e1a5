// The library's value-like base with a text form, its non-copyable base, and
// the pair every container entry is made of.
#pragma once

#include <string>

namespace Common {

// The root of the library's value-like classes. The base text is empty.
class Convertible {
 public:
  virtual ~Convertible() = default;
  virtual std::string toString() const { return std::string(); }
};

// A base for objects that must not be copied (locks and their scopes).
class NonCopyable {
 public:
  NonCopyable() = default;
  virtual ~NonCopyable() = default;
  NonCopyable(const NonCopyable&) = delete;
  NonCopyable& operator=(const NonCopyable&) = delete;
};

// Two values; a polymorphic object, so that its text is the base text.
template <class A, class B>
class pair : public Convertible {
 public:
  pair() : first(), second() {}
  pair(const A& a, const B& b) : first(a), second(b) {}
  pair(const pair& other) = default;
  pair& operator=(const pair& other) = default;
  ~pair() override = default;

  // Both members equal.
  bool operator==(const pair& other) const { return first == other.first && second == other.second; }
  bool operator!=(const pair& other) const { return !(*this == other); }

  A first;
  B second;
};

}  // namespace Common
