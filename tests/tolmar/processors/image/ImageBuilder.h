// Builds firmware image fixtures byte by byte, laid out as the readers
// expect them: RAID component headers, signed and unsigned HBA images with
// their extended headers and NVDATA record, flash layouts and option ROMs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tolmar::image::testing {

class ImageBuilder {
 public:
  explicit ImageBuilder(size_t size = 0) : bytes_(size, 0) {}

  ImageBuilder& u8(size_t at, uint8_t value) {
    grow(at + 1);
    bytes_[at] = value;
    return *this;
  }
  ImageBuilder& u16(size_t at, uint16_t value) {
    u8(at, value & 0xFF);
    return u8(at + 1, value >> 8);
  }
  ImageBuilder& u32(size_t at, uint32_t value) {
    u16(at, value & 0xFFFF);
    return u16(at + 2, value >> 16);
  }
  // The text without its NUL (the bytes around are zero unless set).
  ImageBuilder& text(size_t at, const std::string& value) {
    for (size_t i = 0; i < value.size(); ++i) u8(at + i, static_cast<uint8_t>(value[i]));
    return *this;
  }
  ImageBuilder& fill(size_t at, size_t length, uint8_t value) {
    for (size_t i = 0; i < length; ++i) u8(at + i, value);
    return *this;
  }
  void grow(size_t size) {
    if (bytes_.size() < size) bytes_.resize(size, 0);
  }
  // Sets the word at the offset so that all whole words add up to 0.
  ImageBuilder& balance(size_t at) {
    u32(at, 0);
    uint32_t sum = 0;
    for (size_t i = 0; i + 4 <= bytes_.size(); i += 4) {
      sum += static_cast<uint32_t>(bytes_[i]) | bytes_[i + 1] << 8 | bytes_[i + 2] << 16 |
             static_cast<uint32_t>(bytes_[i + 3]) << 24;
    }
    return u32(at, 0u - sum);
  }
  uint32_t word(size_t at) const {
    return static_cast<uint32_t>(bytes_[at]) | bytes_[at + 1] << 8 | bytes_[at + 2] << 16 |
           static_cast<uint32_t>(bytes_[at + 3]) << 24;
  }
  std::vector<uint8_t>& bytes() { return bytes_; }
  size_t size() const { return bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
};

// One component of a RAID image.
struct Component {
  std::string name;                    // 4 to 8 characters
  std::string version;                 // version text
  std::vector<std::string> keyValues;  // KEY=VALUE texts
  uint32_t length = 2048;              // from this header to the next
};

// A RAID image: the components one after the other, each header starting
// with the family code.
std::vector<uint8_t> raidImage(const std::vector<Component>& components,
                               uint32_t family = 0x3031565A /* "ZV10" */);

// Writes a PnP block for an SBR component header at the offset.
void sbrPnpBlock(ImageBuilder& image, size_t header, uint16_t vendor, uint16_t device,
                 uint16_t subVendor, uint16_t subDevice);

// An NVDATA extended header at the offset (next offset 0).
void nvdataHeader(ImageBuilder& image, size_t at, uint32_t version, const uint16_t ids[4],
                  uint16_t words = 4);

// An unsigned Quelix firmware image: main header at 0, firmware and package
// versions, an NVDATA record when withNvdata, words adding up to 0.
std::vector<uint8_t> quelixImage(uint32_t firmware, uint32_t package, bool withNvdata,
                                 size_t size = 1024);

// A PCI expansion ROM image at the offset, length in 512-byte units.
void optionRom(ImageBuilder& image, size_t at, uint8_t codeType, uint16_t units,
               uint16_t codeRevision, bool last, uint8_t structRevision = 3);

// A complete flash image of 1 MiB, unsigned: boot region, a firmware region
// at 256 KiB whose header carries the flash layout and the NVDATA record, and
// a BIOS region at 768 KiB with a legacy BIOS and an EFI option ROM.
struct FlashOptions {
  bool firstLayoutConsistent = true;  // the layout for another flash size
  bool withBios = true;
  uint8_t regionStride = 16;
};
inline constexpr size_t kFlashSize = 0x100000;
inline constexpr size_t kFlashBlock = 0x40100;  // firmware header of the firmware region
inline constexpr size_t kFlashLayout = 0x40300;
std::vector<uint8_t> unsignedFlashImage(const FlashOptions& options = {});

// A signed complete flash image of 256 KiB: an application component whose
// firmware header leads to the flash layout, and a signed BIOS region with an
// FCode option ROM.
std::vector<uint8_t> signedFlashImage();

}  // namespace tolmar::image::testing
