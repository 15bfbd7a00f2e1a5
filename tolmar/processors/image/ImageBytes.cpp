#include "tolmar/processors/image/ImageBytes.h"

#include <cstring>

namespace tolmar::image {

bool ImageBytes::equals(uint64_t offset, const char* bytes, size_t length) const {
  return has(offset, length) && std::memcmp(data_ + offset, bytes, length) == 0;
}

std::string ImageBytes::text(uint64_t offset, size_t maxLength) const {
  if (offset >= size_) return std::string();
  size_t available = size_ - static_cast<size_t>(offset);
  size_t limit = maxLength < available ? maxLength : available;
  const char* start = reinterpret_cast<const char*>(data_ + offset);
  const void* nul = std::memchr(start, 0, limit);
  size_t length =
      nul != nullptr ? static_cast<size_t>(static_cast<const char*>(nul) - start) : limit;
  return std::string(start, length);
}

std::optional<uint64_t> ImageBytes::find(uint64_t from, uint64_t to, const char* bytes,
                                         size_t length) const {
  if (to > size_) to = size_;
  if (length == 0 || from >= to || to - from < length) return std::nullopt;
  for (uint64_t at = from; at + length <= to; ++at) {
    if (std::memcmp(data_ + at, bytes, length) == 0) return at;
  }
  return std::nullopt;
}

bool hasSignatureWords(const ImageBytes& image, uint64_t offset, const uint32_t (&words)[3]) {
  for (int i = 0; i < 3; ++i) {
    auto word = image.u32(offset + 4 + 4 * static_cast<uint64_t>(i));
    if (!word || *word != words[i]) return false;
  }
  return true;
}

bool hasFullSas3Form(const ImageBytes& image, uint64_t offset) {
  auto first = image.u32(offset);
  return first && *first == kSas3Word0 && hasSignatureWords(image, offset, kSas3Words);
}

}  // namespace tolmar::image
