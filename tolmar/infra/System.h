// Facts about the host and the few services the program asks of it.
#pragma once

#include <string>

namespace tolmar {

class System {
 public:
  static System& getInstance();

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
