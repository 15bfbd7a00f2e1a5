#include "tolmar/processors/image/ImageBytes.h"

#include <cstring>

namespace tolmar::image {

bool ImageBytes::equals(uint64_t offset, const char* bytes, size_t length) const {
  return bytes_.equals(offset, common::ByteView::of(bytes, length));
}

std::string ImageBytes::text(uint64_t offset, size_t maxLength) const {
  const common::ByteView field = bytes_.within(offset, maxLength);
  return field.text(0, field.size()).value_or(std::string());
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
