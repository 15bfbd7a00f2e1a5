#include "velkor/cli/base/ControllerImage.h"

#include <cstdint>

namespace velkor::cli {

namespace {

// Callers have checked that the word lies inside the bytes.
uint32_t word(common::ByteView b, size_t at) { return b.u32le(at).value_or(0); }

uint32_t byteSum(common::ByteView b, size_t from, size_t length) {
  uint32_t sum = 0;
  for (size_t i = from; i < from + length; ++i) sum += b.data()[i];
  return sum & 0xFFFF;
}

}  // namespace

bool controllerFlashImageIsWellFormed(common::ByteView b) {
  if (b.size() < kFlashFileHeaderSize) return false;
  const uint32_t count = word(b, 68);
  if (count > kMaxFlashImageHeaders) return false;
  const size_t dataStart = kFlashFileHeaderSize + kFlashImageHeaderSize * count;
  if (b.size() < dataStart) return false;
  const uint64_t total = word(b, 56);
  const uint32_t part = word(b, 60);
  const uint32_t parts = word(b, 64);
  if (part != 1 || parts == 0 || total < dataStart || total > kMaxControllerImageSize) {
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const size_t header = kFlashFileHeaderSize + kFlashImageHeaderSize * i;
    const uint64_t offset = word(b, header + 4);
    const uint64_t length = word(b, header + 8);
    if (offset < dataStart || offset + length > total) return false;
  }
  if (parts != 1) return true;
  if (b.size() != total || byteSum(b, 0, total) != word(b, 32)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const size_t header = kFlashFileHeaderSize + kFlashImageHeaderSize * i;
    if (byteSum(b, word(b, header + 4), word(b, header + 8)) != word(b, header + 12)) return false;
  }
  return true;
}

}  // namespace velkor::cli
