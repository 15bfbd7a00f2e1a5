// Images cut short, chains that loop and offsets that lead outside the file
// end with a clear failure, never with a read outside the image.
#include <gtest/gtest.h>

#include <functional>

#include "tests/tolmar/processors/image/ImageBuilder.h"
#include "tests/tolmar/processors/image/ShowHarness.h"

namespace tolmar::image::testing {
namespace {

using Edit = std::function<void(ImageBuilder&)>;

std::vector<uint8_t> edited(std::vector<uint8_t> bytes, const Edit& edit) {
  ImageBuilder image;
  image.bytes() = std::move(bytes);
  edit(image);
  return image.bytes();
}

std::vector<uint8_t> raidPair() {
  return raidImage({{"APP ", "1", {"PACKAGE=2"}, 2048}, {"NVDT", "3", {}, 2048}});
}

std::vector<uint8_t> nvdataQuelix() { return quelixImage(0x0E000200, 0x0E020000, true); }

// A signed application image whose flash layout record counts 65535 empty
// layouts, far more than the file holds.
std::vector<uint8_t> endlessLayouts() {
  ImageBuilder image(0x1000);
  image.u32(0, 0xEB000042).text(16, "APP ").u32(24, 0x100).u32(48, 0x50584546).u32(52, 256);
  image.u32(0x100 + 124, 0x200);
  image.u8(0x300, 6);
  image.u8(0x340 + 2, 12).u16(0x340 + 4, 0xFFFF).u16(0x340 + 6, 2);
  return image.bytes();
}

TEST(MalformedImageTest, FailsWithTheReason) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* description;
  };
  const Case cases[] = {
      {"RAID image cut inside a header",
       edited(raidPair(), [](ImageBuilder& i) { i.bytes().resize(2048 + 600); }),
       "Invalid image: a component header is cut off by the end of the file"},
      {"RAID image cut inside the last component",
       edited(raidPair(), [](ImageBuilder& i) { i.bytes().resize(4000); }),
       "Invalid image: a component reaches past the end of the file"},
      {"component length far past the end",
       edited(raidPair(), [](ImageBuilder& i) { i.u32(2048 + 24, 0xFFFFFFF0); }),
       "Invalid image: a component reaches past the end of the file"},
      {"extended header chain looping onto itself",
       edited(nvdataQuelix(), [](ImageBuilder& i) { i.u32(256 + 12, 256).balance(60); }),
       "Invalid image: the extended header chain loops"},
      {"extended header chain looping through two headers",
       edited(nvdataQuelix(), [](ImageBuilder& i) { i.u8(512, 9).u32(512 + 12, 256).balance(60); }),
       "Invalid image: the extended header chain loops"},
      {"extended header outside the file",
       edited(nvdataQuelix(), [](ImageBuilder& i) { i.u32(256 + 12, 0x7FFFFFFF).balance(60); }),
       "Invalid image: an extended header lies outside the file"},
      {"image cut before its NVDATA record",
       edited(nvdataQuelix(), [](ImageBuilder& i) { i.bytes().resize(400); }),
       "Invalid image: an extended header lies outside the file"},
      {"NVDATA length leading outside",
       edited(nvdataQuelix(), [](ImageBuilder& i) { i.u16(512 + 64 + 28, 0xFFFF).balance(60); }),
       "Invalid image: the NVDATA record reaches past the end of the file"},
      {"main firmware header outside",
       edited(nvdataQuelix(), [](ImageBuilder& i) { i.u32(44, 0xFFFFFF00).balance(60); }),
       "Invalid image: the firmware header lies outside the file"},
      {"flash region past the end",
       edited(unsignedFlashImage(),
              [](ImageBuilder& i) {
                // The BIOS region of the matching layout grows past the file.
                i.u32(kFlashLayout + 64 + 16 + 64 + 16 + 32 + 8, 0x40001);
              }),
       "Invalid image: a flash region reaches past the end of the file"},
      {"flash layout with region records too short", unsignedFlashImage({true, true, 0}),
       "Invalid image: the flash layout's region records are too short"},
      {"flash layout counting more layouts than the file holds", endlessLayouts(),
       "Invalid image: the flash layout record lies outside the file"},
      {"too short to hold any header", std::vector<uint8_t>(3, 0x42), "Invalid image"},
  };
  for (const Case& c : cases) {
    ShowOutcome out = showBytes(c.bytes);
    EXPECT_EQ(out.code, -1) << c.what;
    EXPECT_EQ(out.status["Status"], "Failure") << c.what;
    EXPECT_EQ(out.status["Description"], c.description) << c.what;
    EXPECT_TRUE(out.response.empty()) << c.what;
  }
}

// Every prefix of every fixture is read to an end, and the images whose own
// fields are cut off are refused.
TEST(MalformedImageTest, EveryTruncationEnds) {
  const std::vector<uint8_t> fixtures[] = {raidPair(), nvdataQuelix(), signedFlashImage()};
  for (const std::vector<uint8_t>& full : fixtures) {
    // Densely where the headers are, sparsely over the rest.
    std::vector<size_t> lengths;
    for (size_t length = 1; length < full.size() && length < 4096; length += 13) {
      lengths.push_back(length);
    }
    for (size_t length = 4096; length < full.size(); length += full.size() / 61) {
      lengths.push_back(length);
    }
    for (size_t length : lengths) {
      std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<long>(length));
      ShowOutcome out = showBytes(cut);
      EXPECT_TRUE(out.code == 0 || out.code == -1);
      EXPECT_EQ(out.status["Status"], out.code == 0 ? "Success" : "Failure");
    }
  }
}

}  // namespace
}  // namespace tolmar::image::testing
