// A file that a command replaces as a whole: the text goes to a temporary
// file beside it, which takes the file's place only when the command
// commits. A run that fails or is refused leaves the old file as it was.
#pragma once

#include <string>
#include <string_view>

namespace velkor::cli {

class ReplacedFile {
 public:
  // Creates the temporary file beside path; isOpen() tells whether that
  // worked. A path that names anything but a regular file (a directory, a
  // link, a device) is refused.
  explicit ReplacedFile(std::string path);
  // Without a commit the temporary file is removed.
  ~ReplacedFile();
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  // Appends text; false once any write failed.
  bool write(std::string_view text);
  // Flushes the temporary file and renames it over the file; false (and the
  // old file untouched) when anything failed.
  bool commit();

 private:
  void discard();

  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  bool failed_ = false;
};

}  // namespace velkor::cli
