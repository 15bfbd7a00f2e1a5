#include "velkor/tavor/common/InputStream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Os.h"

namespace Common {

InputStream& InputStream::operator<<(Reader reader) {
  reader_ = reader;
  return *this;
}

InputStream& InputStream::operator>>(std::string& s) {
  if (reader_ != nullptr) reader_(*this, s);
  return *this;
}

int DescriptorInput::next() {
  if (begin_ == end_) {
    if (fd_ < 0 || endOfFile_) return -1;
    ssize_t n;
    do {
      n = platform::os().read(fd_, buffer_, sizeof buffer_);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
      endOfFile_ = true;
      return -1;
    }
    begin_ = 0;
    end_ = static_cast<std::size_t>(n);
  }
  return static_cast<unsigned char>(buffer_[begin_++]);
}

void DescriptorInput::GetCharacter(std::string& s) {
  s.clear();
  int c = next();
  if (c >= 0) s.assign(1, static_cast<char>(c));
}

void DescriptorInput::GetLine(std::string& s) {
  if (isEndOfStream()) return;
  s.clear();
  for (int c = next(); c >= 0 && c != '\n'; c = next())
    if (c != '\r') s += static_cast<char>(c);
}

void DescriptorInput::GetBuffer(std::string& s) {
  if (isEndOfStream()) return;
  s.clear();
  for (int c = next(); c >= 0; c = next()) {
    s += static_cast<char>(c);
    s.append(buffer_ + begin_, end_ - begin_);
    begin_ = end_;
  }
}

InputStreamFromFile::InputStreamFromFile(const std::string& path)
    : DescriptorInput(platform::os().open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}

InputStreamFromFile::~InputStreamFromFile() {
  if (fd_ >= 0) platform::os().close(fd_);
}

void InputStreamFromFile::GetBufferFromEnd(uint64_t n, std::string& s) {
  if (isEndOfStream() || n == 0) return;
  if (platform::os().lseek(fd_, -static_cast<off_t>(n), SEEK_END) < 0) return;
  dropBuffered();
  std::string tail;
  char chunk[4096];
  while (tail.size() < n) {
    ssize_t got = platform::os().read(fd_, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    tail.append(chunk, static_cast<std::size_t>(got));
  }
  s = tail.substr(0, n);
}

void InputStreamFromBuffer::GetCharacter(std::string& s) {
  s.clear();
  if (data.empty()) return;
  s.assign(1, data[0]);
  data.erase(0, 1);
}

void InputStreamFromBuffer::GetLine(std::string& s) {
  if (data.empty()) return;
  std::size_t lf = data.find('\n');
  if (lf == std::string::npos) {
    s = data;
    data.clear();
    return;
  }
  s = data.substr(0, lf);
  std::size_t consumed = lf + 1;
  if (consumed < data.size() && data[consumed] == '\r') ++consumed;
  data.erase(0, consumed);
}

void InputStreamFromBuffer::GetBuffer(std::string& s) {
  if (data.empty()) return;
  s = data;
  data.clear();
}

}  // namespace Common
