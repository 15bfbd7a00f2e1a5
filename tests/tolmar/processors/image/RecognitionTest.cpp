// Which path an image takes: refused, listed as components, or read as an
// HBA image.
#include <gtest/gtest.h>

#include "tests/tolmar/processors/image/ImageBuilder.h"
#include "tests/tolmar/processors/image/ShowHarness.h"

namespace tolmar::image::testing {
namespace {

std::vector<uint8_t> sas3WithBootHeader() {
  ImageBuilder image;
  image.bytes() = raidImage({{"BOOT", "", {}, 1084}});
  std::vector<uint8_t> bytes(512, 0);
  bytes.insert(bytes.end(), image.bytes().begin(), image.bytes().end());
  ImageBuilder out;
  out.bytes() = bytes;
  out.u32(0, 0xEA000000).u32(4, 0x5AFAA55A).u32(8, 0xA55AFAA5).u32(12, 0x5AA55AFA);
  return out.bytes();
}

std::vector<uint8_t> signedBios(const std::vector<std::string>& keyValues) {
  std::vector<uint8_t> bytes = raidImage({{"BIOS", "8.1  ", keyValues, 2048}});
  ImageBuilder image;
  image.bytes() = bytes;
  image.u32(0, 0xEB000042);
  return image.bytes();
}

TEST(RecognitionTest, PathByHeadersAndSignatures) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int32_t code;
    const char* description;
    const char* firstComponent;  // first "Image Overview" row, or null
  };
  const Case cases[] = {
      {"single RAID header without signature words", raidImage({{"CTLR", "1", {}, 2048}}), -1,
       "Invalid image", nullptr},
      {"single BIOS header is listed", raidImage({{"BIOS", "7.1 ", {}, 2048}}), 0, "None", "BIOS"},
      {"SAS3 image whose only header is BOOT", sas3WithBootHeader(), -1, "Invalid image", nullptr},
      {"signed BIOS without a flash region", signedBios({"X=1"}), -1, "Invalid image", nullptr},
      {"signed BIOS with a flash region", signedBios({"FlashRegion=2"}), 0, "None", "BIOS"},
      {"no header and no signature", std::vector<uint8_t>(4096, 0x11), -1, "Invalid image",
       nullptr},
      {"Quelix words without headers", quelixImage(1, 0, false), 0,
       "File is a IT Firmware image without NVDATA", "Firmware"},
  };
  for (const Case& c : cases) {
    ShowOutcome out = showBytes(c.bytes);
    EXPECT_EQ(out.code, c.code) << c.what;
    EXPECT_EQ(out.status["Description"], c.description) << c.what;
    if (c.firstComponent == nullptr) {
      EXPECT_FALSE(out.response.contains("Image Overview")) << c.what;
    } else {
      ASSERT_TRUE(out.response.contains("Image Overview")) << c.what;
      EXPECT_EQ(out.response["Image Overview"][0]["Component"], c.firstComponent) << c.what;
    }
  }
}

}  // namespace
}  // namespace tolmar::image::testing
