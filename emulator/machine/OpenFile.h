// An open descriptor of an emulated file, directory or device node.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace emulator {

struct OpenFile {
  enum class Kind { File, Directory, Device };
  Kind kind = Kind::File;
  int flags = 0;
  std::string path;    // canonical emulated path
  std::string opened;  // the path as the program named it
  std::string data;    // a file's content, read when it was opened
  off_t offset = 0;
  dev_t rdev = 0;  // device nodes: numbers and kind
  bool block = false;
  struct stat st {};

  bool readable() const { return (flags & O_ACCMODE) != O_WRONLY; }
  bool writable() const { return (flags & O_ACCMODE) != O_RDONLY; }
};

}  // namespace emulator
