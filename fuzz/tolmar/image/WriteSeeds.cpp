// Writes the test fixtures (RAID, HBA and complete flash images) into a
// directory as the fuzzer's starting corpus.
#include <fstream>
#include <string>
#include <vector>

#include "tests/tolmar/processors/image/ImageBuilder.h"

using namespace tolmar::image::testing;

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dir = argv[1];
  auto write = [&dir](const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(dir + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  };
  ImageBuilder raid;
  raid.bytes() = raidImage(
      {{"SBR", "1", {}, 2560}, {"APP ", "2", {"PACKAGE=3"}, 2048}, {"BIOS", "4  ", {}, 1084}});
  sbrPnpBlock(raid, 0, 1, 2, 3, 4);
  write("raid", raid.bytes());
  write("quelix_nvdata", quelixImage(0x01020304, 0x05060708, true));
  write("quelix", quelixImage(0x01020304, 0, false));
  write("signed_flash", signedFlashImage());
  write("unsigned_flash", unsignedFlashImage());

  // Small signed images, boot block and application, with a layout of 4 KiB with a firmware
  // and a signed BIOS region holding legacy, EFI and FCode option ROMs.
  for (const char* kind : {"CBB ", "APP "}) {
    ImageBuilder small(0x1800);
    small.u32(0, 0xEB000042).text(16, kind).u32(24, 0x100).u32(48, 0x50584546).u32(52, 256);
    small.u32(0x100 + 44, 0x01000000).u32(0x100 + 84, 0x02000000).u32(0x100 + 124, 0x200);
    small.u8(0x300, 6).u32(0x300 + 12, 0x300);
    small.u8(0x340 + 2, 12).u16(0x340 + 4, 1).u16(0x340 + 6, 2).u32(0x350, 0x1800);
    small.u8(0x360, 1).u32(0x364, 0).u32(0x368, 0x800);
    small.u8(0x36C, 2).u32(0x370, 0x800).u32(0x374, 0x1000);
    const uint16_t ids[4] = {1, 2, 3, 4};
    nvdataHeader(small, 0x400, 0x01020304, ids);
    small.u32(0x800, 0xEB000042);
    optionRom(small, 0x900, 0, 1, 0x0102, false);
    optionRom(small, 0xB00, 3, 1, 0x0304, false);
    optionRom(small, 0xD00, 1, 2, 0, true);
    small.text(0xD80, "@(#) Version 1.02.03 (x)");
    small.grow(0x1800);
    write(std::string("small_signed_flash_") + kind[0], small.bytes());
  }
  return 0;
}
