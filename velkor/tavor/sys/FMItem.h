// The file-system walker of the OS access layer: paths with their lstat
// status, regular files read by lines, symbolic links and directories listed
// and searched by shell pattern. Everything goes through platform::Os.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "velkor/tavor/common/List.h"

namespace Core {
namespace SysMod {

class FMItem {
 public:
  FMItem() = default;
  explicit FMItem(std::string path) : path(std::move(path)) {}

  // lstat of path when not yet taken (or when forced); statValid afterwards.
  bool UpdateStatInfo(bool force);
  bool Refresh() { return UpdateStatInfo(true); }

  bool isRegularFile();
  bool isDirectory();
  bool isSymLink();

  // realpath of path; empty when it cannot be resolved.
  std::string canonicalName() const;
  static std::string dirName(const std::string& path);
  std::string dirName() const { return dirName(path); }
  static std::string baseName(const std::string& path);
  std::string baseName() const { return baseName(path); }
  std::string canonicalBaseName() const { return baseName(canonicalName()); }
  unsigned canonicalDirDepth() const;
  std::string canonicalDirName(unsigned levels) const;
  // path becomes the canonical name (when the item exists).
  FMItem& Canonicalize();

  std::string path;
  int32_t lastError = 0;
  bool statValid = false;
  struct stat statInfo {};
};

class FMRegularFile : public FMItem {
 public:
  using FMItem::FMItem;
  explicit FMRegularFile(const FMItem& item) : FMItem(item) {}
  // The first line, at most 79 characters, its newline included when it fits.
  std::string ReadLine();
  // The first white-space delimited word, at most 79 characters.
  std::string ReadLineToFirstWhitespace();

 private:
  // At most `limit` bytes from the start of the file; false when it cannot be read.
  bool readHead(std::string& out, std::size_t limit);
};

class FMSymLink : public FMItem {
 public:
  using FMItem::FMItem;
  explicit FMSymLink(const FMItem& item) : FMItem(item) {}
  std::string ReadLink();
};

class FMDirectory : public FMItem {
 public:
  using FMItem::FMItem;
  explicit FMDirectory(const FMItem& item) : FMItem(item) {}
  // Empties the list and appends one item per entry (without "." and "..").
  std::size_t GetChildren(Common::list<FMItem>& children);
  // path + "/" + the first direct child matching pattern; when recursive,
  // then the first match in real subdirectories, depth first. Empty if none.
  std::string FindFirstChild(const std::string& pattern, bool recursive);
  // Appends matches (a matching directory is not descended into); firstOnly
  // takes at most one direct match per directory. Returns the count added.
  std::size_t FindChildren(const std::string& pattern, Common::list<FMItem>& out, bool recursive,
                           bool firstOnly);
};

// fnmatch with FNM_PATHNAME on the base name.
bool matchesPattern(const std::string& baseName, const std::string& pattern);

}  // namespace SysMod
}  // namespace Core
