#include "velkor/tavor/sys/FMItem.h"

#include <fcntl.h>
#include <fnmatch.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <vector>

#include "platform/Os.h"

namespace Core {
namespace SysMod {

namespace {
constexpr std::size_t kLineLimit = 79;  // an 80-byte line buffer
}

bool matchesPattern(const std::string& baseName, const std::string& pattern) {
  return ::fnmatch(pattern.c_str(), baseName.c_str(), FNM_PATHNAME) == 0;
}

bool FMItem::UpdateStatInfo(bool force) {
  if (statValid && !force) return true;
  if (platform::os().lstat(path.c_str(), &statInfo) != 0) {
    statValid = false;
    lastError = errno;
  } else {
    statValid = true;
    lastError = 0;
  }
  return statValid;
}

bool FMItem::isRegularFile() { return UpdateStatInfo(false) && S_ISREG(statInfo.st_mode); }
bool FMItem::isDirectory() { return UpdateStatInfo(false) && S_ISDIR(statInfo.st_mode); }
bool FMItem::isSymLink() { return UpdateStatInfo(false) && S_ISLNK(statInfo.st_mode); }

std::string FMItem::canonicalName() const {
  return platform::os().realpath(path.c_str()).value_or(std::string());
}

std::string FMItem::dirName(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const std::size_t slash = p.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  p.erase(slash);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

std::string FMItem::baseName(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (p == "/") return p;
  const std::size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

unsigned FMItem::canonicalDirDepth() const {
  std::string p = canonicalName();
  if (p.empty()) return 1;
  unsigned depth = 0;
  while (p != "/" && p != ".") {
    p = dirName(p);
    ++depth;
  }
  return depth;
}

std::string FMItem::canonicalDirName(unsigned levels) const {
  if (levels == 0) return canonicalBaseName();
  if (canonicalDirDepth() < levels) return "/";
  std::string p = canonicalName();
  for (unsigned i = 0; i < levels; ++i) p = dirName(p);
  return p;
}

FMItem& FMItem::Canonicalize() {
  if (!UpdateStatInfo(false)) return *this;
  path = canonicalName();
  UpdateStatInfo(true);
  return *this;
}

bool FMRegularFile::readHead(std::string& out, std::size_t limit) {
  out.clear();
  if (!isRegularFile()) return false;
  platform::Os& os = platform::os();
  const int fd = os.open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  char buffer[256];
  while (out.size() < limit) {
    const ssize_t n = os.read(fd, buffer, std::min(sizeof buffer, limit - out.size()));
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  os.close(fd);
  return true;
}

std::string FMRegularFile::ReadLine() {
  std::string head;
  if (!readHead(head, kLineLimit)) return std::string();
  const std::size_t newline = head.find('\n');
  if (newline != std::string::npos) head.erase(newline + 1);
  return head;
}

std::string FMRegularFile::ReadLineToFirstWhitespace() {
  std::string head;
  // Leading white space does not count against the word's 79 characters.
  if (!readHead(head, 4096)) return std::string();
  std::size_t start = 0;
  while (start < head.size() && std::isspace(static_cast<unsigned char>(head[start]))) ++start;
  std::size_t end = start;
  while (end < head.size() && end - start < kLineLimit &&
         !std::isspace(static_cast<unsigned char>(head[end])))
    ++end;
  return head.substr(start, end - start);
}

std::string FMSymLink::ReadLink() {
  if (!isSymLink()) return std::string();
  std::size_t size = statInfo.st_size > 0 ? static_cast<std::size_t>(statInfo.st_size) : 256;
  for (;;) {
    std::vector<char> buffer(size);
    const ssize_t n = platform::os().readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) return std::string();
    if (static_cast<std::size_t>(n) < buffer.size())
      return std::string(buffer.data(), static_cast<std::size_t>(n));
    size += 256;
  }
}

std::size_t FMDirectory::GetChildren(Common::list<FMItem>& children) {
  children.clear();
  if (!isDirectory()) {
    lastError = errno;
    return 0;
  }
  const std::string base = canonicalName();
  auto entries = platform::os().listDirectory(path.c_str());
  if (!entries) {
    lastError = errno;
    return 0;
  }
  std::size_t count = 0;
  for (const platform::DirEntry& entry : *entries) {
    if (entry.name == "." || entry.name == "..") continue;
    children.push_back(FMItem(base + "/" + entry.name));
    ++count;
  }
  return count;
}

std::string FMDirectory::FindFirstChild(const std::string& pattern, bool recursive) {
  Common::list<FMItem> children;
  GetChildren(children);
  for (FMItem& child : children) {
    const std::string name = child.baseName();
    if (matchesPattern(name, pattern)) return path + "/" + name;
  }
  if (!recursive) return std::string();
  for (FMItem& child : children) {
    if (!child.isDirectory()) continue;
    FMDirectory sub(path + "/" + child.baseName());
    std::string found = sub.FindFirstChild(pattern, true);
    if (!found.empty()) return found;
  }
  return std::string();
}

std::size_t FMDirectory::FindChildren(const std::string& pattern, Common::list<FMItem>& out,
                                      bool recursive, bool firstOnly) {
  Common::list<FMItem> children;
  GetChildren(children);
  std::size_t count = 0;
  for (FMItem& child : children) {
    if (matchesPattern(child.baseName(), pattern)) {
      out.push_back(FMItem(child.path));
      ++count;
      if (firstOnly) break;
    } else if (recursive && child.isDirectory()) {
      FMDirectory sub(child);
      count += sub.FindChildren(pattern, out, recursive, firstOnly);
    }
  }
  return count;
}

}  // namespace SysMod
}  // namespace Core
