// The display stream that every configuration printer writes to: standard
// output, or a file that a command named.
#pragma once

#include <string>
#include <string_view>

namespace velkor::cli {

class DisplayStream {
 public:
  virtual ~DisplayStream() = default;
  virtual void write(std::string_view text) = 0;
  // Formats like printf; the text is written unchanged otherwise.
  void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

// Collects what is written (for archives and tests).
class StringDisplayStream : public DisplayStream {
 public:
  void write(std::string_view text) override { text_.append(text); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The stream of the printers; standard output from start-up.
extern DisplayStream* CONFIGOUT;
DisplayStream* standardOutputStream();

// Creates (or replaces) the file at path and makes it the display stream.
// A link or anything but a regular file is refused. Null when the file
// cannot be opened; the display stream is then unchanged.
DisplayStream* setFilePointer(const char* path);
// Closes a file stream made by setFilePointer and points the display stream
// back at standard output.
void restoreStandardOutput();

}  // namespace velkor::cli
