// Reads a target flash image: a 6,292-byte header with an image directory,
// followed by the data of the images, in one file or split over chunk files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TfiReader {
 public:
  static constexpr size_t kHeaderSize = 6292;
  static constexpr size_t kMinimumFileSize = 6296;
  static constexpr size_t kDirectoryOffset = 268;
  static constexpr size_t kDirectorySize = kHeaderSize - kDirectoryOffset;
  static constexpr size_t kEntryCount = 32;
  static constexpr size_t kEntrySize = 184;
  static constexpr uint32_t kNoImage = 0x7FFFFFFF;
  // The largest image accepted: enclosure firmware is far smaller.
  static constexpr uint32_t kMaxFileLength = 64u << 20;
  static constexpr int32_t kMaxChunks = 99;

  explicit TfiReader(const char* path);

  const char* getHeaderSignature() const { return field(0); }
  uint32_t getHeaderBuild() const { return u32(72); }
  uint32_t getHeaderChecksum() const { return u32(76); }
  uint32_t getHeaderAntidote() const { return u32(80); }
  uint32_t getHeaderFileLen() const { return u32(84); }
  uint32_t getHeaderChunkNum() const { return u32(88); }
  int32_t getHeaderTotalChunks() const { return static_cast<int32_t>(u32(92)); }
  uint32_t getHeaderRevision() const { return u32(96); }
  const char* getVendorID() const { return field(100); }
  const char* getDeviceID() const { return field(108); }
  const char* getDeviceVersion() const { return field(124); }
  const char* getMinDeviceVersionToUpgradeFrom() const { return field(132); }
  uint32_t getDirectoryHeaderRevision() const { return u32(268); }
  uint32_t getImageCount() const { return u32(272); }
  std::vector<unsigned char> getTfiDirectory() const;

  uint32_t getImageRevision(size_t index) const { return entry(index, 0); }
  uint32_t getImageType(size_t index) const { return entry(index, 4); }
  uint32_t getImageOffset(size_t index) const { return entry(index, 8); }
  uint32_t getImageLength(size_t index) const { return entry(index, 12); }
  uint32_t getImageRule(size_t index) const { return entry(index, 52); }
  uint32_t getImageIndex(uint32_t type) const;

  bool isChecksumValid() const { return valid_; }
  // The loaded block (header copy first), or nullptr.
  const unsigned char* getImage() const;
  // The first byte of an image, or nullptr when the image is not valid or
  // its directory entry points outside the loaded block.
  const unsigned char* getImage(size_t index) const;

  // The name of chunk n of a split image whose first chunk is at path; empty
  // when the path has no room for the number.
  static std::string chunkPath(const std::string& path, int chunk);

 private:
  bool load(const char* path);
  bool loadChunks(const char* path);
  uint32_t u32(size_t offset) const;
  const char* field(size_t offset) const {
    return reinterpret_cast<const char*>(header_.data() + offset);
  }
  uint32_t entry(size_t index, size_t offset) const;

  std::vector<unsigned char> header_;
  std::vector<unsigned char> data_;
  bool valid_ = false;
};
