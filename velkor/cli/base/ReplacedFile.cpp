#include "velkor/cli/base/ReplacedFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/Os.h"

namespace velkor::cli {

namespace {
constexpr int kTemporaryNameTries = 64;
}  // namespace

ReplacedFile::ReplacedFile(std::string path) : path_(std::move(path)) {
  platform::Os& os = platform::os();
  struct stat st {};
  if (path_.empty()) return;
  if (os.lstat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return;
  // A name of its own: one left by a run that died is passed over, never
  // reused or followed.
  const std::string stem = path_ + ".tmp" + std::to_string(os.getpid());
  for (int attempt = 0; attempt < kTemporaryNameTries && fd_ < 0; ++attempt) {
    temporary_ = attempt == 0 ? stem : stem + "." + std::to_string(attempt);
    fd_ = os.open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) temporary_.clear();
}

ReplacedFile::~ReplacedFile() { discard(); }

void ReplacedFile::discard() {
  platform::Os& os = platform::os();
  if (fd_ >= 0) os.close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) os.unlink(temporary_.c_str());
  temporary_.clear();
}

bool ReplacedFile::write(std::string_view text) {
  if (fd_ < 0 || failed_) return false;
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = platform::os().write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool ReplacedFile::commit() {
  platform::Os& os = platform::os();
  if (fd_ < 0 || failed_) {
    discard();
    return false;
  }
  bool ok = os.fsync(fd_) == 0;
  ok = os.close(fd_) == 0 && ok;
  fd_ = -1;
  if (ok && os.rename(temporary_.c_str(), path_.c_str()) == 0) {
    temporary_.clear();
    return true;
  }
  discard();
  return false;
}

}  // namespace velkor::cli
