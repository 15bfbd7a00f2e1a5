// Facts about the host and the few services the program asks of it.
#pragma once

#include <cstdint>
#include <string>

namespace tolmar {

class System {
 public:
  static System& getInstance();

  // Opens lib<name>.so from the installation's library directory, binding
  // lazily. Only plain names are taken, and only that directory is searched:
  // a library is never picked up from the working directory or a search
  // path set in the environment. When it cannot be opened the loader's text
  // is printed on its own line and null comes back.
  void* loadLibrary(const std::string& name);
  int unloadLibrary(void* handle);
  void* getSymbol(void* handle, const std::string& symbol);
  // Sends one message to the system log as "QV_MONITOR" (with the process
  // id, user facility). Levels: 0 information, 1 warning, 2 critical, 3 and 4
  // emergency, anything above warning.
  void logToSystem(unsigned int level, const char* message);
  // The IPv4 address (network byte order) of the first IPv4 interface not
  // named "lo", else 127.0.0.1; -1 when the interface list cannot be read.
  int getIpAddress(uint8_t out[4]);

  unsigned int sleep(unsigned int seconds);
  std::string getInstallDir() const { return "/usr/bin"; }
  std::string getEnv(const std::string& name) const;
  // The node name; false when the system cannot tell.
  bool getHostName(std::string* out);
  // The system name, a blank and the kernel release; false when unknown.
  bool getOsName(std::string* out);
  // First line of the RAID driver's version file without its line end
  // (at most 48 characters); false when the file cannot be read.
  bool getDriverVersion(std::string* out);
  std::string getDriverName() const { return "zorvath_sas"; }
};

// Waits for one key during paged output.
class Keyboard {
 public:
  static Keyboard& getInstance();
  // Writes "Press any key to continue" and its line end, reads one key.
  // Returns the key, or -1 at the end of input.
  int waitForKey();
};

}  // namespace tolmar
