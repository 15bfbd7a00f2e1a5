#include "velkor/cli/base/ArchiveFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "platform/Os.h"

namespace velkor::cli {

namespace {

constexpr size_t kCopyLimit = size_t{1} << 30;

bool writeFdBytes(int fd, std::string_view bytes) {
  platform::Os& os = platform::os();
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = os.write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool writeWith(const std::string& path, std::string_view bytes, int extraFlags) {
  platform::Os& os = platform::os();
  struct stat st {};
  if (os.lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
  int fd = os.open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | extraFlags, 0600);
  if (fd < 0) return false;
  bool ok = os.fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && writeFdBytes(fd, bytes);
  ok = os.close(fd) == 0 && ok;
  return ok;
}

}  // namespace

bool pathExists(const std::string& path) {
  struct stat st {};
  return platform::os().lstat(path.c_str(), &st) == 0;
}

bool makeDirectories(const std::string& path, unsigned mode) {
  platform::Os& os = platform::os();
  if (path.empty()) return false;
  std::string partial;
  size_t at = 0;
  while (at <= path.size()) {
    size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    partial = path.substr(0, slash);
    at = slash + 1;
    if (partial.empty() || partial == ".") continue;
    struct stat st {};
    if (os.lstat(partial.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return false;
      continue;
    }
    if (os.mkdir(partial.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) return false;
    if (os.lstat(partial.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  }
  return true;
}

bool removeTree(const std::string& path) {
  platform::Os& os = platform::os();
  struct stat st {};
  if (os.lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  if (!S_ISDIR(st.st_mode)) return os.unlink(path.c_str()) == 0;
  std::optional<std::vector<platform::DirEntry>> entries = os.listDirectory(path.c_str());
  bool ok = entries.has_value();
  if (entries) {
    for (const platform::DirEntry& e : *entries) {
      if (e.name == "." || e.name == "..") continue;
      ok = removeTree(path + "/" + e.name) && ok;
    }
  }
  return os.rmdir(path.c_str()) == 0 && ok;
}

bool writeNewFile(const std::string& path, std::string_view bytes) {
  return writeWith(path, bytes, O_TRUNC);
}

bool appendToFile(const std::string& path, std::string_view bytes) {
  return writeWith(path, bytes, O_APPEND);
}

bool readRegularFile(const std::string& path, std::string& bytes, size_t limit) {
  platform::Os& os = platform::os();
  int fd = os.open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = os.fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
            static_cast<unsigned long long>(st.st_size) <= limit;
  bytes.clear();
  char chunk[65536];
  while (ok) {
    ssize_t n = os.read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    bytes.append(chunk, static_cast<size_t>(n));
    if (bytes.size() > limit) ok = false;
  }
  os.close(fd);
  return ok;
}

bool copyRegularFile(const std::string& source, const std::string& destination) {
  std::string bytes;
  if (!readRegularFile(source, bytes, kCopyLimit)) return false;
  return writeNewFile(destination, bytes);
}

}  // namespace velkor::cli
