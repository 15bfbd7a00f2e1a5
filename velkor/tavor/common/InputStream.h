// Input streams of the library: a file (through the machine's Os), standard
// input or a text, read by character, by line or as a whole.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/common/OutputStream.h"

namespace Common {

class InputStream {
 public:
  using Reader = void (*)(InputStream&, std::string&);

  virtual ~InputStream() = default;
  virtual bool isOpen() const = 0;
  virtual bool isEndOfStream() const = 0;
  // The next character as a one-character text; empty at the end of input.
  virtual void GetCharacter(std::string& s) = 0;
  // The next line without its line break; unchanged at the end of input.
  virtual void GetLine(std::string& s) = 0;
  // All remaining input; unchanged at the end of input.
  virtual void GetBuffer(std::string& s) = 0;

  // Chooses how operator>> reads (readBuffer at first).
  InputStream& operator<<(Reader reader);
  InputStream& operator>>(std::string& s);

  static void readCharacter(InputStream& stream, std::string& s) { stream.GetCharacter(s); }
  static void readLine(InputStream& stream, std::string& s) { stream.GetLine(s); }
  static void readBuffer(InputStream& stream, std::string& s) { stream.GetBuffer(s); }

 private:
  Reader reader_ = &InputStream::readBuffer;
};

// Reads a descriptor through a small buffer; the end-of-file indicator is set
// once a read finds no more bytes, as a C stream's is.
class DescriptorInput : public InputStream {
 public:
  bool isEndOfStream() const override { return !isOpen() || endOfFile_; }
  void GetCharacter(std::string& s) override;
  // Characters up to a line feed (consumed, not stored); every carriage return
  // is dropped; a last line without a line feed is returned whole.
  void GetLine(std::string& s) override;
  void GetBuffer(std::string& s) override;

 protected:
  explicit DescriptorInput(int fd) : fd_(fd) {}
  // The next byte, or -1 at the end of input (the indicator is then set).
  int next();
  void dropBuffered() { begin_ = end_ = 0; }

  int fd_;
  bool endOfFile_ = false;

 private:
  char buffer_[4096];
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

class InputStreamFromFile : public DescriptorInput {
 public:
  // Opens the path for reading.
  explicit InputStreamFromFile(const std::string& path);
  ~InputStreamFromFile() override;
  InputStreamFromFile(const InputStreamFromFile&) = delete;
  InputStreamFromFile& operator=(const InputStreamFromFile&) = delete;

  bool isOpen() const override { return fd_ >= 0; }
  // The last n bytes of the file, when not at the end and the position can be set.
  void GetBufferFromEnd(uint64_t n, std::string& s);
};

class InputStreamFromConsole : public DescriptorInput {
 public:
  InputStreamFromConsole() : DescriptorInput(0) {}
  bool isOpen() const override { return true; }
};

// The unread text is the buffer's data; reading removes what it returns.
class InputStreamFromBuffer : public virtual DataBuffer, public virtual InputStream {
 public:
  explicit InputStreamFromBuffer(const std::string& text) { data = text; }
  bool isOpen() const override { return true; }
  bool isEndOfStream() const override { return data.empty(); }
  void GetCharacter(std::string& s) override;
  // The text before the first line feed; the line feed and one carriage
  // return directly after it are removed too.
  void GetLine(std::string& s) override;
  void GetBuffer(std::string& s) override;
};

}  // namespace Common
