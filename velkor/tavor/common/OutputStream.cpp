#include "velkor/tavor/common/OutputStream.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "platform/Os.h"
#include "velkor/tavor/common/DebugLogger.h"
#include "velkor/tavor/common/VaString.h"

namespace Common {

namespace {
constexpr const char* kOutputSource = "velkor/tavor/common/OutputStream.cpp";

// Writes all bytes to the descriptor, continuing after short writes.
void writeAll(int fd, const char* bytes, uint64_t length) {
  while (length > 0) {
    ssize_t written = platform::os().write(fd, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<uint64_t>(written);
  }
}
}  // namespace

std::string moduleName() { return "application.exe"; }

OutputStream& OutputStream::operator<<(const char* text) {
  if (text != nullptr) Accept(text, std::strlen(text));
  return *this;
}

OutputStream& OutputStream::operator<<(const std::string& text) {
  Accept(text.data(), text.size());
  return *this;
}

OutputStreamToFile::OutputStreamToFile(const std::string& path, const bool& append) {
  Open(path, append);
}

OutputStreamToFile::OutputStreamToFile(const bool& append) { Open(moduleName() + ".log", append); }

OutputStreamToFile::~OutputStreamToFile() { Close(); }

void OutputStreamToFile::Open(const std::string& path, const bool& append) {
  Close();
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  fd_ = platform::os().open(path.c_str(), flags, 0644);
}

void OutputStreamToFile::Accept(const char* bytes, const uint64_t& length) {
  if (fd_ >= 0 && bytes != nullptr) writeAll(fd_, bytes, length);
}

void OutputStreamToFile::Close() {
  if (fd_ >= 0) platform::os().close(fd_);
  fd_ = -1;
}

void OutputStreamToConsole::Accept(const char* bytes, const uint64_t& length) {
  if (bytes != nullptr) writeAll(1, bytes, length);
}

void OutputStreamToLog::Accept(const char* bytes, const uint64_t& length) {
  if (bytes == nullptr) return;
  std::string text(bytes, length);
  DebugLogger::LogMessage(1, text.c_str(), true, true);
}

void OutputStreamToBuffer::Accept(const char* bytes, const uint64_t& length) {
  if (blocks_.empty()) {
    blocks_.push_back(std::make_unique<char[]>(kBlockSize));
    fill_ = 0;
  }
  uint64_t remaining = bytes == nullptr ? 0 : length;
  while (remaining > 0) {
    uint64_t n = remaining < kBlockSize - fill_ ? remaining : kBlockSize - fill_;
    _VA_memcpy(blocks_.back().get() + fill_, kBlockSize - fill_, bytes, n, kOutputSource, __LINE__);
    fill_ += n;
    bytes += n;
    remaining -= n;
    if (fill_ == kBlockSize) {
      blocks_.push_back(std::make_unique<char[]>(kBlockSize));
      fill_ = 0;
    }
  }
}

void OutputStreamToBuffer::Collect() {
  if (blocks_.empty()) return;
  std::string collected;
  collected.reserve(size());
  collected += data;
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    uint64_t used = i + 1 == blocks_.size() ? fill_ : kBlockSize;
    collected.append(blocks_[i].get(), used);
    blocks_[i].reset();
  }
  blocks_.clear();
  data.swap(collected);
  fill_ = 0;
}

const std::string& OutputStreamToBuffer::buffer() {
  Collect();
  return data;
}

const char* OutputStreamToBuffer::c_str() {
  Collect();
  return data.c_str();
}

uint64_t OutputStreamToBuffer::size() const {
  uint64_t pending = blocks_.empty() ? 0 : kBlockSize * (blocks_.size() - 1) + fill_;
  return data.size() + pending;
}

void OutputStreamToBuffer::Clear() {
  blocks_.clear();
  fill_ = 0;
  data.clear();
}

uint64_t OutputStreamToBuffer::getSubStr(uint64_t offset, char* destination,
                                         uint64_t destinationLength) {
  if (destination == nullptr) return 0;
  std::memset(destination, ' ', destinationLength);
  uint64_t total = size();
  if (offset >= total) return 0;
  const std::string& text = buffer();
  uint64_t n = total - offset < destinationLength ? total - offset : destinationLength;
  std::memcpy(destination, text.data() + offset, n);
  return n;
}

}  // namespace Common
