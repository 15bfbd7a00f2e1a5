#include "velkor/tavor/command/bmic/BufferLayout.h"

#include <algorithm>

namespace {

void swapEach(uint8_t* buffer, std::size_t size, const FieldOffsets& fields, std::size_t width) {
  for (std::size_t i = 0; i < fields.count; ++i) {
    const std::size_t at = fields.at[i];
    if (at + width > size) continue;
    std::reverse(buffer + at, buffer + at + width);
  }
}

}  // namespace

void swapLayoutFields(uint8_t* buffer, std::size_t size, const BufferLayout& layout) {
  swapEach(buffer, size, layout.w16, 2);
  swapEach(buffer, size, layout.w32, 4);
  swapEach(buffer, size, layout.w64, 8);
}

void convertBuffer(uint8_t* buffer, std::size_t size, const BufferLayout& layout,
                   Interface::SysMod::Command::EnTransferType /*direction*/) {
  if (!hostIsLittleEndian()) swapLayoutFields(buffer, size, layout);
}
