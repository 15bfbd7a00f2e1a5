#include "platform/Os.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/LinuxOs.h"

namespace platform {

namespace {
std::unique_ptr<Os>& current() {
  static std::unique_ptr<Os> instance = std::make_unique<LinuxOs>();
  return instance;
}
}  // namespace

Os& os() { return *current(); }

std::unique_ptr<Os> setOs(std::unique_ptr<Os> next) {
  std::unique_ptr<Os> previous = std::move(current());
  current() = next ? std::move(next) : std::make_unique<LinuxOs>();
  return previous;
}

void* Os::dlopen(const char*, int) { return nullptr; }
int Os::dlclose(void*) { return -1; }
void* Os::dlsym(void*, const char*) { return nullptr; }
std::string Os::dlerror() { return "shared libraries cannot be loaded here"; }

bool Os::romVariablesServed() { return false; }
bool Os::readRomVariable(const std::string&, std::vector<uint8_t>&) { return false; }
bool Os::writeRomVariable(const std::string&, const std::vector<uint8_t>&) { return false; }
// A test double that names no identity runs as root, as the emulated
// machine does by default; LinuxOs answers the real one.
uid_t Os::geteuid() { return 0; }
void Os::syslog(const char*, int, int, int, const char*) {}

std::optional<std::vector<InterfaceAddress>> Os::interfaceAddresses() {
  errno = ENOSYS;
  return std::nullopt;
}

std::optional<std::string> Os::readFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string data;
  char buf[4096];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      close(fd);
      errno = err;
      return std::nullopt;
    }
    if (n == 0) break;
    data.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return data;
}

bool Os::writeFile(const std::string& path, const std::string& data, mode_t mode) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      close(fd);
      errno = err;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return close(fd) == 0;
}

bool Os::exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

}  // namespace platform
