// Firmware images loaded through the seam: common::ImageFile reading with
// platform::Os.
#pragma once

#include <string>

#include "common/ImageFile.h"
#include "platform/Os.h"

namespace platform {

// common::FileReader over an Os.
class OsFileReader final : public common::FileReader {
 public:
  explicit OsFileReader(Os& os) : os_(os) {}
  int open(const char* path, int flags) override { return os_.open(path, flags); }
  int fstat(int fd, struct stat* st) override { return os_.fstat(fd, st); }
  ssize_t read(int fd, void* buffer, size_t count) override { return os_.read(fd, buffer, count); }
  int close(int fd) override { return os_.close(fd); }

 private:
  Os& os_;
};

// Loads the image at path (a regular file of at most cap bytes) through os.
inline common::ImageLoad loadImageFile(const std::string& path, size_t cap, Os& os = platform::os()) {
  OsFileReader reader(os);
  return common::ImageFile::load(reader, path, cap);
}

}  // namespace platform
