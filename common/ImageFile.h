// A firmware image loaded from a file, the one way images reach a device.
//
// The loader accepts a regular file only (a symbolic link to one is
// followed; a directory, FIFO, socket or device is refused), refuses a file
// larger than the caller's cap or an empty one, and reads it whole, once:
// a short read, or a file that grows while it is read, is refused rather
// than sending part of an image. The caller's checks (header, checksum,
// target device) then run on the loaded bytes, and only an image that passed
// them hands out its bytes for sending.
//
// common/ sits below platform/, so the loader reads through FileReader, the
// four calls it needs; platform/ImageReader.h adapts platform::Os to it.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/ByteView.h"

namespace common {

// The calls the loader makes; each behaves as the system call of that name
// (-1 and errno on failure).
class FileReader {
 public:
  virtual ~FileReader() = default;
  virtual int open(const char* path, int flags) = 0;
  virtual int fstat(int fd, struct stat* st) = 0;
  virtual ssize_t read(int fd, void* buffer, size_t count) = 0;
  virtual int close(int fd) = 0;
};

enum class ImageError {
  None,
  CannotOpen,      // errorNumber says why
  NotRegularFile,  // a directory, FIFO, socket or device
  Empty,
  TooLarge,        // larger than the caller's cap
  ReadFailed,      // errorNumber says why
  ShortRead,       // the file ended before its size
  Changed,         // the file grew while it was read
};

struct ImageLoad;

class ImageFile {
 public:
  static ImageLoad load(FileReader& reader, const std::string& path, size_t cap);

  const std::string& path() const { return path_; }
  size_t size() const { return bytes_.size(); }
  // The loaded bytes, for the caller's checks.
  ByteView bytes() const { return ByteView(bytes_); }

  // Runs the caller's checks on the loaded bytes (check(ByteView) -> bool);
  // the image is ready to send only if they pass. Loading afresh is the only
  // way back from a failed check.
  template <class Check>
  bool verify(Check&& check) {
    verified_ = !failed_ && static_cast<bool>(std::forward<Check>(check)(bytes()));
    failed_ = !verified_;
    return verified_;
  }
  bool verified() const { return verified_; }
  // The bytes to send: only once verify() passed.
  std::optional<ByteView> verifiedBytes() const {
    if (!verified_) return std::nullopt;
    return bytes();
  }

 private:
  ImageFile(std::string path, std::vector<uint8_t> bytes) : path_(std::move(path)), bytes_(std::move(bytes)) {}

  std::string path_;
  std::vector<uint8_t> bytes_;
  bool verified_ = false;
  bool failed_ = false;
};

// The outcome of a load: an image, or the reason there is none.
struct ImageLoad {
  std::optional<ImageFile> image;
  ImageError error = ImageError::None;
  int errorNumber = 0;
  explicit operator bool() const { return image.has_value(); }
};

}  // namespace common
