// Output streams of the library: anything that accepts bytes. Files (through
// the machine's Os), the console, the debug log and a growing memory buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Common {

// The name files of the library are named after ("application.exe").
std::string moduleName();

class OutputStream {
 public:
  virtual ~OutputStream() = default;
  virtual void Accept(const char* bytes, const uint64_t& length) = 0;

  // The characters of the text without the terminator.
  OutputStream& operator<<(const char* text);
  // The whole string, NUL bytes included.
  OutputStream& operator<<(const std::string& text);
};

// Text gathered by a buffer; Collect() brings pending bytes into it.
class DataBuffer {
 public:
  virtual ~DataBuffer() = default;
  virtual void Collect() {}

 protected:
  std::string data;
};

// A file opened for writing ("wb", or "ab" to append). A file that did not
// open drops every write.
class OutputStreamToFile : public OutputStream {
 public:
  OutputStreamToFile(const std::string& path, const bool& append);
  // The module's log file in the current directory.
  explicit OutputStreamToFile(const bool& append);
  ~OutputStreamToFile() override;
  OutputStreamToFile(const OutputStreamToFile&) = delete;
  OutputStreamToFile& operator=(const OutputStreamToFile&) = delete;

  void Open(const std::string& path, const bool& append);
  // Writes the bytes as one block.
  void Accept(const char* bytes, const uint64_t& length) override;
  void Close();
  bool isOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Standard output.
class OutputStreamToConsole : public OutputStream {
 public:
  void Accept(const char* bytes, const uint64_t& length) override;
};

// One message of level 1 through the debug logger per write. Never register
// it as a sink of the logger itself.
class OutputStreamToLog : public OutputStream {
 public:
  void Accept(const char* bytes, const uint64_t& length) override;
};

// Memory that grows in blocks of 8192 bytes; the text is built once, when it
// is read.
class OutputStreamToBuffer : public virtual DataBuffer, public virtual OutputStream {
 public:
  static constexpr uint64_t kBlockSize = 8192;

  OutputStreamToBuffer() = default;
  void Accept(const char* bytes, const uint64_t& length) override;
  void Collect() override;

  const std::string& buffer();
  const char* c_str();
  uint64_t size() const;
  bool empty() const { return size() == 0; }
  void Clear();
  // Fills the destination with blanks, then copies the text from the offset
  // on until the destination is full or the text ends; the number copied.
  uint64_t getSubStr(uint64_t offset, char* destination, uint64_t destinationLength);

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  uint64_t fill_ = 0;  // bytes used in the last block
};

}  // namespace Common
