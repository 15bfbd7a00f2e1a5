#include "tolmar/controllers/SysfsPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/Os.h"
#include "tolmar/controllers/Log.h"

namespace tolmar {

namespace {
int lstatType(const std::string& path, mode_t* type) {
  if (path.empty()) return -1;
  struct stat st {};
  if (platform::os().lstat(path.c_str(), &st) != 0) return -1;
  *type = st.st_mode & S_IFMT;
  return 0;
}
}  // namespace

int cli_is_path_dir(const std::string& path) {
  mode_t t;
  return lstatType(path, &t) == 0 && t == S_IFDIR ? 0 : 1;
}

int cli_is_path_link(const std::string& path) {
  mode_t t;
  return lstatType(path, &t) == 0 && t == S_IFLNK ? 0 : 1;
}

int cli_is_path_file(const std::string& path) {
  mode_t t;
  if (lstatType(path, &t) != 0) {
    ctlLog(4, "cli_is_path_file: stat on %s failed\n", path.c_str());
    return 1;
  }
  return t == S_IFREG ? 0 : 1;
}

int cli_get_mnt_path(std::string* out) {
  if (out == nullptr) return -1;
  // Not taken from the environment of a program started with another user's
  // rights (secure_getenv answers nothing there).
  const char* env = secure_getenv("SYSFS_PATH");
  if (env == nullptr) {
    *out = "/sys";
    return 0;
  }
  std::string value(env);
  while (!value.empty() && value.back() == '/') value.pop_back();
  if (value.size() > kSysfsPathMax) return -1;
  *out = value;
  return 0;
}

int cli_get_class_path(std::string* out, const std::string& className) {
  std::string mnt;
  if (out == nullptr || cli_get_mnt_path(&mnt) != 0) return -1;
  std::string path = mnt + "/class/" + className;
  if (path.size() > kSysfsPathMax) return -1;
  *out = path;
  return 0;
}

int cli_get_bus_path(std::string* out, const std::string& busName) {
  std::string mnt;
  if (out == nullptr || cli_get_mnt_path(&mnt) != 0) return -1;
  std::string path = mnt + "/bus/" + busName;
  if (path.size() > kSysfsPathMax) return -1;
  *out = path;
  return cli_is_path_dir(path) == 0 || cli_is_path_link(path) == 0 ? 0 : -1;
}

int cli_get_name_from_path(const std::string& path, std::string* name) {
  if (name == nullptr) return -1;
  std::string p = path;
  if (!p.empty() && p.back() == '/') p.pop_back();
  size_t slash = p.rfind('/');
  if (slash == std::string::npos) return -1;
  *name = p.substr(slash + 1);
  return 0;
}

int cli_get_link(const std::string& linkPath, std::string* target) {
  if (target == nullptr || linkPath.empty()) return -1;
  char buf[kSysfsPathMax + 1];
  ssize_t n = platform::os().readlink(linkPath.c_str(), buf, sizeof buf - 1);
  if (n < 0) return -1;
  std::string t(buf, static_cast<size_t>(n));
  if (t.empty() || t[0] != '.') return 0;
  // Resolve "../" steps against the link's own directory.
  size_t lead = 0;
  int ups = 0;
  while (lead < t.size() && (t[lead] == '.' || t[lead] == '/')) {
    if (t[lead] == '/') ++ups;
    ++lead;
  }
  size_t restStart = lead > 0 ? lead - 1 : 0;  // keeps the '/' that ends the run
  std::string base = linkPath;
  for (int i = 0; i < ups + 1; ++i) {
    size_t slash = base.rfind('/');
    if (slash == std::string::npos) return -1;
    base.resize(slash);
  }
  std::string result = base + t.substr(restStart);
  if (result.size() > kSysfsPathMax) result.resize(kSysfsPathMax);
  *target = result;
  return 0;
}

int cli_get_sysfs_device_name(const std::string& deviceDir, std::string* name,
                              const std::string& attribute) {
  ctlLog(4, "cli_get_sysfs_device_name: path = %s\n", deviceDir.c_str());
  if (name == nullptr) return -1;
  std::string link = deviceDir + "/" + attribute;
  if (cli_is_path_link(link) == 0) {
    std::string target;
    if (cli_get_link(link, &target) != 0) return -1;
    return cli_get_name_from_path(target, name) == 0 && !name->empty() ? 0 : -1;
  }
  // A directory of devices (newer kernels: block/<name>).
  if (cli_is_path_dir(link) == 0) {
    auto entries = platform::os().listDirectory(link.c_str());
    if (!entries || entries->empty()) return -1;
    *name = entries->front().name;
    return 0;
  }
  return -1;
}

int cli_read_attribute(const std::string& path, std::string* out, size_t n) {
  platform::Os& os = platform::os();
  int fd = os.open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    ctlLog(4, "cli_read_attribute: open %s failed\n", path.c_str());
    return -1;
  }
  std::vector<char> buf(n + 1, 0);
  ssize_t got = os.read(fd, buf.data(), n);
  os.close(fd);
  if (got < 0) {
    ctlLog(4, "cli_read_attribute: read from %s failed\n", path.c_str());
    return -1;
  }
  if (out != nullptr) out->assign(buf.data(), static_cast<size_t>(got));
  return static_cast<int>(got);
}

int cli_write_attribute(const std::string& path, const std::string& text) {
  platform::Os& os = platform::os();
  int fd = os.open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    ctlLog(4, "cli_write_attribute: open %s failed\n", path.c_str());
    return -1;
  }
  ssize_t put = os.write(fd, text.data(), text.size());
  os.close(fd);
  if (put != static_cast<ssize_t>(text.size())) {
    ctlLog(4, "cli_write_attribute: write to %s failed\n", path.c_str());
    return -1;
  }
  return static_cast<int>(put);
}

}  // namespace tolmar
