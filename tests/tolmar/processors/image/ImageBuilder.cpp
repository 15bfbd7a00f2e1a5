#include "tests/tolmar/processors/image/ImageBuilder.h"

namespace tolmar::image::testing {

std::vector<uint8_t> raidImage(const std::vector<Component>& components, uint32_t family) {
  ImageBuilder image;
  size_t at = 0;
  for (const Component& c : components) {
    image.grow(at + c.length);
    image.u32(at, family);
    image.text(at + 16, c.name);
    image.u32(at + 24, c.length);
    image.u32(at + 28, 200);
    image.text(at + 200, c.version);
    image.u32(at + 40, 400);
    size_t kv = at + 404;
    for (const std::string& text : c.keyValues) {
      image.text(kv, text);
      kv += text.size() + 1;
    }
    image.u32(at + 400, static_cast<uint32_t>(kv + 1 - (at + 404)));
    at += c.length;
  }
  return image.bytes();
}

void sbrPnpBlock(ImageBuilder& image, size_t header, uint16_t vendor, uint16_t device,
                 uint16_t subVendor, uint16_t subDevice) {
  const size_t block = header + 1024;
  image.u32(block + 4, 10);       // entries from block + 44
  image.u32(block + 8, 34 + 18);  // three entries
  const size_t first = block + 44;
  image.u32(first, static_cast<uint32_t>(device) << 16 | vendor).u16(first + 4, 0x400);
  image.u32(first + 6, 0xDEADBEEF).u16(first + 10, 5);
  image.u32(first + 12, static_cast<uint32_t>(subDevice) << 16 | subVendor)
      .u16(first + 16, 0xC00 | 11);
}

void nvdataHeader(ImageBuilder& image, size_t at, uint32_t version, const uint16_t ids[4],
                  uint16_t words) {
  image.u8(at, 3).u32(at + 12, 0);
  const size_t x = at + 64;
  image.u32(x + 8, version).u16(x + 28, words);
  const size_t y = x + 4 * static_cast<size_t>(words);
  for (int i = 0; i < 4; ++i) image.u16(y + 40 + 2 * i, ids[i]);
}

std::vector<uint8_t> quelixImage(uint32_t firmware, uint32_t package, bool withNvdata,
                                 size_t size) {
  ImageBuilder image(size);
  image.u32(4, 0x5AEAA500).u32(8, 0xA55AEAA5).u32(12, 0x5AA55AEA);
  image.u32(20, firmware).u32(28, package);
  image.u32(44, 0);
  image.u32(100, 0x29232840).u32(136, 0x29232840);
  if (withNvdata) {
    // A chain of two: an unrelated header first, the NVDATA record second.
    image.u32(48, 256);
    image.u8(256, 9).u32(256 + 12, 512);
    const uint16_t ids[4] = {0x1e5a, 0x00c2, 0x1e5a, 0x7001};
    nvdataHeader(image, 512, 0x0e010203, ids);
  }
  image.balance(60);
  return image.bytes();
}

void optionRom(ImageBuilder& image, size_t at, uint8_t codeType, uint16_t units,
               uint16_t codeRevision, bool last, uint8_t structRevision) {
  image.u16(at, 0xAA55);
  image.u16(at + 0x18, 0x40);
  const size_t pcir = at + 0x40;
  image.text(pcir, "PCIR");
  image.u8(pcir + 0x0C, structRevision);
  image.u16(pcir + 0x10, units).u16(pcir + 0x12, codeRevision);
  image.u8(pcir + 0x14, codeType).u8(pcir + 0x15, last ? 0x80 : 0);
  image.grow(at + 512 * static_cast<size_t>(units));
}

namespace {

void layoutRegion(ImageBuilder& image, size_t at, uint8_t type, uint32_t offset, uint32_t size) {
  image.u8(at, type).u32(at + 4, offset).u32(at + 8, size);
}

}  // namespace

std::vector<uint8_t> unsignedFlashImage(const FlashOptions& options) {
  ImageBuilder image(kFlashSize);
  image.u32(4, 0x5AEAA500).u32(8, 0xA55AEAA5).u32(12, 0x5AA55AEA);
  image.u32(44, 0x100);
  image.u32(0x104, 0xFFFFFFFF);  // the boot region's header is no firmware header
  const size_t fw = kFlashBlock;
  image.u32(fw + 4, 0x5AEAA500).u32(fw + 8, 0xA55AEAA5).u32(fw + 12, 0x5AA55AEA);
  image.u32(fw + 20, 0x0E000200).u32(fw + 28, 0x0E020000);
  image.u32(fw + 48, kFlashLayout - fw);
  // Flash layout record, then the NVDATA record.
  image.u8(kFlashLayout, 6).u32(kFlashLayout + 12, 0x400);
  const size_t h = kFlashLayout + 64;
  const uint8_t stride = options.regionStride;
  image.u8(h + 2, stride).u16(h + 4, 2).u16(h + 6, 3);
  size_t layout = h + 16;
  image.u32(layout, 0x200000);
  layoutRegion(image, layout + 16, 0, 0, 0x80000);
  layoutRegion(image, layout + 16 + stride, 1, 0x80000, 0x80000);
  layoutRegion(image, layout + 16 + 2 * stride, 2,
               options.firstLayoutConsistent ? 0x100000 : 0x100200, 0x100000);
  layout += 16 + 3 * static_cast<size_t>(stride);
  image.u32(layout, kFlashSize);
  layoutRegion(image, layout + 16, 0, 0, 0x40000);
  layoutRegion(image, layout + 16 + stride, 1, 0x40000, 0x80000);
  layoutRegion(image, layout + 16 + 2 * stride, options.withBios ? 2 : 0, 0xC0000, 0x40000);
  const uint16_t ids[4] = {0x1e5a, 0x00d1, 0x1e5a, 0x8100};
  nvdataHeader(image, fw + 0x400, 0x0f000010, ids);
  if (options.withBios) {
    optionRom(image, 0xC0000, 0, 2, 0x0107, false);
    image.u8(0xC0040 + 0x1C, 0x05).u8(0xC0040 + 0x1D, 0x12);
    optionRom(image, 0xC0400, 3, 4, 0x0002, true);
    image.u8(0xC0400 + 0x1A, 0x06).u8(0xC0400 + 0x1B, 0x10);
  }
  return image.bytes();
}

std::vector<uint8_t> signedFlashImage() {
  ImageBuilder image(0x40000);
  image.u32(0, 0xEB000042).text(16, "APP ").u32(24, 0x100).u32(48, 0x50584546).u32(52, 256);
  image.u32(0x100 + 44, 0x0E050000).u32(0x100 + 84, 0x0E000700);
  image.u32(0x100 + 124, 0x200);
  const size_t record = 0x300;
  image.u8(record, 6);
  const size_t h = record + 64;
  image.u8(h + 2, 12).u16(h + 4, 1).u16(h + 6, 2);
  image.u32(h + 16, 0x40000);
  layoutRegion(image, h + 32, 1, 0, 0x20000);
  layoutRegion(image, h + 44, 2, 0x20000, 0x20000);
  image.u32(0x20000, 0xEB000042);
  optionRom(image, 0x20100, 1, 2, 0, true);
  image.text(0x20100 + 0x80, "@(#)zv fcode Version 4.12.07 (build 33)");
  return image.bytes();
}

}  // namespace tolmar::image::testing
