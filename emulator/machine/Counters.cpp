#include "emulator/machine/Counters.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <nlohmann/json.hpp>

namespace emulator {

void CommandCounters::count(const std::string& family, const std::string& opcode) {
  std::lock_guard<std::mutex> lock(mutex_);
  PerFamily& f = families_[family];
  ++f.total;
  ++f.opcodes[opcode];
}

std::uint64_t CommandCounters::total(const std::string& family) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = families_.find(family);
  return it == families_.end() ? 0 : it->second.total;
}

std::uint64_t CommandCounters::opcodeCount(const std::string& family,
                                           const std::string& opcode) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = families_.find(family);
  if (it == families_.end()) return 0;
  auto op = it->second.opcodes.find(opcode);
  return op == it->second.opcodes.end() ? 0 : op->second;
}

std::string CommandCounters::toJson() const {
  std::lock_guard<std::mutex> lock(mutex_);
  nlohmann::json families = nlohmann::json::object();
  for (const auto& [name, f] : families_) {
    nlohmann::json opcodes = nlohmann::json::object();
    for (const auto& [opcode, n] : f.opcodes) opcodes[opcode] = n;
    families[name] = {{"total", f.total}, {"opcodes", std::move(opcodes)}};
  }
  nlohmann::json doc = {{"families", std::move(families)}};
  return doc.dump(2) + "\n";
}

bool CommandCounters::writeTo(const std::string& path) const {
  const std::string text = toJson();
  const std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int err = n < 0 ? errno : EIO;
      ::close(fd);
      ::unlink(tmp.c_str());
      errno = err;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    errno = err;
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    errno = err;
    return false;
  }
  return true;
}

}  // namespace emulator
