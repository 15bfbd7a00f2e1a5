// Files and directories that the archive and image commands write: every
// call goes through the platform seam and none follows a link, so a link
// planted where such a file or directory goes is never written through.
#pragma once

#include <string>
#include <string_view>

namespace velkor::cli {

// Creates the directory and any missing parents with the mode; an existing
// directory is kept. False when a component is not a directory (a link
// included) or cannot be made.
bool makeDirectories(const std::string& path, unsigned mode);
// Removes the directory or file at path with everything under it; a link is
// removed itself, never followed. Nothing there is success.
bool removeTree(const std::string& path);
// Writes a new file (created, or truncated when a regular file of that name
// is there), mode 0600, never through a link. False on any failure.
bool writeNewFile(const std::string& path, std::string_view bytes);
// Appends to the file, mode 0600 when it is created, never through a link.
bool appendToFile(const std::string& path, std::string_view bytes);
// Reads a whole regular file (never through a link) of at most limit bytes.
bool readRegularFile(const std::string& path, std::string& bytes, size_t limit);
// Copies a regular file to a new file; a missing or unreadable source does
// nothing and answers false.
bool copyRegularFile(const std::string& source, const std::string& destination);
// True when something (a link included) exists at path.
bool pathExists(const std::string& path);

}  // namespace velkor::cli
