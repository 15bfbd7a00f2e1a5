#include "velkor/cli/display/DisplayStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/Os.h"

namespace velkor::cli {

namespace {

class StdoutStream : public DisplayStream {
 public:
  void write(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), stdout); }
};

class FileStream : public DisplayStream {
 public:
  explicit FileStream(int fd) : fd_(fd) {}
  ~FileStream() override { platform::os().close(fd_); }
  void write(std::string_view text) override {
    size_t done = 0;
    while (done < text.size()) {
      ssize_t n = platform::os().write(fd_, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }

 private:
  int fd_;
};

StdoutStream gStdout;
std::unique_ptr<FileStream> gFile;

}  // namespace

DisplayStream* CONFIGOUT = &gStdout;

DisplayStream* standardOutputStream() { return &gStdout; }

void DisplayStream::printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n > 0) {
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    write(std::string_view(buffer.data(), static_cast<size_t>(n)));
  }
  va_end(args);
}

DisplayStream* setFilePointer(const char* path) {
  if (path == nullptr) return nullptr;
  struct stat st {};
  if (platform::os().lstat(path, &st) == 0 && !S_ISREG(st.st_mode)) return nullptr;
  int fd = platform::os().open(path, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  gFile = std::make_unique<FileStream>(fd);
  CONFIGOUT = gFile.get();
  return CONFIGOUT;
}

void restoreStandardOutput() {
  CONFIGOUT = &gStdout;
  std::fflush(stdout);
  gFile.reset();
}

}  // namespace velkor::cli
