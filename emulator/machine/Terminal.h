// The scripted terminal of an emulated machine:
//   "terminal": {"tty": [0, 1], "keys": "y\n"}
// isatty is true for the listed descriptors; keys are read one by one.
// Without the entry nothing is a terminal and there are no keys.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <mutex>
#include <set>
#include <string>

namespace emulator {

class Terminal {
 public:
  // Throws std::runtime_error on a malformed entry.
  void load(const nlohmann::json* terminal);
  bool isatty(int fd) const;
  // The next scripted key (0-255), or -1 when there are none left.
  int readKey();

 private:
  mutable std::mutex mutex_;
  std::set<int> ttys_;
  std::string keys_;
  size_t next_ = 0;
};

}  // namespace emulator
