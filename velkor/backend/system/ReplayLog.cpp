#include "velkor/backend/system/ReplayLog.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>

#include "platform/Os.h"

bool ReplayLog::open(const char* path) {
  close();
  if (path == nullptr || path[0] == '\0') return false;
  platform::Os& os = platform::os();
  int fd = os.open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  struct stat st {};
  if (os.fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    os.close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void ReplayLog::write(const std::string& text) {
  if (fd_ < 0) return;
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = platform::os().write(fd_, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void ReplayLog::close() {
  if (fd_ < 0) return;
  platform::os().close(fd_);
  fd_ = -1;
}

void ReplayLog::reportUnopenable() {
  std::printf("\n %s \n", "Unable to find log file");
  std::fflush(stdout);
}
