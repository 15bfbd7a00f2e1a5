// The growing text behind the XML and CSV writers (and the JSON writer).
// The capacity follows a fixed schedule (512 bytes at first, then doubling
// up to 64 KiB, then 64 KiB steps) that callers can observe through
// capacity(); the storage itself is resized in place where the allocator
// can, so that writing a large document stays linear.
#pragma once

#include <cstddef>
#include <string_view>

class OutputText {
 public:
  // published: the caller's pointer that always receives the current text.
  // When freeCallerBuffer is set, what the caller's pointer holds at the
  // first append is released with array delete (the caller hands over a
  // buffer of its own or null).
  OutputText(char** published, bool freeCallerBuffer);
  ~OutputText();
  OutputText(const OutputText&) = delete;
  OutputText& operator=(const OutputText&) = delete;

  void append(std::string_view piece);
  void append(char c) { append(std::string_view(&c, 1)); }

  size_t capacity() const { return capacity_; }
  size_t size() const { return size_; }
  const char* data() const { return text_ ? text_ : ""; }
  char back(size_t fromEnd = 0) const {
    return fromEnd < size_ ? text_[size_ - 1 - fromEnd] : '\0';
  }
  // Overwrites a byte already written (counted from the end, 0 = last).
  void replaceBack(size_t fromEnd, char c);
  // Makes sure the text exists (an empty, NUL-terminated buffer) and is published.
  void ensureAllocated(size_t minimum);

 private:
  void publish();

  char** published_;
  bool freeCallerBuffer_;
  char* text_ = nullptr;  // malloc'ed
  size_t capacity_ = 0;
  size_t size_ = 0;
};
