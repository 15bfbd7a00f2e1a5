// Sysfs path and attribute routines. Paths are built as bounded strings; every
// file-system contact goes through the platform seam.
#pragma once

#include <cstddef>
#include <string>

namespace tolmar {

// Longest path the routines build or accept.
inline constexpr size_t kSysfsPathMax = 255;

// 0 when the path names a directory (lstat: a link is never a directory); else 1.
int cli_is_path_dir(const std::string& path);
// 0 when the path names a symbolic link; else 1.
int cli_is_path_link(const std::string& path);
// 0 when the path names a regular file; else 1.
int cli_is_path_file(const std::string& path);

// The sysfs mount path: SYSFS_PATH without trailing '/' (not honoured for a
// program running with elevated rights from another user's environment), else
// "/sys". -1 when the value is too long.
int cli_get_mnt_path(std::string* out);
// <mount>/class/<name>.
int cli_get_class_path(std::string* out, const std::string& className);
// <mount>/bus/<name>; 0 when it exists as a directory or a link.
int cli_get_bus_path(std::string* out, const std::string& busName);
// Last component of a path (a single trailing '/' ignored); -1 without '/'.
int cli_get_name_from_path(const std::string& path, std::string* name);
// Target of a link, made absolute against the link's directory when relative.
int cli_get_link(const std::string& linkPath, std::string* target);
// The device name the link <deviceDir>/<attribute> points to (e.g. "sda" for
// "block"); 0 when found.
int cli_get_sysfs_device_name(const std::string& deviceDir, std::string* name,
                              const std::string& attribute);

// Reads at most n bytes; the count read, or -1.
int cli_read_attribute(const std::string& path, std::string* out, size_t n);
// Writes the text; its length when all was written, else -1.
int cli_write_attribute(const std::string& path, const std::string& text);

}  // namespace tolmar
