#include "velkor/tavor/command/bmic/SamplePMSData.h"

#include "velkor/tavor/command/bmic/BufferLayout.h"

#include <initializer_list>
#include <utility>

namespace {

// Converts one field of the given width when it lies inside the buffer.
void convert(uint8_t* b, std::size_t size, std::size_t at, unsigned width) {
  if (at + width > size) return;
  if (!hostIsLittleEndian()) {
    for (unsigned i = 0; i < width / 2; ++i) std::swap(b[at + i], b[at + width - 1 - i]);
  }
}

uint32_t read32(const uint8_t* b, std::size_t size, std::size_t at) {
  if (at + 4 > size) return 0;
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | b[at + i];
  return hostIsLittleEndian() ? v : ChangeOrder(v);
}

void convertWords(uint8_t* b, std::size_t size, std::size_t start, uint32_t bytes) {
  for (uint32_t i = 0; i + 4 <= bytes; i += 4) convert(b, size, start + i, 4);
}

}  // namespace

SamplePMSLayout processSamplePMSBuffer(uint8_t* b, std::size_t size, bool flag, uint16_t count1,
                                       uint16_t count2) {
  SamplePMSLayout l;
  for (std::size_t at : {0, 4, 8, 12, 16, 20, 24}) convert(b, size, at, 4);
  // the version, now in host order
  uint32_t v = 0;
  if (size >= 8) v = b[4] | b[5] << 8 | b[6] << 16 | static_cast<uint32_t>(b[7]) << 24;
  if (!hostIsLittleEndian()) v = read32(b, size, 4);
  if (v > 100) {
    convert(b, size, 28, 4);
    convert(b, size, 32, 4);
    l.firstConverted = 56;
    l.secondConverted = 12;
  }
  if (v > 101)
    for (std::size_t at = 36; at <= 68; at += 4) convert(b, size, at, 4);
  if (v > 102) convert(b, size, 72, 4);
  if (v > 103) l.secondConverted = 20;
  bool offsets = false;
  if (v > 104) {
    convert(b, size, 76, 2);
    convert(b, size, 78, 2);
    if (flag) {
      convert(b, size, 80, 4);
      convert(b, size, 84, 4);
      l.firstStart = read32(b, size, 80);
      offsets = true;
    }
  }
  if (v > 105) convert(b, size, 88, 4);
  if (v > 106) {
    l.firstConverted = 64;
    l.secondConverted = 24;
  }
  if (v > 107) {
    l.firstStride = 96;
    l.firstConverted = 84;
  }
  if (v > 108) l.secondConverted = 28;
  if (v > 109) {
    convert(b, size, 92, 4);
    convert(b, size, 96, 4);
    convert(b, size, 100, 2);
    convert(b, size, 102, 2);
    l.firstStride = 320;
    l.firstConverted = 320;
  }
  l.secondStart = offsets ? read32(b, size, 84) : count1 * l.firstStride + l.firstStart;
  // Records are converted only as far as the buffer reaches.
  for (uint32_t i = 0; i < count1; ++i)
    convertWords(b, size, static_cast<std::size_t>(l.firstStart) + static_cast<std::size_t>(i) * l.firstStride,
                 l.firstConverted);
  for (uint32_t i = 0; i < count2; ++i)
    convertWords(b, size, static_cast<std::size_t>(l.secondStart) + static_cast<std::size_t>(i) * l.secondStride,
                 l.secondConverted);
  return l;
}
