// Complete flash images: the flash-layout record, its layouts and regions,
// and the firmware and NVDATA versions of the firmware regions.
#include "tolmar/infra/DebugLog.h"
#include "tolmar/processors/image/ImageReader.h"

namespace tolmar::image {

namespace {

constexpr uint8_t kExtTypeFlashLayout = 6;
constexpr uint64_t kSignedComponentStep = 128 * 1024;
constexpr uint64_t kFlashBlockStep = 256 * 1024;
constexpr uint8_t kRegionFirmware = 1;
constexpr uint8_t kRegionBios = 2;
// Bytes of a region record that are read: type, offset and size.
constexpr uint8_t kRegionRecordMin = 12;

struct FlashRegion {
  uint8_t type = 0;
  uint32_t offset = 0;
  uint32_t size = 0;
};

}  // namespace

std::optional<uint64_t> ImageReader::findFlashLayoutRecord() {
  const uint64_t size = image_.size();
  if (isSignedImage()) {
    for (uint64_t component = 0; component < size; component += kSignedComponentStep) {
      if (image_.u32Or(component, 0) != kSignedImageMagic ||
          image_.u32Or(component + 48, 0) != kSignedHeaderMark ||
          image_.u32Or(component + 52, 0) != kSignedHeaderLength) {
        continue;
      }
      const uint64_t header = component + image_.u32Or(component + 24, 0);
      auto offset = image_.u32(header + 124);
      if (!offset) {
        noteFault("the firmware header lies outside the file");
        return std::nullopt;
      }
      if (*offset == kNoOffset || *offset == 0) continue;
      auto type = image_.u8(header + *offset);
      if (!type) {
        noteFault("an extended header lies outside the file");
        return std::nullopt;
      }
      if (*type == kExtTypeFlashLayout) return header + *offset;
    }
    return std::nullopt;
  }
  auto base = image_.u32(44);
  if (!base) return std::nullopt;
  const uint64_t blocks = size / kFlashBlockStep;
  for (uint64_t k = 1; k <= blocks; ++k) {
    const uint64_t block = *base + k * kFlashBlockStep;
    if (!image_.has(block, 52)) break;
    if (*image_.u32(block + 44) == kNoOffset) continue;
    const bool signature =
        hasFullSas3Form(image_, block) || isMaskedQuelixWord(*image_.u32(block + 4));
    const uint32_t first = *image_.u32(block + 48);
    if (!signature || first == 0) continue;
    if (auto record = findExtHeader(block, block + first, kExtTypeFlashLayout)) return record;
    if (!fault_.empty()) return std::nullopt;
  }
  return std::nullopt;
}

bool ImageReader::readFlashLayout(uint64_t record) {
  const uint64_t h = record + 64;
  auto stride = image_.u8(h + 2);
  auto layouts = image_.u16(h + 4);
  auto regions = image_.u16(h + 6);
  if (!stride || !layouts || !regions) {
    noteFault("the flash layout record lies outside the file");
    return false;
  }
  if (*regions != 0 && *stride < kRegionRecordMin) {
    noteFault("the flash layout's region records are too short");
    return false;
  }
  uint64_t layout = h + 16;
  for (uint32_t l = 0; l < *layouts; ++l) {
    auto flashSize = image_.u32(layout);
    const uint64_t recordsEnd = layout + 16 + static_cast<uint64_t>(*regions) * *stride;
    if (!flashSize || !image_.has(layout, recordsEnd - layout)) {
      noteFault("the flash layout record lies outside the file");
      return false;
    }
    std::vector<FlashRegion> list;
    for (uint32_t r = 0; r < *regions; ++r) {
      const uint64_t at = layout + 16 + static_cast<uint64_t>(r) * *stride;
      list.push_back({*image_.u8(at), *image_.u32(at + 4), *image_.u32(at + 8)});
    }
    if (*flashSize == image_.size()) {
      for (const FlashRegion& region : list) {
        it_.isFlashImage = true;
        if (!image_.has(region.offset, region.size)) {
          noteFault("a flash region reaches past the end of the file");
          return false;
        }
        if (region.type == kRegionFirmware) {
          logDebugMessage(3, "ShowSystemCp::isCompleteFlashImage - Found FIRMWARE region");
          readFWVersionFromFlash(region.offset);
          readNVDATAVersionFromFlash(region.offset);
        } else if (region.type == kRegionBios) {
          readBIOSVersionFromFlash(region.offset, region.size);
        }
      }
      return it_.isFlashImage;
    }
    uint64_t total = 0;
    for (size_t r = 0; r < list.size(); ++r) {
      total += list[r].size;
      if (r + 1 < list.size() &&
          static_cast<uint64_t>(list[r].offset) + list[r].size != list[r + 1].offset) {
        return false;
      }
    }
    if (total != *flashSize) return false;
    layout = recordsEnd;
  }
  return it_.isFlashImage;
}

bool ImageReader::isCompleteFlashImage(bool earlyAnswer, bool* layoutPresent) {
  auto record = findFlashLayoutRecord();
  if (!record) return false;
  if (earlyAnswer) {
    if (layoutPresent != nullptr) *layoutPresent = true;
    return true;
  }
  return readFlashLayout(*record);
}

int32_t ImageReader::readFWVersionFromFlash(uint64_t region) {
  logDebugMessage(3, "ShowSystemCp::readFWVersionFromFlash Entering");
  const bool isSigned = isSignedImage();
  uint64_t header = 0;
  if (isSigned) {
    logDebugMessage(3, "ShowSystemCp::readFWVersionFromFlash - It's a signed image");
    header = image_.u32Or(24, 0) + region;
    it_.fwVerified = true;
    it_.fwVersionFound = true;
  } else {
    header = image_.u32Or(44, 0) + region;
    auto signature = image_.u32(header + 4);
    if (signature && isMaskedQuelixWord(*signature)) {
      it_.fwVerified = true;
      it_.fwVersionFound = true;
    } else {
      it_.fwVerified = false;
    }
  }
  if (it_.fwVersionFound) formatVersions(header, isSigned);
  return 0;
}

void ImageReader::readNVDATAVersionFromFlash(uint64_t region) {
  logDebugMessage(3, "ShowSystemCp::readNVDATAVersionFromFlash Entering");
  if (isSignedImage()) {
    it_.fwVerified = true;
  } else {
    auto signature = image_.u32(image_.u32Or(44, 0) + region + 4);
    it_.fwVerified = signature && isMaskedQuelixWord(*signature);
  }
  if (!it_.fwVerified) return;
  uint32_t version = 0;
  uint16_t ids[4] = {0, 0, 0, 0};
  int32_t found = checkITNVDATASignature(region, &version, ids);
  logDebugMessage(4, "IT NVData signature checks fwVerified=%d ", it_.fwVerified ? 1 : 0);
  if (found == 0) setNvdata(version, ids);
}

}  // namespace tolmar::image
