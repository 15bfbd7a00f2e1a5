#include "common/ByteView.h"

#include <cstring>

namespace common {

std::optional<std::string> ByteView::text(size_t offset, size_t length) const {
  if (!has(offset, length)) return std::nullopt;
  const auto* start = reinterpret_cast<const char*>(data_ + offset);
  const void* nul = length ? std::memchr(start, 0, length) : nullptr;
  return std::string(start, nul ? static_cast<const char*>(nul) - start : length);
}

bool ByteView::equals(size_t offset, ByteView expected) const {
  if (!has(offset, expected.size())) return false;
  return expected.empty() || std::memcmp(data_ + offset, expected.data(), expected.size()) == 0;
}

bool ByteWriter::bytes(size_t offset, ByteView source) {
  if (!has(offset, source.size())) return refuse();
  if (!source.empty()) std::memmove(data_ + offset, source.data(), source.size());
  return true;
}

bool ByteWriter::text(size_t offset, size_t length, std::string_view text) {
  if (!has(offset, length) || text.size() > length) return refuse();
  if (!text.empty()) std::memcpy(data_ + offset, text.data(), text.size());
  if (length > text.size()) std::memset(data_ + offset + text.size(), 0, length - text.size());
  return true;
}

bool ByteWriter::fill(size_t offset, size_t length, uint8_t value) {
  if (!has(offset, length)) return refuse();
  if (length) std::memset(data_ + offset, value, length);
  return true;
}

}  // namespace common
