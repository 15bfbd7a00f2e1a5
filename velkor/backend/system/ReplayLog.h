// The text file in which a configuration replay reports its steps. The file
// is named by the user: it is opened for appending without following a
// symbolic link, created readable by its owner only, and must be a regular
// file.
#pragma once

#include <string>

class ReplayLog {
 public:
  ReplayLog() = default;
  ~ReplayLog() { close(); }
  ReplayLog(const ReplayLog&) = delete;
  ReplayLog& operator=(const ReplayLog&) = delete;

  // False when the path is null or cannot be opened as a regular file.
  bool open(const char* path);
  bool isOpen() const { return fd_ >= 0; }
  // Appends the text unchanged.
  void write(const std::string& text);
  void close();

  // "\n Unable to find log file \n" on standard output: the one failure of
  // a replay that the user sees there.
  static void reportUnopenable();

 private:
  int fd_ = -1;
};
