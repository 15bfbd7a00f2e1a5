// The value a model getter hands out: texts as C strings (owned by the
// object), everything else by value.
#pragma once

#include <string>

namespace modelget {

inline const char* value(const std::string& text) { return text.c_str(); }
inline const char* value(const char* text) { return text; }
template <class T>
T value(const T& v) {
  return v;
}

}  // namespace modelget

// One read-only accessor over a field or expression of the object.
#define MODEL_GETTER(name, expr) \
  auto name() const { return modelget::value(expr); }
