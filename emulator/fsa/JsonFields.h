// Strict reading of one JSON object of the description: every key must be
// one the reader asks for, every value of the expected type; a fault throws
// std::runtime_error with one line naming the field by its path.
#pragma once

#include <nlohmann/json.hpp>

#include "emulator/machine/StrictObject.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace emulator::fsa {

class Fields : public StrictObject {
 public:
  using StrictObject::StrictObject;

  const nlohmann::json& require(const std::string& key) {
    const nlohmann::json* v = find(key);
    if (v == nullptr) fail(path(key), "required");
    return *v;
  }

  template <class T>
  static T number(const nlohmann::json& v, const std::string& at) {
    if constexpr (std::is_unsigned_v<T>) {
      if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<std::int64_t>() >= 0))
        fail(at, "expected an unsigned number");
      std::uint64_t n = v.get<std::uint64_t>();
      if (n > std::numeric_limits<T>::max())
        fail(at, "out of range (at most " + std::to_string(std::numeric_limits<T>::max()) + ")");
      return static_cast<T>(n);
    } else {
      if (!v.is_number_integer()) fail(at, "expected an integer");
      std::int64_t n = v.is_number_unsigned() && v.get<std::uint64_t>() >
                                                    static_cast<std::uint64_t>(INT64_MAX)
                           ? INT64_MAX
                           : v.get<std::int64_t>();
      if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max())
        fail(at, "out of range (" + std::to_string(std::numeric_limits<T>::min()) + " to " +
                     std::to_string(std::numeric_limits<T>::max()) + ")");
      return static_cast<T>(n);
    }
  }

  template <class T>
  void num(const std::string& key, T& out) {
    if (const nlohmann::json* v = find(key)) out = number<T>(*v, path(key));
  }
  void text(const std::string& key, std::string& out, std::size_t max) {
    const nlohmann::json* v = find(key);
    if (v == nullptr) return;
    if (!v->is_string()) fail(path(key), "expected a text");
    std::string s = v->get<std::string>();
    if (s.size() > max) fail(path(key), "longer than " + std::to_string(max) + " characters");
    out = std::move(s);
  }
  void flag(const std::string& key, bool& out) {
    const nlohmann::json* v = find(key);
    if (v == nullptr) return;
    if (!v->is_boolean()) fail(path(key), "expected true or false");
    out = v->get<bool>();
  }
  // A list member: calls each(item, path) per item.
  template <class F>
  void list(const std::string& key, F each, std::size_t max = SIZE_MAX) {
    const nlohmann::json* v = find(key);
    if (v == nullptr) return;
    if (!v->is_array()) fail(path(key), "expected a list");
    if (v->size() > max) fail(path(key), "more than " + std::to_string(max) + " entries");
    for (std::size_t i = 0; i < v->size(); ++i)
      each((*v)[i], path(key) + "[" + std::to_string(i) + "]");
  }
};

}  // namespace emulator::fsa
