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
  return 0;
}
