#include "tolmar/infra/System.h"

#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Os.h"

namespace tolmar {

System& System::getInstance() {
  static System instance;
  return instance;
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
