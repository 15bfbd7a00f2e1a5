// Strict reading of one JSON object of a machine description: the reader
// asks for each key it knows, and done() refuses whatever is left, so a
// misspelt key never silently gives a default. Faults throw
// std::runtime_error with one line naming the field by its path. The
// families add their own typed readers on top.
#pragma once

#include <nlohmann/json.hpp>

#include <set>
#include <stdexcept>
#include <string>

namespace emulator {

class StrictObject {
 public:
  // `ignored` keys are allowed and not read (they belong to someone else).
  StrictObject(const nlohmann::json& j, std::string path, std::set<std::string> ignored = {})
      : j_(j), path_(std::move(path)), ignored_(std::move(ignored)) {
    if (!j_.is_object()) fail(path_, "expected an object");
  }

  [[noreturn]] static void fail(const std::string& path, const std::string& what) {
    throw std::runtime_error(path + ": " + what);
  }
  std::string path(const std::string& key) const { return path_ + "." + key; }
  const std::string& path() const { return path_; }

  // The value of `key`, or null when it is absent (the key is then allowed).
  const nlohmann::json* find(const std::string& key) {
    seen_.insert(key);
    auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
  }

  // Every key of the object was asked for (or is ignored).
  void done() const {
    for (auto it = j_.begin(); it != j_.end(); ++it)
      if (!seen_.count(it.key()) && !ignored_.count(it.key())) fail(path(it.key()), "unknown field");
  }

 private:
  const nlohmann::json& j_;
  std::string path_;
  std::set<std::string> ignored_;
  std::set<std::string> seen_;
};

}  // namespace emulator
