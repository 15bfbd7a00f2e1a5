// The system's mount tables (/etc/mtab, /etc/fstab) read entry by entry, as
// the C library's mount-table reader gives them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Core {
namespace SysMod {

struct MountEntry {
  std::string device;      // the file system's device name
  std::string mountPoint;  // its mount point ("swap" for a swap area in fstab)
  std::string type;
  std::string options;
};

// The entries of a mount table: blank lines and "#" comments skipped,
// fields split at blanks and tabs, the escapes \040 \011 \012 \134 decoded.
std::vector<MountEntry> parseMountTable(const std::string& text);
// The entries of the file, or nullopt when it cannot be read.
std::optional<std::vector<MountEntry>> readMountTable(const std::string& path);

}  // namespace SysMod
}  // namespace Core
