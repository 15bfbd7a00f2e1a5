// Recognition and reading of HBA firmware images: plain firmware with and
// without NVDATA, complete flash images and their option ROMs.
#include <gtest/gtest.h>

#include <array>

#include "tests/tolmar/processors/image/ImageBuilder.h"
#include "tests/tolmar/processors/image/ShowHarness.h"
#include "tolmar/processors/image/ImageReader.h"

namespace tolmar::image::testing {
namespace {

nlohmann::json overview(std::initializer_list<std::pair<const char*, const char*>> list) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& [component, version] : list) {
    out.push_back({{"Component", component}, {"Version", version}});
  }
  return out;
}

nlohmann::json roms(std::initializer_list<std::array<const char*, 3>> list) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& row : list)
    out.push_back({{"OpROM", row[0]}, {"Present", row[1]}, {"Version", row[2]}});
  return out;
}

std::vector<uint8_t> unbalanced(std::vector<uint8_t> bytes) {
  bytes[60] ^= 1;
  return bytes;
}

std::vector<uint8_t> sas3WithoutHeaders() {
  ImageBuilder image(512);
  image.u32(0, 0xEA000000).u32(4, 0x5AFAA55A).u32(8, 0xA55AFAA5).u32(12, 0x5AA55AFA);
  return image.bytes();
}

std::vector<uint8_t> signedBootBlockWithLayout(size_t size) {
  // A boot-block component whose first extended header is a flash layout
  // for another flash size; the NVDATA record follows it.
  ImageBuilder image(size);
  image.u32(0, 0xEB000042).text(16, "CBB ").u32(24, 0x100).u32(48, 0x50584546).u32(52, 256);
  image.u32(0x100 + 44, 0x0E010203).u32(0x100 + 84, 0x0E000500).u32(0x100 + 124, 0x200);
  image.u8(0x300, 6).u32(0x300 + 12, 0x300);
  image.u8(0x340 + 2, 12).u16(0x340 + 4, 1).u16(0x340 + 6, 1).u32(0x350, 0x1000);
  image.u8(0x360, 1).u32(0x364, 0).u32(0x368, 0x1000);
  const uint16_t ids[4] = {0x1e5a, 0xc2, 0x1e5a, 0x7001};
  nvdataHeader(image, 0x400, 0x01020304, ids);
  return image.bytes();
}

TEST(HbaImageTest, DescriptionsAndOverviewRows) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int32_t code;
    const char* description;
    nlohmann::json rows;  // null: no "Image Overview"
  };
  const Case cases[] = {
      {"firmware with NVDATA", quelixImage(0x0E000200, 0x0E020000, true), 0,
       "File is a IT Firmware image with NVDATA",
       overview({{"Firmware", "14.00.02.00"},
                 {"FW Package", "14.02.00.00"},
                 {"NVDATA", "0e.01.02.03"},
                 {"PnP ID", "1e5a_c2_1e5a_7001"}})},
      {"firmware without NVDATA", quelixImage(0x0E000200, 0x0E020000, false), 0,
       "File is a IT Firmware image without NVDATA",
       overview({{"Firmware", "14.00.02.00"}, {"FW Package", "14.02.00.00"}})},
      {"package of four zero bytes", quelixImage(0x01020364, 0, false), 0,
       "File is a IT Firmware image without NVDATA", overview({{"Firmware", "01.02.03.100"}})},
      {"word sum not zero", unbalanced(quelixImage(0x0E000200, 0x0E020000, true)), 0,
       "Unknown file", overview({{"NVDATA", "0e.01.02.03"}, {"PnP ID", "1e5a_c2_1e5a_7001"}})},
      {"SAS3 form without headers", sas3WithoutHeaders(), -1, "Invalid CBB signature", nullptr},
      {"signed boot block with a layout", signedBootBlockWithLayout(0x2000), 0,
       "File is a IT Firmware image with NVDATA",
       overview({{"Firmware", "14.00.05.00"},
                 {"FW Package", "14.01.02.03"},
                 {"NVDATA", "01.02.03.04"},
                 {"PnP ID", "1e5a_c2_1e5a_7001"}})},
      // Not taken as plain firmware, and its layout is for another flash size;
      // the NVDATA record is still read.
      {"signed boot block above the size limit", signedBootBlockWithLayout(8192000), 0,
       "Unknown file", overview({{"NVDATA", "01.02.03.04"}, {"PnP ID", "1e5a_c2_1e5a_7001"}})},
      {"complete flash, first layout inconsistent", unsignedFlashImage({false, true, 16}), 0,
       "Unknown file", nullptr},
  };
  for (const Case& c : cases) {
    ShowOutcome out = showBytes(c.bytes);
    EXPECT_EQ(out.code, c.code) << c.what;
    EXPECT_EQ(out.status["Description"], c.description) << c.what;
    EXPECT_EQ(out.status["Status"], c.code == 0 ? "Success" : "Failure") << c.what;
    if (c.rows.is_null()) {
      EXPECT_FALSE(out.response.contains("Image Overview")) << c.what;
    } else {
      EXPECT_EQ(out.response["Image Overview"], c.rows) << c.what;
    }
    EXPECT_FALSE(out.response.contains("OpROM Overview")) << c.what;
  }
}

TEST(HbaImageTest, CompleteFlashImageReadsTheMatchingLayout) {
  ShowOutcome out = showBytes(unsignedFlashImage());
  EXPECT_EQ(out.code, 0);
  EXPECT_EQ(out.status["Description"], "File is a IT Complete flash image");
  EXPECT_EQ(out.response["Image Overview"], overview({{"Firmware", "14.00.02.00"},
                                                      {"FW Package", "14.02.00.00"},
                                                      {"NVDATA", "0f.00.00.10"},
                                                      {"PnP ID", "1e5a_d1_1e5a_8100"}}));
  EXPECT_EQ(out.response["OpROM Overview"], roms({{"Legacy BIOS", "Yes", "01.07.05.18"},
                                                  {"EFI BIOS", "Yes", "00.02.16.06"},
                                                  {"FCODE", "No", "-"}}));
}

TEST(HbaImageTest, CompleteFlashWithoutBiosRegionListsUnnamedRoms) {
  ShowOutcome out = showBytes(unsignedFlashImage({true, false, 16}));
  EXPECT_EQ(out.status["Description"], "File is a IT Complete flash image");
  EXPECT_EQ(out.response["OpROM Overview"],
            roms({{"", "No", "-"}, {"", "No", "-"}, {"", "No", "-"}}));
}

TEST(HbaImageTest, SignedCompleteFlashSkipsTheComponentHeaderOfItsBiosRegion) {
  ShowOutcome out = showBytes(signedFlashImage());
  EXPECT_EQ(out.code, 0);
  EXPECT_EQ(out.status["Description"], "File is a IT Complete flash image");
  EXPECT_EQ(out.response["Image Overview"],
            overview({{"Firmware", "14.00.07.00"}, {"FW Package", "14.05.00.00"}}));
  EXPECT_EQ(
      out.response["OpROM Overview"],
      roms({{"Legacy BIOS", "No", "-"}, {"EFI BIOS", "No", "-"}, {"FCODE", "Yes", "040C0700"}}));
}

// The legacy BIOS version comes from bytes 0x18 and 0x19 of the PCI data
// structure up to revision 2, from 0x1C and 0x1D above it.
TEST(HbaImageTest, LegacyVersionBytesFollowTheStructureRevision) {
  for (uint8_t revision : {2, 3}) {
    ImageBuilder image(0x1000);
    optionRom(image, 0, 0, 1, 0x0203, true, revision);
    image.u8(0x40 + 0x18, 0x11).u8(0x40 + 0x19, 0x22).u8(0x40 + 0x1C, 0x33).u8(0x40 + 0x1D, 0x44);
    ImageReader reader(ImageBytes(image.bytes().data(), image.size()));
    reader.readBIOSVersionFromFlash(0, image.size());
    EXPECT_EQ(reader.itState().opRoms[0].version, revision == 2 ? "02.03.17.34" : "02.03.51.68");
  }
}

TEST(HbaImageTest, OptionRomScanAlwaysAdvancesAndStaysInTheRegion) {
  struct Case {
    const char* what;
    uint16_t units;
    uint16_t pcirOffset;
    bool expectLegacy;
  };
  const Case cases[] = {
      {"length field of zero", 0, 0x40, true},
      {"image longer than the region", 0x7FFF, 0x40, false},
      {"data structure outside the region", 1, 0xFFF0, false},
  };
  for (const Case& c : cases) {
    ImageBuilder image(0x800);
    optionRom(image, 0, 0, c.units, 0x0102, false);
    image.bytes().resize(0x800);
    image.u16(0x18, c.pcirOffset);
    ImageReader reader(ImageBytes(image.bytes().data(), image.size()));
    reader.readBIOSVersionFromFlash(0, image.size());
    EXPECT_EQ(reader.itState().opRoms[0].present, c.expectLegacy) << c.what;
  }
}

TEST(HbaImageTest, FcodeVersionTexts) {
  struct Case {
    const char* text;
    uint32_t expected;
  };
  const Case cases[] = {
      {"@(#)zv Version 4.12.07 (x)", 0x040C0700},
      {"@(#)zv Version 4.12.07.33\"", 0x040C0721},
      {"@(#) 1.02.03.04\n", 0},       // without "Version" the digits are read at the text end
      {"zv Version 4.12.07 (x)", 0},  // no marker
      {"@(#)zv Version x.12.07 (x)", 0},
      {"@(#)zv Version 4.12.0", 0},  // cut by the end of the image
  };
  for (const Case& c : cases) {
    ImageBuilder image;
    image.text(0, c.text);
    ImageReader reader(ImageBytes(image.bytes().data(), image.size()));
    EXPECT_EQ(reader.fcodeVersion(0, image.size()), c.expected) << c.text;
  }
}

TEST(HbaImageTest, ClassifyImageHeader) {
  std::vector<uint8_t> quelix = quelixImage(1, 2, false);
  ImageReader plain(ImageBytes(quelix.data(), quelix.size()));
  EXPECT_EQ(plain.classifyImageHeader(255), -3);
  EXPECT_EQ(plain.classifyImageHeader(0x800000), 1);
  ImageBuilder flagged;
  flagged.bytes() = quelix;
  flagged.u16(36, 1);
  ImageReader withFlags(ImageBytes(flagged.bytes().data(), flagged.size()));
  EXPECT_EQ(withFlags.classifyImageHeader(0x800000), 0);
  std::vector<uint8_t> signedImage = signedBootBlockWithLayout(0x2000);
  ImageReader boot(ImageBytes(signedImage.data(), signedImage.size()));
  EXPECT_EQ(boot.classifyImageHeader(0x800000), 3);
  EXPECT_EQ(boot.classifyImageHeader(0xFF), -3);
  std::vector<uint8_t> app = signedFlashImage();
  ImageReader application(ImageBytes(app.data(), app.size()));
  EXPECT_EQ(application.classifyImageHeader(0x800000), 2);
  std::vector<uint8_t> tiny(8, 0);
  ImageReader small(ImageBytes(tiny.data(), tiny.size()));
  EXPECT_EQ(small.classifyImageHeader(0x800000), -1);
}

}  // namespace
}  // namespace tolmar::image::testing
