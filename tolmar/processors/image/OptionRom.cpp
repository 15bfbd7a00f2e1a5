// PCI expansion ROM images inside a BIOS region: legacy BIOS, EFI and FCode
// versions.
#include <cstdio>

#include "tolmar/infra/DebugLog.h"
#include "tolmar/processors/image/ImageReader.h"

namespace tolmar::image {

namespace {

constexpr uint64_t kRomStep = 512;
constexpr uint8_t kCodeLegacy = 0;
constexpr uint8_t kCodeFcode = 1;
constexpr uint8_t kCodeEfi = 3;

// The decimal value of the digit at the offset, when there is one.
std::optional<uint32_t> digitAt(const ImageBytes& image, uint64_t at, uint64_t end) {
  if (at >= end) return std::nullopt;
  auto byte = image.u8(at);
  if (!byte || *byte < '0' || *byte > '9') return std::nullopt;
  return static_cast<uint32_t>(*byte - '0');
}

}  // namespace

uint32_t ImageReader::fcodeVersion(uint64_t start, uint64_t length) const {
  uint64_t end = start + length;
  if (end > image_.size()) end = image_.size();
  auto marker = image_.find(start, end, "@(#)", 4);
  if (!marker) return 0;
  uint64_t e = *marker + 4;
  while (e < end) {
    uint8_t byte = *image_.u8(e);
    if (byte == 0 || byte == 0x22 || byte == 0x3E || byte == 0x0A) break;
    ++e;
  }
  auto word = image_.find(*marker + 4, e, "Version", 7);
  const uint64_t j = word ? *word + 8 : e;
  auto major = digitAt(image_, j, end);
  auto minor1 = digitAt(image_, j + 2, end);
  auto minor2 = digitAt(image_, j + 3, end);
  auto unit1 = digitAt(image_, j + 5, end);
  auto unit2 = digitAt(image_, j + 6, end);
  if (!major || !minor1 || !minor2 || !unit1 || !unit2) return 0;
  uint32_t development = 0;
  if (j + 8 >= end) return 0;
  if (*image_.u8(j + 8) != '(') {
    auto dev1 = digitAt(image_, j + 8, end);
    auto dev2 = digitAt(image_, j + 9, end);
    if (!dev1 || !dev2) return 0;
    development = *dev1 * 10 + *dev2;
  }
  const uint32_t minor = *minor1 * 10 + *minor2;
  const uint32_t unit = *unit1 * 10 + *unit2;
  return *major << 24 | minor << 16 | unit << 8 | development;
}

void ImageReader::readBIOSVersionFromFlash(uint64_t region, uint64_t regionSize) {
  uint64_t end = region + regionSize;
  if (end > image_.size()) end = image_.size();
  uint64_t start = region;
  if (image_.u32Or(start, 0) == kSignedImageMagic) start += kSignedHeaderLength;
  uint32_t legacy = 0, efi = 0, fcode = 0;
  uint64_t p = 0;
  while (start + p < end) {
    const uint64_t rom = start + p;
    auto signature = image_.u16(rom);
    if (!signature || (*signature != 0xAA55 && *signature != 0xBB55)) {
      p += kRomStep;
      continue;
    }
    auto q = image_.u16(rom + 0x18);
    if (!q) break;
    const uint64_t pcir = rom + *q;
    if (pcir + 24 > end) break;
    logDebugMessage(3, "ShowSystemCp::readBIOSVersionFromFlash IT-BIOS is present in flash");
    if (!image_.equals(pcir, "PCIR", 4)) {
      p += kRomStep;
      continue;
    }
    const uint64_t length = kRomStep * *image_.u16(pcir + 0x10);
    if (rom + length > end) break;
    const uint8_t revision = *image_.u8(pcir + 0x0C);
    const uint32_t codeRevision = *image_.u16(pcir + 0x12);
    const uint8_t codeType = *image_.u8(pcir + 0x14);
    const uint8_t indicator = *image_.u8(pcir + 0x15);
    switch (codeType) {
      case kCodeLegacy: {
        const uint64_t at = pcir + (revision > 2 ? 0x1C : 0x18);
        if (at + 2 > end) break;
        legacy =
            codeRevision << 16 | static_cast<uint32_t>(*image_.u8(at)) << 8 | *image_.u8(at + 1);
        break;
      }
      case kCodeEfi:
        if (rom + 0x1C > end) break;
        efi = codeRevision << 16 | static_cast<uint32_t>(*image_.u8(rom + 0x1B)) << 8 |
              *image_.u8(rom + 0x1A);
        break;
      case kCodeFcode:
        fcode = fcodeVersion(rom, length);
        break;
      default:
        break;
    }
    if (indicator & 0x80) break;
    // A length of 0 still moves on, so the scan always advances.
    p += length != 0 ? length : kRomStep;
  }

  OpRomInfo* roms = it_.opRoms;
  roms[0] = {0, legacy != 0, "Legacy BIOS", legacy != 0 ? decimalVersion(legacy) : ""};
  roms[1] = {3, efi != 0, "EFI BIOS", efi != 0 ? decimalVersion(efi) : ""};
  char text[16] = "";
  if (fcode != 0) std::snprintf(text, sizeof text, "%08X", fcode);
  roms[2] = {1, fcode != 0, "FCODE", text};
}

}  // namespace tolmar::image
