#include "tolmar/processors/image/ImageFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/Os.h"

namespace tolmar::image {

const char* imageFileErrorText(ImageFileError error) {
  switch (error) {
    case ImageFileError::kNone:
      return "";
    case ImageFileError::kOpen:
      return "Could not open image file";
    case ImageFileError::kNotRegular:
      return "Image file is not a regular file";
    case ImageFileError::kEmpty:
      return "Image file is empty";
    case ImageFileError::kTooLarge:
      return "Image file is too large";
    case ImageFileError::kRead:
      return "Could not read file into buffer";
  }
  return "";
}

namespace {

// Closes the descriptor on every path out of the read.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) platform::os().close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

ImageFileError readImageFile(const std::string& path, std::vector<uint8_t>* bytes) {
  bytes->clear();
  platform::Os& os = platform::os();
  // Non-blocking, so that naming a FIFO cannot hang the open.
  OpenFile file(os.open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.fd() < 0) return ImageFileError::kOpen;
  struct stat st {};
  if (os.fstat(file.fd(), &st) != 0) return ImageFileError::kOpen;
  if (!S_ISREG(st.st_mode)) return ImageFileError::kNotRegular;
  if (st.st_size <= 0) return ImageFileError::kEmpty;
  if (static_cast<uint64_t>(st.st_size) > kMaxImageFileSize) return ImageFileError::kTooLarge;

  size_t size = static_cast<size_t>(st.st_size);
  bytes->resize(size);
  size_t done = 0;
  while (done < size) {
    ssize_t got = os.read(file.fd(), bytes->data() + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  if (done != size) {
    bytes->clear();
    return ImageFileError::kRead;
  }
  return ImageFileError::kNone;
}

}  // namespace tolmar::image
