// The library's value types: a base with a text form, and a pair.
#pragma once

#include <string>
#include <utility>

namespace Common {

class Convertible {
 public:
  virtual ~Convertible() = default;
  virtual std::string toString() const { return std::string(); }
};

template <class First, class Second>
class pair : public Convertible {
 public:
  pair(First f, Second s) : first(std::move(f)), second(std::move(s)) {}
  First first;
  Second second;
};

}  // namespace Common
