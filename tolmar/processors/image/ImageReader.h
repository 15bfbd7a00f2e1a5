// Recognition and reading of firmware image files: the component headers of
// RAID images, and the signed, unsigned and complete flash images of HBA
// controllers with their extended headers, NVDATA record, flash layout and
// PCI option ROMs. Every read goes through ImageBytes; offsets found in the
// file that lead outside it, chains that loop and records cut short by the
// end of the file are remembered as the image's fault.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tolmar/processors/image/ImageBytes.h"

namespace tolmar::image {

inline constexpr uint32_t kFlashHeaderSize = 1084;
inline constexpr uint32_t kMaxFlashHeaders = 64;
inline constexpr uint32_t kSbrPnpBlockOffset = 1024;
inline constexpr uint32_t kSbrPnpBlockSize = 1280;
inline constexpr size_t kVersionTextMax = 49;
// Longest chain of extended headers followed.
inline constexpr int kMaxChainHops = 256;
// A signed image larger than this is not taken as a plain firmware image.
inline constexpr uint64_t kMaxSignedFirmwareSize = 8191999;
inline constexpr uint64_t kSignedHeaderLimit = 0x800000;

// The 22 image-family signatures, in table order.
extern const uint32_t kFamilySignatures[22];
// The 13 component names, in table order.
extern const char kComponentNames[13][5];

// A component header found in the image.
struct FlashHeaderEntry {
  uint64_t position = 0;
  std::string name;  // up to 8 bytes
};

// An option ROM of a complete flash image.
struct OpRomInfo {
  uint32_t type = 0;  // 0 legacy BIOS, 3 EFI BIOS, 1 FCode
  bool present = false;
  std::string name;
  std::string version;
};

// What an HBA image was found to hold.
struct ItImageState {
  bool bootBlockVerified = false;
  bool fwVerified = false;
  bool isValidFWChecksum = true;
  bool nvdataFound = false;
  bool fwVersionFound = false;
  bool isFlashImage = false;
  std::string fwVersion;
  std::string nvdataVersion;
  std::string packageVersion;
  std::string pnpId;
  uint16_t nvdataIds[4] = {0, 0, 0, 0};
  uint32_t nvdataVersionWord = 0;
  OpRomInfo opRoms[3];
};

// Outcome of reading an HBA image.
struct ItImageResult {
  int32_t code = 0;
  std::string description;
};

class ImageReader {
 public:
  explicit ImageReader(ImageBytes image) : image_(image) {}

  const ImageBytes& image() const { return image_; }
  // The first fault found in the image; empty while none was.
  const std::string& fault() const { return fault_; }

  // RAID component headers.
  void getFlashHeadersInMem();
  const std::vector<FlashHeaderEntry>& flashHeaders() const { return headers_; }
  uint32_t TotalFlashHeaders() const { return static_cast<uint32_t>(headers_.size()); }
  // The component's version text (at most 49 characters).
  std::string componentVersion(uint64_t header) const;
  // Start of the component's key-value block, when it lies inside the image.
  std::optional<uint64_t> keyValueBlock(uint64_t header) const;
  // The value of KEY=VALUE in a key-value block, walking its texts up to the
  // first empty one and never past end.
  std::optional<std::string> findKeyValue(const std::string& key, uint64_t block,
                                          uint64_t end) const;
  // The same, bounded by the block's own length.
  std::optional<std::string> findKeyValueInBlock(const std::string& key, uint64_t block) const;
  // "%04X_%04X_%04X_%04X" of the PCI identification in an SBR component.
  std::string readSbrPnpId(uint64_t header) const;

  // HBA images.
  bool isSignedImage() const { return image_.u32Or(0, 0) == kSignedImageMagic; }
  int32_t CheckSignatureFields() const;
  bool isITFirmware();
  int32_t classifyImageHeader(uint64_t limit) const;
  ItImageResult readITImageContents();
  int32_t checkITNVDATASignature(uint64_t region, uint32_t* version, uint16_t ids[4]);
  bool isCompleteFlashImage(bool earlyAnswer, bool* layoutPresent);
  int32_t readFWVersionFromFlash(uint64_t region);
  void readNVDATAVersionFromFlash(uint64_t region);
  void readBIOSVersionFromFlash(uint64_t region, uint64_t regionSize);
  const ItImageState& itState() const { return it_; }

  // The FCode version within one ROM image [start, start + length): 0 when
  // the image carries none.
  uint32_t fcodeVersion(uint64_t start, uint64_t length) const;

 private:
  void noteFault(const std::string& what);
  bool firstHeaderIsNamed(const char* prefix) const;
  // Follows an extended-header chain from first, next offsets counted from
  // base; the position of the first header of the type, or nullopt.
  std::optional<uint64_t> findExtHeader(uint64_t base, uint64_t first, uint8_t type);
  std::optional<uint64_t> findFlashLayoutRecord();
  bool readFlashLayout(uint64_t record);
  void formatVersions(uint64_t header, bool signedHeader);
  void setNvdata(uint32_t version, const uint16_t ids[4]);

  ImageBytes image_;
  std::string fault_;
  std::vector<FlashHeaderEntry> headers_;
  ItImageState it_;
};

// Removes trailing white space.
std::string trimTrailingSpaces(const std::string& text);
// "%.2d.%.2d.%.2d.%.2d" of the four bytes from the most significant down.
std::string decimalVersion(uint32_t value);

}  // namespace tolmar::image
