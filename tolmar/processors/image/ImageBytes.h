// A read-only, bounds-checked view of a firmware image held in memory. Every
// read names an absolute offset and answers nothing when the bytes it needs
// do not lie wholly inside the image, so that offsets taken from the file can
// never lead a reader outside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "common/ByteView.h"

namespace tolmar::image {

class ImageBytes {
 public:
  ImageBytes(const uint8_t* data, size_t size) : bytes_(data, size), data_(data), size_(size) {}

  size_t size() const { return size_; }
  const uint8_t* data() const { return data_; }

  // True when [offset, offset + length) lies inside the image.
  bool has(uint64_t offset, uint64_t length) const { return bytes_.has(offset, length); }

  std::optional<uint8_t> u8(uint64_t offset) const { return bytes_.u8(offset); }
  std::optional<uint16_t> u16(uint64_t offset) const { return bytes_.u16le(offset); }
  std::optional<uint32_t> u32(uint64_t offset) const { return bytes_.u32le(offset); }
  // The word at the offset, or the fallback when it is outside the image.
  uint32_t u32Or(uint64_t offset, uint32_t fallback) const {
    return u32(offset).value_or(fallback);
  }

  // True when the bytes at the offset equal the given ones.
  bool equals(uint64_t offset, const char* bytes, size_t length) const;

  // The text at the offset up to its NUL, at most maxLength bytes, and never
  // past the end of the image; empty when the offset is outside.
  std::string text(uint64_t offset, size_t maxLength) const;

  // Position of the first occurrence of the bytes within [from, to), or
  // nullopt.
  std::optional<uint64_t> find(uint64_t from, uint64_t to, const char* bytes, size_t length) const;

 private:
  common::ByteView bytes_;
  const uint8_t* data_;
  size_t size_;
};

// Signatures and markers shared by the image readers.
inline constexpr uint32_t kSignedImageMagic = 0xEB000042;
inline constexpr uint32_t kSignedHeaderMark = 0x50584546;
inline constexpr uint32_t kSignedHeaderLength = 256;
inline constexpr uint32_t kKindBootBlock = 0x20424243;    // "CBB "
inline constexpr uint32_t kKindApplication = 0x20505041;  // "APP "
inline constexpr uint32_t kSas3Word0 = 0xEA000000;
inline constexpr uint32_t kSas3Words[3] = {0x5AFAA55A, 0xA55AFAA5, 0x5AA55AFA};
inline constexpr uint32_t kQuelixWords[3] = {0x5AEAA500, 0xA55AEAA5, 0x5AA55AEA};
inline constexpr uint32_t kQuelixMask = 0xA5155AFF;
inline constexpr uint32_t kVersionMarker = 0x29232840;  // "@(#)"
inline constexpr uint32_t kNoOffset = 0xFFFFFFFF;

// A word whose masked bits leave 0 or 1.
inline bool isMaskedQuelixWord(uint32_t word) { return (word & kQuelixMask) <= 1; }

// Words 4, 8 and 12 at the offset are the given three.
bool hasSignatureWords(const ImageBytes& image, uint64_t offset, const uint32_t (&words)[3]);
// The full SAS3 form: word 0 and the three SAS3 signature words.
bool hasFullSas3Form(const ImageBytes& image, uint64_t offset);

}  // namespace tolmar::image
