// The structure checks of a first-family controller flash image: crafted
// files that must never reach a controller.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "common/ByteView.h"
#include "velkor/cli/base/ControllerImage.h"

namespace {

using Bytes = std::vector<uint8_t>;

void put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t sum16(const Bytes& b, size_t from, size_t length) {
  uint32_t s = 0;
  for (size_t i = from; i < from + length; ++i) s += b[i];
  return s & 0xFFFF;
}

// One part with two images of 10 and 6 bytes; checksums made last unless a
// change asks otherwise.
Bytes image(const std::function<void(Bytes&)>& change = {}, bool sums = true) {
  const uint32_t count = 2;
  const size_t data = 76 + 20 * count;
  Bytes b(data + 16, 0);
  for (size_t i = data; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 7);
  put32(b, 56, static_cast<uint32_t>(b.size()));
  put32(b, 60, 1);
  put32(b, 64, 1);
  put32(b, 68, count);
  const uint32_t offsets[] = {static_cast<uint32_t>(data), static_cast<uint32_t>(data + 10)};
  const uint32_t lengths[] = {10, 6};
  for (uint32_t i = 0; i < count; ++i) {
    put32(b, 76 + 20 * i + 4, offsets[i]);
    put32(b, 76 + 20 * i + 8, lengths[i]);
    put32(b, 76 + 20 * i + 12, sum16(b, offsets[i], lengths[i]));
  }
  if (change) change(b);
  if (sums) {
    // The file's sum counts its own checksum field: padding bytes 24-31 of
    // the header are chosen so that the sum comes out as the field.
    put32(b, 32, 0);
    for (size_t i = 24; i < 32; ++i) b[i] = 0;
    const uint32_t field = (sum16(b, 0, b.size()) + 2000) & 0xFFFF;
    uint32_t pad = 2000 - (field & 0xFF) - (field >> 8);
    for (size_t i = 24; i < 32; ++i) {
      b[i] = static_cast<uint8_t>(pad > 255 ? 255 : pad);
      pad -= b[i];
    }
    put32(b, 32, field);
  }
  return b;
}

TEST(ControllerImage, CraftedImagesAreRefused) {
  struct Case {
    const char* what;
    Bytes bytes;
    bool wellFormed;
  } cases[] = {
      {"well formed", image(), true},
      {"shorter than the file header", Bytes(75, 0), false},
      {"33 image headers", image([](Bytes& b) { put32(b, 68, 33); }), false},
      {"header table past the file", image([](Bytes& b) { put32(b, 68, 7); }), false},
      {"image past the total length",
       image([](Bytes& b) { put32(b, 76 + 20 + 8, 7); }), false},
      {"offset and length wrap around",
       image([](Bytes& b) { put32(b, 76 + 4, 0xFFFFFFF0u); }), false},
      {"image inside the headers", image([](Bytes& b) { put32(b, 76 + 4, 8); }), false},
      {"truncated file", image([](Bytes& b) { b.resize(b.size() - 1); }), false},
      {"file checksum wrong", image({}, false), false},
      {"image checksum wrong", image([](Bytes& b) { b[76 + 40 + 3] ^= 1; }), false},
      {"not the first part", image([](Bytes& b) { put32(b, 60, 2); }), false},
      {"no parts", image([](Bytes& b) { put32(b, 64, 0); }), false},
      // A first part of two: what lies in the further part is checked there.
      {"first of two parts",
       image([](Bytes& b) {
         put32(b, 64, 2);
         put32(b, 56, static_cast<uint32_t>(b.size() + 100));
       }),
       true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(velkor::cli::controllerFlashImageIsWellFormed(common::ByteView(c.bytes)), c.wellFormed)
        << c.what;
  }
}

}  // namespace
