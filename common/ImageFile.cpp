#include "common/ImageFile.h"

#include <fcntl.h>

#include <cerrno>

namespace common {

namespace {

// Closes the descriptor when the load ends, whichever way.
class OpenFile {
 public:
  OpenFile(FileReader& reader, int fd) : reader_(reader), fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) reader_.close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  FileReader& reader_;
  int fd_;
};

ImageLoad failure(ImageError error, int errorNumber = 0) {
  ImageLoad loaded;
  loaded.error = error;
  loaded.errorNumber = errorNumber;
  return loaded;
}

// Reads up to count bytes, retrying interrupted and partial reads; the count
// read (less only at the end of the file), or -1 with errno set.
ssize_t readFully(FileReader& reader, int fd, uint8_t* out, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t n = reader.read(fd, out + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

}  // namespace

ImageLoad ImageFile::load(FileReader& reader, const std::string& path, size_t cap) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; the type check
  // below refuses it anyway.
  const int fd = reader.open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return failure(ImageError::CannotOpen, errno);
  const OpenFile file(reader, fd);

  struct stat st {};
  if (reader.fstat(fd, &st) != 0) return failure(ImageError::ReadFailed, errno);
  if (!S_ISREG(st.st_mode)) return failure(ImageError::NotRegularFile);
  if (st.st_size <= 0) return failure(ImageError::Empty);
  if (static_cast<uint64_t>(st.st_size) > cap) return failure(ImageError::TooLarge);

  const auto size = static_cast<size_t>(st.st_size);
  std::vector<uint8_t> bytes(size);
  const ssize_t got = readFully(reader, fd, bytes.data(), size);
  if (got < 0) return failure(ImageError::ReadFailed, errno);
  if (static_cast<size_t>(got) != size) return failure(ImageError::ShortRead);
  uint8_t beyond = 0;
  const ssize_t more = readFully(reader, fd, &beyond, 1);
  if (more < 0) return failure(ImageError::ReadFailed, errno);
  if (more != 0) return failure(ImageError::Changed);

  ImageLoad loaded;
  loaded.image = ImageFile(path, std::move(bytes));
  return loaded;
}

}  // namespace common
