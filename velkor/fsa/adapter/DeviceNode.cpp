#include "velkor/fsa/adapter/DeviceNode.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/Os.h"
#include "velkor/fsa/transport/DebugFile.h"

namespace {

constexpr const char* kDriverName = "kelraid";
constexpr const char* kNodePrefix = "/dev/kel";
constexpr int kMaxScsiHosts = 128;
constexpr int kMaxProcHosts = 16;
constexpr size_t kProcNameLine = 80;

// The first entry of a directory whose name contains the driver's name, in
// name order.
std::optional<std::string> driverEntry(const char* directory) {
  auto entries = platform::os().listDirectory(directory);
  if (!entries) return std::nullopt;
  std::vector<std::string> names;
  for (const auto& e : *entries) {
    if (e.name.find(kDriverName) != std::string::npos) names.push_back(e.name);
  }
  if (names.empty()) return std::nullopt;
  return *std::min_element(names.begin(), names.end());
}

bool exists(const std::string& path) {
  struct stat st;
  return platform::os().stat(path.c_str(), &st) == 0;
}

// The first line (at most 80 characters) of a small file, or nullopt when it
// cannot be opened.
std::optional<std::string> firstLine(const std::string& path) {
  platform::Os& os = platform::os();
  const int fd = os.open(path.c_str(), O_RDONLY);
  if (fd < 0) return std::nullopt;
  char buffer[kProcNameLine + 1] = {};
  const ssize_t n = os.read(fd, buffer, kProcNameLine);
  os.close(fd);
  std::string line(buffer, n > 0 ? static_cast<size_t>(n) : 0);
  const size_t end = line.find('\n');
  if (end != std::string::npos) line.resize(end);
  return line;
}

void scanSysfs(const std::string& driver, KelHostScan* scan) {
  for (int h = 0; h < kMaxScsiHosts; ++h) {
    const std::string procName = "/sys/class/scsi_host/host" + std::to_string(h) + "/proc_name";
    if (!exists(procName)) continue;
    const std::optional<std::string> line = firstLine(procName);
    if (!line) {
      // (A debug line only: standard output may be carrying XML or JSON.)
      FsaUxDbgFilePrintf(kDbgDriver, 1, "\nfaux_CheckDeviceNode() - return #1\n");
      // A host that says it is there but cannot be read: what lies beyond it
      // is unknown, so no node is touched from here on.
      scan->stopped = true;
      return;
    }
    if (line->compare(0, driver.size(), driver) == 0) scan->hosts.push_back(h);
  }
}

void scanProcScsi(const std::string& entry, KelHostScan* scan) {
  scan->procEntry = entry;
  for (int b = 0; b < kMaxProcHosts; ++b) {
    if (exists("/proc/scsi/" + entry + "/" + std::to_string(b))) {
      scan->firstProcHost = b;
      return;
    }
  }
}

// The decimal index after "/dev/kel" in path.
std::optional<unsigned> nodeIndex(const std::string& path) {
  const std::string prefix(kNodePrefix);
  if (path.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  const std::string rest = path.substr(prefix.size());
  if (rest.empty() || !std::all_of(rest.begin(), rest.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) ||
      rest.size() > 4) {
    return std::nullopt;
  }
  return static_cast<unsigned>(std::strtoul(rest.c_str(), nullptr, 10));
}

void makeNode(const std::string& path, unsigned major, unsigned index) {
  platform::os().mknod(path.c_str(), S_IFCHR | 0000, makedev(major, index));
}

}  // namespace

KelHostScan scanKelHosts() {
  KelHostScan scan;
  if (auto driver = driverEntry("/sys/bus/pci/drivers")) {
    scan.source = KelHostScan::Source::Sysfs;
    scanSysfs(*driver, &scan);
  } else if (auto entry = driverEntry("/proc/scsi")) {
    scan.source = KelHostScan::Source::ProcScsi;
    scanProcScsi(*entry, &scan);
  }
  return scan;
}

std::string kelDevicePath(const std::string& adapterName) {
  std::string lower = adapterName;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return "/dev/" + lower;
}

std::optional<unsigned> kelMajorNumber() {
  const std::optional<std::string> text = platform::os().readFile("/proc/devices");
  if (!text) return std::nullopt;
  std::optional<unsigned> major;
  size_t start = 0;
  while (start < text->size()) {
    size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    const std::string line = text->substr(start, end - start);
    int value = 0;
    if (line.find("kel") != std::string::npos && std::sscanf(line.c_str(), "%d", &value) == 1 &&
        value >= 0) {
      major = static_cast<unsigned>(value);
    }
    start = end + 1;
  }
  return major;
}

std::optional<int> faux_CheckDeviceNode(const std::string& path, const KelHostScan* given) {
  const std::optional<unsigned> index = nodeIndex(path);
  if (!index) return std::nullopt;
  KelHostScan fresh;
  if (given == nullptr) fresh = scanKelHosts();
  const KelHostScan& scan = given != nullptr ? *given : fresh;

  std::optional<int> host;
  switch (scan.source) {
    case KelHostScan::Source::Sysfs:
      if (*index < scan.hosts.size()) {
        host = scan.hosts[*index];
      } else if (scan.stopped) {
        return std::nullopt;
      } else {
        platform::os().unlink(path.c_str());
        return std::nullopt;
      }
      break;
    case KelHostScan::Source::ProcScsi: {
      const int b = scan.firstProcHost;
      if (b < 0 || !exists("/proc/scsi/" + scan.procEntry + "/" + std::to_string(b + static_cast<int>(*index)))) {
        platform::os().unlink(path.c_str());
        return std::nullopt;
      }
      host = b + static_cast<int>(*index);
      break;
    }
    case KelHostScan::Source::None:
      return std::nullopt;
  }

  const std::optional<unsigned> major = kelMajorNumber();
  if (!major) return host;
  struct stat st;
  if (platform::os().stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) makeNode(path, *major, *index);
  } else if (::major(st.st_rdev) != *major || !S_ISCHR(st.st_mode)) {
    platform::os().unlink(path.c_str());
    makeNode(path, *major, *index);
  }
  return host;
}
