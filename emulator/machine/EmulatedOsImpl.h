// The state behind EmulatedOs, shared by the files that implement it.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "emulator/machine/EmulatedOs.h"
#include "emulator/machine/OpenFile.h"
#include "emulator/machine/PathResolver.h"

namespace emulator {

struct EmulatedOs::Impl {
  explicit Impl(const std::string& machineDirectory) : resolver(machineDirectory) {}

  PathResolver resolver;
  std::map<int, OpenFile> files;
  int nextFd = kFirstEmulatedFd;
  std::optional<std::string> savedTz;  // TZ before the machine's zone was set
  std::string loaderError;             // the last failed dlopen's text

  OpenFile* find(int fd) {
    auto it = files.find(fd);
    return it == files.end() ? nullptr : &it->second;
  }
  int allocate(OpenFile file) {
    while (files.count(nextFd) != 0) ++nextFd;
    int fd = nextFd++;
    files.emplace(fd, std::move(file));
    return fd;
  }
};

// Fills st for a Vfs entry at the canonical path; times are the machine's now.
void statVfsNode(const Vfs::Node& node, const std::string& path, time_t now, struct stat* st);

// errno = err; returns -1.
inline int failWith(int err) {
  errno = err;
  return -1;
}

}  // namespace emulator
