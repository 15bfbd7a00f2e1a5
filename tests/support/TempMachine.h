// Emulated machines for tests: a temporary machine directory built from a
// description written in the test, and a guard that makes an emulated
// machine the process's Os for the length of a test.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "emulator/machine/Family.h"
#include "tests/support/TempDir.h"

namespace emulator {
class EmulatedOs;
}
namespace platform {
class Os;
}

namespace testsupport {

class TempMachine {
 public:
  // description: the machine.json text. It must be valid JSON (a typo in a
  // test fails here, not later in the program).
  explicit TempMachine(const std::string& description);

  const std::filesystem::path& path() const { return dir_.path(); }
  std::string directory() const { return dir_.path().string(); }
  // The description as it is on disk now.
  std::string description() const { return dir_.read("machine.json"); }
  // Replaces the description.
  void setDescription(const std::string& description) const;
  // A file the programs wrote under an absolute path ("/var/log/x").
  std::string hostFile(const std::string& absolute) const;

 private:
  TempDir dir_;
};

// Installs an emulated machine as platform::os() and puts the previous Os
// back when it goes away.
class EmulatedOsGuard {
 public:
  // Throws std::runtime_error (the emulator's message) when the machine
  // does not load. The machine has the built-in families, or `families`.
  explicit EmulatedOsGuard(const std::string& machineDirectory);
  EmulatedOsGuard(const std::string& machineDirectory, const emulator::FamilyList& families);
  ~EmulatedOsGuard();
  EmulatedOsGuard(const EmulatedOsGuard&) = delete;
  EmulatedOsGuard& operator=(const EmulatedOsGuard&) = delete;

  emulator::EmulatedOs& os() { return *os_; }

 private:
  emulator::EmulatedOs* os_;
  std::unique_ptr<platform::Os> previous_;
};

}  // namespace testsupport
