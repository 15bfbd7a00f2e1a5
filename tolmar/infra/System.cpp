#include "tolmar/infra/System.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <syslog.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Os.h"

namespace tolmar {

System& System::getInstance() {
  static System instance;
  return instance;
}

namespace {

constexpr const char* kLibraryDirectory = "/opt/Zorvath/Brintcli/";

bool isPlainLibraryName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return name.find("..") == std::string::npos;
}

int syslogPriority(unsigned int level) {
  switch (level) {
    case 0: return LOG_INFO;
    case 1: return LOG_WARNING;
    case 2: return LOG_CRIT;
    case 3:
    case 4: return LOG_EMERG;
    default: return LOG_WARNING;
  }
}

}  // namespace

void* System::loadLibrary(const std::string& name) {
  if (!isPlainLibraryName(name)) {
    std::printf("%s: not a library name\n", name.c_str());
    return nullptr;
  }
  std::string path = std::string(kLibraryDirectory) + "lib" + name + ".so";
  void* handle = platform::os().dlopen(path.c_str(), RTLD_LAZY);
  if (handle == nullptr) std::printf("%s\n", platform::os().dlerror().c_str());
  return handle;
}

int System::unloadLibrary(void* handle) { return platform::os().dlclose(handle); }

void* System::getSymbol(void* handle, const std::string& symbol) {
  return platform::os().dlsym(handle, symbol.c_str());
}

void System::logToSystem(unsigned int level, const char* message) {
  platform::os().syslog("QV_MONITOR", LOG_PID, LOG_USER, syslogPriority(level),
                        message ? message : "");
}

int System::getIpAddress(uint8_t out[4]) {
  auto list = platform::os().interfaceAddresses();
  if (!list) return -1;
  uint32_t address = htonl(INADDR_LOOPBACK);
  for (const platform::InterfaceAddress& a : *list) {
    if (a.family == AF_INET && a.name != "lo") {
      address = a.ipv4;
      break;
    }
  }
  std::memcpy(out, &address, 4);
  return 0;
}

unsigned int System::sleep(unsigned int seconds) { return platform::os().sleep(seconds); }

std::string System::getEnv(const std::string& name) const {
  const char* value = std::getenv(name.c_str());
  return value == nullptr ? std::string() : std::string(value);
}

bool System::getHostName(std::string* out) {
  struct utsname info;
  std::memset(&info, 0, sizeof info);
  if (platform::os().uname(&info) != 0) return false;
  *out = info.nodename;
  return true;
}

bool System::getOsName(std::string* out) {
  struct utsname info;
  std::memset(&info, 0, sizeof info);
  if (platform::os().uname(&info) != 0) return false;
  *out = std::string(info.sysname) + " " + info.release;
  return true;
}

bool System::getDriverVersion(std::string* out) {
  auto content = platform::os().readFile("/sys/bus/pci/drivers/zorvath_sas/version");
  if (!content) return false;
  std::string line = content->substr(0, 49);
  size_t newline = line.find('\n');
  if (newline != std::string::npos) line.resize(newline + 1);
  if (!line.empty()) line.pop_back();
  *out = line;
  return true;
}

Keyboard& Keyboard::getInstance() {
  static Keyboard instance;
  return instance;
}

int Keyboard::waitForKey() {
  std::fputs("Press any key to continue\n", stdout);
  std::fflush(stdout);
  return platform::os().readKey();
}

}  // namespace tolmar
