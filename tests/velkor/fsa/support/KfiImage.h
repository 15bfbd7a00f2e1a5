// Generated kelraid flash image files for tests: a file header, the image
// headers, the images, and a flash directory whose OEM entry names the OEM
// the image is built for. The header checksum counts its own field, so a
// free header byte is set until the bytes around the field sum to a
// multiple of 255 (then the field's high byte is that sum / 255 and its
// low byte 0).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace kfitest {

struct Image {
  uint32_t type = 1;
  std::vector<uint8_t> bytes;
};

struct Spec {
  uint16_t vendor = 0x1F0A, device = 0x0285, subVendor = 0x1F0A, subDevice = 0x0800;
  uint32_t build = 20885;
  int oem = 1;               // the OEM entry's id; -1: a directory without an OEM entry; -2: no directory
  std::vector<Image> images;
  uint32_t parts = 1;        // the number of parts the header announces
};

inline void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void put64(std::vector<uint8_t>& b, size_t at, uint64_t v) {
  put32(b, at, static_cast<uint32_t>(v));
  put32(b, at + 4, static_cast<uint32_t>(v >> 32));
}
inline uint32_t byteSum(const std::vector<uint8_t>& b, size_t from, size_t length) {
  uint32_t s = 0;
  for (size_t i = from; i < from + length; ++i) s += b[i];
  return s & 0xFFFF;
}

// n bytes of a pattern that differs per seed.
inline std::vector<uint8_t> pattern(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
  return v;
}

// Sets the header checksum (offset 32) of b, whose total length is b.size().
inline void sealChecksum(std::vector<uint8_t>& b) {
  put32(b, 32, 0);
  for (size_t i = 24; i < 32; ++i) b[i] = 0;
  size_t free = 24;
  while (true) {
    const uint32_t s = byteSum(b, 0, b.size());
    if (s % 255 == 0 && s < 65280) {
      put32(b, 32, (s / 255) << 8);
      return;
    }
    if (b[free] == 255) ++free;
    ++b[free];
  }
}

inline std::vector<uint8_t> make(const Spec& spec) {
  const uint32_t count = static_cast<uint32_t>(spec.images.size());
  const size_t dataStart = 76 + 20 * size_t{count};
  std::vector<uint8_t> b(dataStart, 0);
  std::memcpy(b.data(), "Corvane Kelraid FW Image", 24);
  put32(b, 40, spec.vendor);
  put32(b, 44, spec.device);
  put32(b, 48, spec.subVendor);
  put32(b, 52, spec.subDevice);
  put32(b, 60, 1);
  put32(b, 64, spec.parts);
  put32(b, 68, count);
  put32(b, 72, spec.build);
  for (uint32_t i = 0; i < count; ++i) {
    const Image& im = spec.images[i];
    const size_t h = 76 + 20 * size_t{i};
    put32(b, h, im.type);
    put32(b, h + 4, static_cast<uint32_t>(b.size()));
    put32(b, h + 8, static_cast<uint32_t>(im.bytes.size()));
    std::vector<uint8_t> copy = im.bytes;
    put32(b, h + 12, copy.empty() ? 0 : byteSum(copy, 0, copy.size()));
    b.insert(b.end(), copy.begin(), copy.end());
  }
  if (spec.oem != -2) {
    const size_t directory = b.size();
    b.resize(directory + 192 + 96 * 32, 0);
    std::memcpy(b.data() + directory, "*** CORVANE FLASH DIRECTORY *** ", 32);
    const size_t record = b.size();
    b.resize(record + 160, 0);
    if (spec.oem >= 0) {
      put64(b, directory + 136, 0x3);                       // entries 0 and 1 valid
      put64(b, directory + 184, 0x1000);                    // entry 0: another kind
      put64(b, directory + 184 + 96, 0x5000);               // entry 1: the OEM entry
      put64(b, directory + 192 + 96, record - dataStart);
      b[record + 156] = static_cast<uint8_t>(spec.oem);
    }
  }
  put32(b, 56, static_cast<uint32_t>(b.size()));
  sealChecksum(b);
  return b;
}

inline std::string text(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

}  // namespace kfitest
