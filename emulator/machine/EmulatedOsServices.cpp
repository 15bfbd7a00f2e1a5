// EmulatedOs: shared libraries, the system log and the network interfaces.
//
// Libraries load only from inside the machine (an absolute path mapped under
// <machine>/root/); the system log is the file /var/log/syslog of the
// machine; the interfaces come from the description's "network" entry.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "emulator/machine/EmulatedOs.h"
#include "emulator/machine/EmulatedOsImpl.h"
#include "emulator/machine/Machine.h"

namespace emulator {

void* EmulatedOs::dlopen(const char* path, int flags) {
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  if (path == nullptr || path[0] != '/') {
    // No library search path on an emulated machine.
    impl_->loaderError = std::string(path ? path : "(null)") +
                         ": cannot open shared object file: No such file or directory";
    return nullptr;
  }
  ResolvedPath r;
  if (!resolveFresh(path, true, &r) || r.inVfs || r.error != 0) {
    impl_->loaderError =
        std::string(path) + ": cannot open shared object file: No such file or directory";
    return nullptr;
  }
  void* handle = ::dlopen(r.hostPath.c_str(), flags);
  if (handle == nullptr) {
    // The loader names the host file: show the machine's own path instead.
    const char* text = ::dlerror();
    std::string message = text ? text : "cannot load " + r.hostPath;
    size_t at = message.find(r.hostPath);
    if (at != std::string::npos) message.replace(at, r.hostPath.size(), path);
    impl_->loaderError = message;
  }
  return handle;
}

int EmulatedOs::dlclose(void* handle) { return handle ? ::dlclose(handle) : -1; }

void* EmulatedOs::dlsym(void* handle, const char* symbol) {
  return handle ? ::dlsym(handle, symbol) : nullptr;
}

std::string EmulatedOs::dlerror() {
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  return impl_->loaderError;
}

void EmulatedOs::syslog(const char* ident, int /*option*/, int facility, int priority,
                        const char* message) {
  std::string line = std::string(ident ? ident : "") + "[" + std::to_string(getpid()) +
                     "]: facility=" + std::to_string(facility >> 3) +
                     " priority=" + std::to_string(priority & 7) + ": " +
                     (message ? message : "") + "\n";
  int fd = open("/var/log/syslog", O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  ssize_t ignored = write(fd, line.data(), line.size());
  (void)ignored;
  close(fd);
}

std::optional<std::vector<platform::InterfaceAddress>> EmulatedOs::interfaceAddresses() {
  std::lock_guard<std::recursive_mutex> lock(machine_->mutex());
  std::vector<platform::InterfaceAddress> out;
  const nlohmann::json& d = machine_->description();
  auto network = d.find("network");
  if (network == d.end() || !network->is_object() || !network->contains("interfaces")) {
    platform::InterfaceAddress lo;
    lo.name = "lo";
    lo.family = AF_INET;
    lo.ipv4 = htonl(INADDR_LOOPBACK);
    out.push_back(lo);
    return out;
  }
  const nlohmann::json& list = (*network)["interfaces"];
  if (!list.is_array()) {
    errno = EIO;
    return std::nullopt;
  }
  for (const auto& item : list) {
    if (!item.is_object()) continue;
    platform::InterfaceAddress entry;
    entry.name = item.value("name", "");
    std::string ipv4 = item.value("ipv4", "");
    in_addr addr{};
    if (!ipv4.empty() && inet_pton(AF_INET, ipv4.c_str(), &addr) == 1) {
      entry.family = AF_INET;
      entry.ipv4 = addr.s_addr;
    } else {
      entry.family = item.contains("ipv6") ? AF_INET6 : AF_PACKET;
    }
    out.push_back(std::move(entry));
  }
  return out;
}

}  // namespace emulator
