#include "velkor/support/TfiReader.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>

#include "common/ByteView.h"
#include "platform/Os.h"

namespace {

constexpr char kTfiSignature[] = "Corvane Target Flash Image";  // 26 characters and the zero byte
constexpr size_t kTfiReadStep = 1000;

// An open image file, read-only; closed when it goes away.
class TfiFile {
 public:
  explicit TfiFile(const std::string& path) {
    // Non-blocking, so that naming a FIFO cannot hang the open.
    fd_ = platform::os().open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    struct stat st {};
    if (fd_ != -1 && (platform::os().fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
      platform::os().close(fd_);
      fd_ = -1;
    }
  }
  ~TfiFile() {
    if (fd_ != -1) platform::os().close(fd_);
  }
  TfiFile(const TfiFile&) = delete;
  TfiFile& operator=(const TfiFile&) = delete;

  bool isOpen() const { return fd_ != -1; }
  // Reads up to count bytes; the number read, or -1 on an I/O error.
  long readUpTo(unsigned char* out, size_t count) {
    size_t done = 0;
    while (done < count) {
      const ssize_t n = platform::os().read(fd_, out + done, count - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return -1;
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    return static_cast<long>(done);
  }
  bool rewind() { return platform::os().lseek(fd_, 0, SEEK_SET) == 0; }

 private:
  int fd_ = -1;
};

}  // namespace

TfiReader::TfiReader(const char* path) : header_(kHeaderSize, 0) {
  valid_ = path != nullptr && load(path);
  if (!valid_) std::vector<unsigned char>().swap(data_);
}

uint32_t TfiReader::u32(size_t offset) const {
  return common::ByteView(header_.data(), header_.size()).u32le(offset).value_or(0);
}

uint32_t TfiReader::entry(size_t index, size_t offset) const {
  if (index >= kEntryCount) return 0;
  return u32(404 + index * kEntrySize + offset);
}

std::vector<unsigned char> TfiReader::getTfiDirectory() const {
  return std::vector<unsigned char>(header_.begin() + kDirectoryOffset, header_.end());
}

uint32_t TfiReader::getImageIndex(uint32_t type) const {
  const uint32_t count = getImageCount() < kEntryCount ? getImageCount() : kEntryCount;
  for (uint32_t i = 0; i < count; ++i) {
    if (getImageType(i) == type) return i;
  }
  return kNoImage;
}

const unsigned char* TfiReader::getImage() const { return valid_ ? data_.data() : nullptr; }

const unsigned char* TfiReader::getImage(size_t index) const {
  if (!valid_ || index >= kEntryCount) return nullptr;
  const uint64_t start = kHeaderSize + static_cast<uint64_t>(getImageOffset(index));
  const uint64_t end = start + getImageLength(index);
  if (end > data_.size()) return nullptr;
  return data_.data() + start;
}

std::string TfiReader::chunkPath(const std::string& path, int chunk) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  const size_t digits = chunk >= 10 ? 2 : 1;
  if (dot == std::string::npos || chunk < 1 || chunk > kMaxChunks) return std::string();
  // The replaced characters must belong to the file's own name.
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  if (dot < nameStart + digits) return std::string();
  std::string out = path;
  const std::string number = std::to_string(chunk);
  out.replace(dot - digits, digits, number);
  return out;
}

bool TfiReader::load(const char* path) {
  TfiFile file(path);
  if (!file.isOpen()) return false;
  unsigned char first[kMinimumFileSize];
  if (file.readUpTo(first, sizeof first) != static_cast<long>(sizeof first)) return false;
  if (memcmp(first, kTfiSignature, sizeof kTfiSignature) != 0) return false;
  memcpy(header_.data(), first, kHeaderSize);

  const uint32_t fileLength = getHeaderFileLen();
  if (fileLength < kHeaderSize || fileLength > kMaxFileLength) return false;
  const int32_t chunks = getHeaderTotalChunks();
  if (chunks > kMaxChunks) return false;
  data_.assign(fileLength, 0);

  if (chunks <= 1) {
    if (!file.rewind()) return false;
    if (file.readUpTo(data_.data(), fileLength) != static_cast<long>(fileLength)) return false;
  } else if (!loadChunks(path)) {
    return false;
  }

  uint16_t sum = 0;
  for (unsigned char byte : data_) sum = static_cast<uint16_t>(sum + byte);
  return sum == getHeaderChecksum();
}

bool TfiReader::loadChunks(const char* path) {
  memcpy(data_.data(), header_.data(), kHeaderSize);
  size_t filled = kHeaderSize;
  const int32_t chunks = getHeaderTotalChunks();
  for (int32_t n = 1; n <= chunks; ++n) {
    const std::string name = chunkPath(path, n);
    if (name.empty()) return false;
    TfiFile chunk(name);
    if (!chunk.isOpen()) return false;
    unsigned char skipped[kHeaderSize];
    if (chunk.readUpTo(skipped, kHeaderSize) != static_cast<long>(kHeaderSize)) break;
    for (;;) {
      unsigned char block[kTfiReadStep];
      const long got = chunk.readUpTo(block, sizeof block);
      if (got < 0) return false;
      if (got == 0) break;
      if (filled + static_cast<size_t>(got) > data_.size()) return false;  // more than announced
      memcpy(data_.data() + filled, block, static_cast<size_t>(got));
      filled += static_cast<size_t>(got);
    }
  }
  return filled == data_.size();
}
