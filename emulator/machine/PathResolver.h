// Where a path of the emulated machine lives: in the Vfs (/proc, /sys, /dev,
// following its symlinks as the kernel does) or on the host (every other
// absolute path, under <machine>/root/; relative paths as they are).
#pragma once

#include <string>
#include <vector>

#include "emulator/machine/Vfs.h"

namespace emulator {

struct ResolvedPath {
  bool inVfs = false;
  int error = 0;  // errno when the path cannot be resolved
  // In the Vfs: the entry (nullptr when only its last component is missing:
  // error ENOENT, parent set), the directory holding it, its name, and the
  // canonical emulated path of the entry and of that directory.
  Vfs::Node* node = nullptr;
  Vfs::Node* parent = nullptr;
  std::string name;
  std::string path;
  std::vector<std::string> parentComponents;
  // On the host.
  std::string hostPath;
};

class PathResolver {
 public:
  // machineDirectory: absolute host path of the machine.
  explicit PathResolver(std::string machineDirectory);

  ResolvedPath resolve(Vfs& vfs, const std::string& path, bool followLast) const;
  // The emulated absolute path of a host path under <machine>/root/ ("/var/log/x");
  // other paths unchanged.
  std::string toEmulated(const std::string& hostPath) const;
  // <machine>/root
  const std::string& hostRoot() const { return root_; }

 private:
  std::string hostPathOf(const std::vector<std::string>& components) const;

  std::string machine_;
  std::string root_;
};

// The directory at the given canonical components, or nullptr (no symlinks followed).
Vfs::Node* findVfsDirectory(Vfs& vfs, const std::vector<std::string>& components);

}  // namespace emulator
