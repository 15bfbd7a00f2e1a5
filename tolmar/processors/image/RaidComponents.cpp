// Component headers of RAID firmware images and what they carry: version
// texts, key-value blocks and the PCI identification of the SBR component.
#include <array>
#include <cctype>
#include <cstdio>

#include "tolmar/infra/DebugLog.h"
#include "tolmar/processors/image/ImageReader.h"

namespace tolmar::image {

namespace {

constexpr uint32_t familyCode(const char (&code)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(code[0])) |
         static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(code[3])) << 24;
}

}  // namespace

// Board and chip codes of the image families; the signed-image word is the
// 21st entry.
const uint32_t kFamilySignatures[22] = {
    familyCode("ZV10"), familyCode("ZV11"), familyCode("ZV12"), familyCode("ZV13"),
    familyCode("ZV20"), familyCode("ZV21"), familyCode("ZV22"), familyCode("ZV23"),
    familyCode("ZV30"), familyCode("ZV31"), familyCode("ZV32"), familyCode("ZV33"),
    familyCode("ZV40"), familyCode("ZV41"), familyCode("ZV42"), familyCode("ZV43"),
    familyCode("ZV50"), familyCode("ZV51"), familyCode("ZV52"), familyCode("ZV53"),
    kSignedImageMagic,  familyCode("ZV60"),
};

namespace {

// Which low bytes any family signature has: most words of an image are
// passed over after one lookup.
const std::array<bool, 256>& signatureLowBytes() {
  static const std::array<bool, 256> table = [] {
    std::array<bool, 256> lows{};
    for (uint32_t signature : kFamilySignatures) lows[signature & 0xFF] = true;
    return lows;
  }();
  return table;
}

}  // namespace

const char kComponentNames[13][5] = {
    {'S', 'B', 'R', '\0', '\0'},
    "APP ",
    "CTLR",
    "BCON",
    "BIOS",
    "HIIM",
    "PCLI",
    "BOOT",
    "NVDT",
    "BTBL",
    "PSIC",
    "CBB ",
    "PBLP",
};

void ImageReader::noteFault(const std::string& what) {
  if (fault_.empty()) {
    fault_ = what;
    logDebugMessage(2, "ImageReader - %s", what.c_str());
  }
}

void ImageReader::getFlashHeadersInMem() {
  logDebugMessage(3, "Entering ShowSystemCp::getFlashHeadersInMem");
  headers_.clear();
  const uint64_t length = image_.size();
  int locked = -1;  // index of the family of the first header
  uint64_t p = 0;
  while (p + 4 <= length && headers_.size() < kMaxFlashHeaders) {
    uint32_t word = *image_.u32(p);
    const uint64_t start = p;
    p += 4;
    bool match = false;
    int family = -1;
    if (locked >= 0) {
      match = word == kFamilySignatures[locked];
      family = locked;
    } else if (signatureLowBytes()[word & 0xFF]) {
      for (int i = 0; i < 22 && !match; ++i) {
        if (word == kFamilySignatures[i]) {
          match = true;
          family = i;
        }
      }
    }
    if (!match) continue;
    if (!image_.has(start, kFlashHeaderSize)) {
      // A header cut off by the end of the file; before the first header
      // this is only data that happens to look like a signature.
      if (locked >= 0) noteFault("a component header is cut off by the end of the file");
      break;
    }
    p = start + kFlashHeaderSize;
    bool named = false;
    for (const auto& name : kComponentNames) {
      if (image_.equals(start + 16, name, 4)) named = true;
    }
    if (!named) continue;
    uint32_t componentLength = *image_.u32(start + 24);
    if (componentLength > kFlashHeaderSize) {
      if (!image_.has(start, componentLength)) {
        noteFault("a component reaches past the end of the file");
      }
      p = start + componentLength;
    }
    if (locked < 0) locked = family;
    FlashHeaderEntry entry;
    entry.position = start;
    entry.name = image_.text(start + 16, 8);
    headers_.push_back(entry);
  }
}

std::string ImageReader::componentVersion(uint64_t header) const {
  auto offset = image_.u32(header + 28);
  if (!offset) return std::string();
  return image_.text(header + *offset, kVersionTextMax);
}

std::optional<uint64_t> ImageReader::keyValueBlock(uint64_t header) const {
  auto offset = image_.u32(header + 40);
  if (!offset || !image_.has(header + *offset, 4)) return std::nullopt;
  return header + *offset;
}

std::optional<std::string> ImageReader::findKeyValue(const std::string& key, uint64_t block,
                                                     uint64_t end) const {
  if (end > image_.size()) end = image_.size();
  uint64_t at = block + 4;
  while (at < end) {
    std::string text = image_.text(at, static_cast<size_t>(end - at));
    if (text.empty()) break;
    if (text.size() > key.size() && text.compare(0, key.size(), key) == 0 &&
        text[key.size()] == '=') {
      return text.substr(key.size() + 1);
    }
    at += text.size() + 1;
  }
  return std::nullopt;
}

std::optional<std::string> ImageReader::findKeyValueInBlock(const std::string& key,
                                                            uint64_t block) const {
  auto length = image_.u32(block);
  if (!length) return std::nullopt;
  return findKeyValue(key, block, block + 4 + *length);
}

std::string ImageReader::readSbrPnpId(uint64_t header) const {
  const uint64_t block = header + kSbrPnpBlockOffset;
  uint64_t blockEnd = block + kSbrPnpBlockSize;
  if (blockEnd > image_.size()) blockEnd = image_.size();
  uint32_t vendor = 0, device = 0, subVendor = 0, subDevice = 0;
  auto base = image_.u32(block + 4);
  auto count = image_.u32(block + 8);
  if (base && count && block + 8 + 4 <= blockEnd) {
    const uint64_t first = block + static_cast<uint64_t>(*base) + 34;
    const uint32_t bytes = static_cast<uint8_t>(*count - 34);
    for (uint32_t walked = 0; walked < bytes; walked += 6) {
      uint64_t entry = first + walked;
      if (entry + 6 > blockEnd) break;
      uint32_t value = *image_.u32(entry);
      uint16_t tag = *image_.u16(entry + 4);
      switch (tag & 0x3FF) {
        case 0:
          vendor = value & 0xFFFF;
          device = value >> 16;
          break;
        case 11:
          subVendor = value & 0xFFFF;
          subDevice = value >> 16;
          break;
        default:
          break;
      }
    }
  }
  char text[64];
  std::snprintf(text, sizeof text, "%04X_%04X_%04X_%04X", vendor, device, subVendor, subDevice);
  return text;
}

std::string trimTrailingSpaces(const std::string& text) {
  size_t end = text.size();
  while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(0, end);
}

std::string decimalVersion(uint32_t value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.2d.%.2d.%.2d.%.2d", static_cast<int>(value >> 24 & 0xFF),
                static_cast<int>(value >> 16 & 0xFF), static_cast<int>(value >> 8 & 0xFF),
                static_cast<int>(value & 0xFF));
  return text;
}

}  // namespace tolmar::image
