#include "emulator/machine/Terminal.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace emulator {

void Terminal::load(const nlohmann::json* terminal) {
  std::lock_guard<std::mutex> lock(mutex_);
  ttys_.clear();
  keys_.clear();
  next_ = 0;
  if (terminal == nullptr || terminal->is_null()) return;
  if (!terminal->is_object()) throw std::runtime_error("\"terminal\" must be an object");
  if (auto it = terminal->find("tty"); it != terminal->end()) {
    if (!it->is_array())
      throw std::runtime_error("\"terminal\".\"tty\" must be a list of descriptors");
    for (const auto& fd : *it) {
      if (!fd.is_number_integer() || fd.get<long long>() < 0 || fd.get<long long>() > 1 << 20) {
        throw std::runtime_error("\"terminal\".\"tty\" must be a list of descriptors");
      }
      ttys_.insert(fd.get<int>());
    }
  }
  if (auto it = terminal->find("keys"); it != terminal->end()) {
    if (!it->is_string()) throw std::runtime_error("\"terminal\".\"keys\" must be a string");
    keys_ = it->get<std::string>();
  }
}

bool Terminal::isatty(int fd) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return ttys_.count(fd) != 0;
}

int Terminal::readKey() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (next_ >= keys_.size()) return -1;
  return static_cast<unsigned char>(keys_[next_++]);
}

}  // namespace emulator
