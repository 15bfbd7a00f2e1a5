// Comma-separated values in a growing text: the controller statistics log.
// Every value is followed by a comma; line breaks and headings are raw text.
#pragma once

#include <cstdint>
#include <string_view>

#include "velkor/model/OutputText.h"

class CSVWriter {
 public:
  // outText receives the text after every allocation; whatever it holds at
  // the first append is freed with array delete (null or a buffer the
  // writer may free).
  explicit CSVWriter(char** outText) : out_(outText, true) {}
  virtual bool isInstanceOf(const char* className) const;
  virtual void writeULong(unsigned long value);
  virtual void writeRawString(const char* text);
  virtual void writeInt(int value);
  virtual void writeUInt(unsigned int value);
  virtual void writeU64(uint64_t value);

  void append(const char* text, size_t length) { out_.append(std::string_view(text, length)); }
  void append(const char* text);
  void append(char c) { out_.append(c); }
  unsigned long getBuffSize() const { return out_.capacity(); }
  unsigned long getStrSize() const { return out_.size(); }

 private:
  OutputText out_;
};
