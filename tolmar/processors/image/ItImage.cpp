// HBA firmware images: signature checks, classification, the firmware and
// package versions, and the NVDATA record found along the extended headers.
#include <cstdio>
#include <set>

#include "tolmar/infra/DebugLog.h"
#include "tolmar/processors/image/ImageReader.h"

namespace tolmar::image {

namespace {

constexpr uint8_t kExtTypeNvdata = 3;

std::string hexVersion(uint32_t value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.2x.%.2x.%.2x.%.2x", value >> 24 & 0xFF, value >> 16 & 0xFF,
                value >> 8 & 0xFF, value & 0xFF);
  return text;
}

}  // namespace

bool ImageReader::firstHeaderIsNamed(const char* prefix) const {
  return !headers_.empty() && headers_[0].name.rfind(prefix, 0) == 0;
}

int32_t ImageReader::CheckSignatureFields() const {
  if (isSignedImage()) return 0;
  if (hasSignatureWords(image_, 0, kQuelixWords)) return 0;
  if (TotalFlashHeaders() == 1 && firstHeaderIsNamed("BOOT") && hasFullSas3Form(image_, 0)) {
    logDebugMessage(3, "ShowSystemCp::isITFirmware It's a SAS3 image");
    return -1;
  }
  if (hasSignatureWords(image_, 0, kSas3Words)) return 0;
  return -1;
}

bool ImageReader::isITFirmware() {
  logDebugMessage(3, "ShowSystemCp::isITFirmware Entering");
  if (TotalFlashHeaders() == 1 && firstHeaderIsNamed("BOOT") && hasFullSas3Form(image_, 0)) {
    logDebugMessage(3, "ShowSystemCp::isITFirmware It's a SAS3 image");
    return true;
  }
  bool isSigned = isSignedImage();
  logDebugMessage(3, "ShowSystemCp::isITFirmware isSignedImage:%d", isSigned ? 1 : 0);
  if (isSigned) {
    if (TotalFlashHeaders() == 0) return false;
    bool layoutPresent = false;
    isCompleteFlashImage(true, &layoutPresent);
    logDebugMessage(3, "ShowSystemCp::isITFirmware isLayoutPresent:%d", layoutPresent ? 1 : 0);
    return layoutPresent;
  }
  if (TotalFlashHeaders() != 0) return false;
  if (hasFullSas3Form(image_, 0)) return true;
  auto word = image_.u32(4);
  if (word && isMaskedQuelixWord(*word)) {
    logDebugMessage(3, "ShowSystemCp::isITFirmware - It's a Quelix IT image");
    return true;
  }
  return false;
}

int32_t ImageReader::classifyImageHeader(uint64_t limit) const {
  if (limit < 256) return -3;
  if (hasSignatureWords(image_, 0, kQuelixWords) && image_.u32Or(100, 0) == kVersionMarker &&
      image_.u32Or(136, 0) == kVersionMarker) {
    auto main = image_.u32(44);
    auto flags = image_.u16(36);
    if (main && flags && *main <= limit) return *flags == 0 ? 1 : 0;
  }
  if (image_.u32Or(0, 0) == kSignedImageMagic && image_.u32Or(48, 0) == kSignedHeaderMark &&
      image_.u32Or(52, 0) == kSignedHeaderLength) {
    auto embedded = image_.u32(24);
    if (embedded && *embedded <= limit) {
      uint32_t kind = image_.u32Or(16, 0);
      if (kind == kKindBootBlock) return 3;
      if (kind == kKindApplication) return 2;
      return -1;
    }
  }
  return -1;
}

void ImageReader::formatVersions(uint64_t header, bool signedHeader) {
  const uint64_t firmwareAt = header + (signedHeader ? 84 : 20);
  const uint64_t packageAt = header + (signedHeader ? 44 : 28);
  auto firmware = image_.u32(firmwareAt);
  auto package = image_.u32(packageAt);
  if (!firmware || !package) {
    noteFault("the firmware header lies outside the file");
    return;
  }
  it_.fwVersion = decimalVersion(*firmware);
  if (*package != 0) it_.packageVersion = decimalVersion(*package);
}

void ImageReader::setNvdata(uint32_t version, const uint16_t ids[4]) {
  it_.nvdataFound = true;
  it_.nvdataVersionWord = version;
  for (int i = 0; i < 4; ++i) it_.nvdataIds[i] = ids[i];
  it_.nvdataVersion = hexVersion(version);
  char text[64];
  std::snprintf(text, sizeof text, "%x_%x_%x_%x", ids[0], ids[1], ids[2], ids[3]);
  it_.pnpId = text;
}

std::optional<uint64_t> ImageReader::findExtHeader(uint64_t base, uint64_t first, uint8_t type) {
  std::set<uint64_t> visited;
  uint64_t at = first;
  for (int hop = 0;; ++hop) {
    if (hop >= kMaxChainHops || !visited.insert(at).second) {
      noteFault("the extended header chain loops");
      return std::nullopt;
    }
    auto kind = image_.u8(at);
    auto next = image_.u32(at + 12);
    if (!kind || !next) {
      noteFault("an extended header lies outside the file");
      return std::nullopt;
    }
    if (*kind == type) return at;
    if (*next == 0) return std::nullopt;
    at = base + *next;
  }
}

int32_t ImageReader::checkITNVDATASignature(uint64_t region, uint32_t* version, uint16_t ids[4]) {
  logDebugMessage(3, "ShowSystemCp::checkITNVDATASignature Entering");
  int32_t result = -1;
  std::optional<uint64_t> base;
  std::optional<uint64_t> first;
  if (isSignedImage()) {
    logDebugMessage(3, "ShowSystemCp::checkITNVDATASignature - It's a signed image");
    if (image_.u32Or(16, 0) == kKindBootBlock) {
      base = image_.u32Or(24, 0) + region;
      auto offset = image_.u32(*base + 124);
      if (!offset) {
        noteFault("the firmware header lies outside the file");
      } else if (*offset != 0 && *offset != kNoOffset) {
        first = *base + *offset;
      }
    }
  } else if (auto main = image_.u32(44)) {
    base = *main + region;
    auto signature = image_.u32(*base + 4);
    auto offset = image_.u32(*base + 48);
    if (!signature || !offset) {
      noteFault("the firmware header lies outside the file");
    } else if (isMaskedQuelixWord(*signature) && *offset != 0) {
      first = *base + *offset;
    }
  }
  if (first) {
    if (auto header = findExtHeader(*base, *first, kExtTypeNvdata)) {
      logDebugMessage(3, "ShowSystemCp::checkITNVDATASignature - Found NVDATA EXT image type");
      const uint64_t x = *header + 64;
      auto word = image_.u32(x + 8);
      auto words = image_.u16(x + 28);
      if (!word || !words) {
        noteFault("the NVDATA record reaches past the end of the file");
      } else {
        const uint64_t y = x + 4 * static_cast<uint64_t>(*words);
        if (!image_.has(y + 40, 8)) {
          noteFault("the NVDATA record reaches past the end of the file");
        } else {
          *version = *word;
          for (int i = 0; i < 4; ++i) ids[i] = *image_.u16(y + 40 + 2 * i);
          result = 0;
        }
      }
    }
  }
  logDebugMessage(3, "ShowSystemCp::checkITNVDATASignature - Exiting - retCode:%d\n", result);
  return result;
}

ItImageResult ImageReader::readITImageContents() {
  logDebugMessage(3, "ShowSystemCp::readITImageContents Entering");
  it_ = ItImageState();
  int32_t code = CheckSignatureFields();
  logDebugMessage(3, "ShowSystemCp::readITImageContents CheckSignatureFields retCode:%d", code);
  if (code != 0) return {-1, "Invalid header signature"};
  const bool isSigned = isSignedImage();
  logDebugMessage(3, "ShowSystemCp::readITImageContents isSignedImage:%d", isSigned ? 1 : 0);
  uint64_t mainHeader = 0;
  if (isSigned) {
    it_.bootBlockVerified = image_.u32Or(16, 0) == kKindBootBlock;
    logDebugMessage(3, "ShowSystemCp::readITImageContents bootBlockVerified:%d",
                    it_.bootBlockVerified ? 1 : 0);
    it_.fwVerified =
        classifyImageHeader(kSignedHeaderLimit) == 3 && image_.size() <= kMaxSignedFirmwareSize;
    logDebugMessage(3, "ShowSystemCp::readITImageContents fwVerified:%d", it_.fwVerified ? 1 : 0);
    it_.isValidFWChecksum = true;
    mainHeader = image_.u32Or(24, 0);
  } else {
    auto word = image_.u32(4);
    it_.bootBlockVerified = word && isMaskedQuelixWord(*word);
    logDebugMessage(3, "ShowSystemCp::readITImageContents bootBlockVerified:%d",
                    it_.bootBlockVerified ? 1 : 0);
    if (!it_.bootBlockVerified) return {-1, "Invalid CBB signature"};
    auto main = image_.u32(44);
    auto signature = main ? image_.u32(*main + 4) : std::nullopt;
    if (!signature) {
      noteFault("the firmware header lies outside the file");
    } else if (isMaskedQuelixWord(*signature)) {
      mainHeader = *main;
      it_.fwVerified = true;
      logDebugMessage(3, "ShowSystemCp::readITImageContents fwVerified:%d", 1);
      uint32_t sum = 0;
      for (uint64_t at = 0; at + 4 <= image_.size(); at += 4) sum += *image_.u32(at);
      if (sum != 0) it_.isValidFWChecksum = false;
    }
  }
  if (!it_.fwVerified) {
    logDebugMessage(3,
                    "ShowSystemCp::readITImageContents - Checking if the image is a complete "
                    "flash image");
    it_.isFlashImage = isCompleteFlashImage(false, nullptr);
    logDebugMessage(3, "ShowSystemCp::readITImageContents - isFlashImage:%d",
                    it_.isFlashImage ? 1 : 0);
  }
  logDebugMessage(3,
                  "ShowSystemCp::readITImageContents - fwVerified:%d isValidFWChecksum:%d "
                  "isFlashImage:%d",
                  it_.fwVerified ? 1 : 0, it_.isValidFWChecksum ? 1 : 0, it_.isFlashImage ? 1 : 0);
  if (it_.fwVerified && it_.isValidFWChecksum && !it_.isFlashImage) {
    formatVersions(mainHeader, isSigned);
    it_.fwVersionFound = fault_.empty();
  }
  logDebugMessage(3, "ShowSystemCp::readITImageContents - isFlashImage:%d",
                  it_.isFlashImage ? 1 : 0);
  if (!it_.isFlashImage) {
    logDebugMessage(3, "ShowSystemCp::readITImageContents - Calling checkITNVDATASignature");
    uint32_t version = 0;
    uint16_t ids[4] = {0, 0, 0, 0};
    int32_t found = checkITNVDATASignature(0, &version, ids);
    logDebugMessage(3, "ShowSystemCp::readITImageContents - checkITNVDATASignature retCode:%d",
                    found);
    if (found == 0) setNvdata(version, ids);
  }
  if (!fault_.empty()) return {-1, "Invalid image: " + fault_};
  if (it_.nvdataFound && it_.fwVersionFound && !it_.isFlashImage) {
    return {0, "File is a IT Firmware image with NVDATA"};
  }
  if (it_.fwVersionFound && !it_.isFlashImage) {
    return {0, "File is a IT Firmware image without NVDATA"};
  }
  if (it_.isFlashImage) return {0, "File is a IT Complete flash image"};
  return {0, "Unknown file"};
}

}  // namespace tolmar::image
