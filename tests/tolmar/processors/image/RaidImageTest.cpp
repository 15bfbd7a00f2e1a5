// Component listing of RAID firmware images.
#include <gtest/gtest.h>

#include "tests/tolmar/processors/image/ImageBuilder.h"
#include "tests/tolmar/processors/image/ShowHarness.h"
#include "tolmar/processors/image/ImageReader.h"

namespace tolmar::image::testing {
namespace {

std::vector<uint8_t> fullRaidImage() {
  std::vector<Component> components = {
      {"SBR", "SBR ver 1.02", {}, 2560},
      {"APP ", "5.190.02-3610", {"BUILD=nightly", "PACKAGE=24.21.0-0150", "X=1"}, 4096},
      {"BIOS", "7.19.00.0_0x07130300   \t ", {}, 2048},
      {"BOOT", "boot text never shown", {}, 2048},
      {"NVDT", "6.1810.00-0005", {}, 2048},
      {"PSIC", "hidden", {}, 1084},
      {"CBB ", "cbb 2.1", {}, 2048},
  };
  ImageBuilder image;
  image.bytes() = raidImage(components);
  sbrPnpBlock(image, 0, 0x1e5a, 0x0042, 0x1e5a, 0x7001);
  return image.bytes();
}

nlohmann::json rows(std::initializer_list<std::pair<const char*, const char*>> list) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& [component, version] : list) {
    nlohmann::json row = {{"Component", component}};
    if (version != nullptr) row["Version"] = version;
    out.push_back(row);
  }
  return out;
}

TEST(RaidImageTest, ListsEveryComponentWithItsVersion) {
  ShowOutcome out = showBytes(fullRaidImage());
  EXPECT_EQ(out.code, 0);
  EXPECT_EQ(out.status["Status"], "Success");
  EXPECT_EQ(out.status["Status Code"], 0);
  nlohmann::json expected = nlohmann::json::object();
  expected["Firmware Package Version"] = {{"Version", "24.21.0-0150"}};
  expected["Image Overview"] = rows({{"SBR", "SBR ver 1.02"},
                                     {"PnP ID", "1E5A_0042_1E5A_7001"},
                                     {"APP ", "5.190.02-3610"},
                                     {"BIOS", "7.19.00.0_0x07130300"},
                                     {"BOOT", nullptr},
                                     {"NVDT", "6.1810.00-0005"},
                                     {"PSIC", nullptr},
                                     {"CBB ", "cbb 2.1"}});
  EXPECT_EQ(out.response, expected);
  // Members keep the order in which they were first set.
  EXPECT_EQ(out.response.begin().key(), "Firmware Package Version");
}

TEST(RaidImageTest, ApplicationWithoutPackageEntryShowsNA) {
  ShowOutcome out =
      showBytes(raidImage({{"APP ", "1.0", {"BUILD=x"}, 2048}, {"NVDT", "2.0", {}, 2048}}));
  EXPECT_EQ(out.code, 0);
  EXPECT_EQ(out.response["Firmware Package Version"]["Version"], "NA");
}

// A key-value block whose length ends before the PACKAGE text does not find it.
TEST(RaidImageTest, PackageSearchStopsAtTheBlockEnd) {
  ImageBuilder image;
  image.bytes() =
      raidImage({{"APP ", "1.0", {"BUILD=x", "PACKAGE=9"}, 2048}, {"NVDT", "2.0", {}, 2048}});
  image.u32(400, 4);  // covers "BUILD=x" only
  ShowOutcome out = showBytes(image.bytes());
  EXPECT_EQ(out.response["Firmware Package Version"]["Version"], "NA");
}

// A single signed application component is listed without a package row.
TEST(RaidImageTest, SingleSignedApplicationHasNoPackageRow) {
  ImageBuilder image(2048);
  image.u32(0, 0xEB000042).text(16, "APP ").u32(24, 2048).u32(28, 200).text(200, "3.4");
  image.u32(40, 400).u32(400, 20).text(404, "PACKAGE=1.2");
  ShowOutcome out = showBytes(image.bytes());
  EXPECT_EQ(out.code, 0);
  EXPECT_FALSE(out.response.contains("Firmware Package Version"));
  EXPECT_EQ(out.response["Image Overview"], rows({{"APP ", "3.4"}}));
}

TEST(RaidImageTest, OnlyHeadersOfTheFirstFamilyCount) {
  const uint32_t otherFamily = 0x3131565A;  // "ZV11"
  std::vector<uint8_t> first = raidImage({{"APP ", "1", {}, 2048}});
  std::vector<uint8_t> other = raidImage({{"CTLR", "2", {}, 2048}}, otherFamily);
  std::vector<uint8_t> third = raidImage({{"NVDT", "3", {}, 2048}});
  first.insert(first.end(), other.begin(), other.end());
  first.insert(first.end(), third.begin(), third.end());
  ImageReader reader(ImageBytes(first.data(), first.size()));
  reader.getFlashHeadersInMem();
  ASSERT_EQ(reader.TotalFlashHeaders(), 2u);
  EXPECT_EQ(reader.flashHeaders()[1].name, "NVDT");
  EXPECT_EQ(reader.flashHeaders()[1].position, 4096u);
  EXPECT_TRUE(reader.fault().empty());
}

TEST(RaidImageTest, ScanEndsAtTheSixtyFourthHeader) {
  std::vector<Component> many(70, Component{"CTLR", "v", {}, 1084});
  std::vector<uint8_t> bytes = raidImage(many);
  ImageReader reader(ImageBytes(bytes.data(), bytes.size()));
  reader.getFlashHeadersInMem();
  EXPECT_EQ(reader.TotalFlashHeaders(), 64u);
}

// Lengths shorter than a header still move the scan forward, and headers
// without a known component name are not counted.
TEST(RaidImageTest, ShortLengthsAndUnknownNamesKeepTheScanMoving) {
  ImageBuilder image;
  image.bytes() =
      raidImage({{"CTLR", "1", {}, 1084}, {"XXXX", "2", {}, 1084}, {"HIIM", "3", {}, 1084}});
  image.u32(24, 8);  // the first component claims 8 bytes
  ImageReader reader(ImageBytes(image.bytes().data(), image.size()));
  reader.getFlashHeadersInMem();
  ASSERT_EQ(reader.TotalFlashHeaders(), 2u);
  EXPECT_EQ(reader.flashHeaders()[0].name, "CTLR");
  EXPECT_EQ(reader.flashHeaders()[1].name, "HIIM");
}

TEST(RaidImageTest, VersionTextsAreBoundedAndStayInsideTheFile) {
  ImageBuilder image;
  image.bytes() = raidImage({{"CTLR", std::string(80, 'v'), {}, 2048}, {"NVDT", "x", {}, 2048}});
  image.u32(2048 + 28, 0x7FFFFFF0);  // version text far outside
  ImageReader reader(ImageBytes(image.bytes().data(), image.size()));
  reader.getFlashHeadersInMem();
  ASSERT_EQ(reader.TotalFlashHeaders(), 2u);
  EXPECT_EQ(reader.componentVersion(0), std::string(49, 'v'));
  EXPECT_EQ(reader.componentVersion(2048), "");
}

TEST(RaidImageTest, SbrPnpIdFromTaggedEntries) {
  struct Case {
    const char* what;
    uint32_t base;
    uint32_t count;
    const char* expected;
  };
  const Case cases[] = {
      {"all three entries", 10, 34 + 18, "1E5A_0042_1E5A_7001"},
      {"first entry only", 10, 34 + 6, "1E5A_0042_0000_0000"},
      {"count wraps to 8 bits", 10, 34 + 256 + 18, "1E5A_0042_1E5A_7001"},
      {"entries beyond the block", 0x7FFFFFF0, 34 + 18, "0000_0000_0000_0000"},
  };
  for (const Case& c : cases) {
    ImageBuilder image;
    image.bytes() = raidImage({{"SBR", "1", {}, 2560}});
    sbrPnpBlock(image, 0, 0x1e5a, 0x0042, 0x1e5a, 0x7001);
    image.u32(1024 + 4, c.base).u32(1024 + 8, c.count);
    ImageReader reader(ImageBytes(image.bytes().data(), image.size()));
    EXPECT_EQ(reader.readSbrPnpId(0), c.expected) << c.what;
  }
}

TEST(RaidImageTest, SbrPnpBlockCutByTheFileEnd) {
  ImageBuilder image;
  image.bytes() = raidImage({{"SBR", "1", {}, 1084}});
  sbrPnpBlock(image, 0, 0x1e5a, 0x0042, 0x1e5a, 0x7001);
  image.bytes().resize(1024 + 44 + 14);  // the third entry is cut
  ImageReader reader(ImageBytes(image.bytes().data(), image.size()));
  EXPECT_EQ(reader.readSbrPnpId(0), "1E5A_0042_0000_0000");
}

TEST(RaidImageTest, KeyValueLookup) {
  ImageBuilder image;
  image.u32(0, 64).text(4, "FlashRegion=3").text(18, "FlashRegionX=4").text(33, "A=");
  image.grow(128);
  ImageReader reader(ImageBytes(image.bytes().data(), image.size()));
  EXPECT_EQ(reader.findKeyValue("FlashRegion", 0, 128), "3");
  EXPECT_EQ(reader.findKeyValue("A", 0, 128), "");
  EXPECT_FALSE(reader.findKeyValue("Flash", 0, 128));
  EXPECT_FALSE(reader.findKeyValue("B", 0, 128));
  // A block running to the end of the file without an empty text.
  ImageBuilder unterminated;
  unterminated.u32(0, 64).text(4, "KEY=VALUE");
  ImageReader cut(ImageBytes(unterminated.bytes().data(), unterminated.size()));
  EXPECT_EQ(cut.findKeyValue("KEY", 0, 1000), "VALUE");
  EXPECT_FALSE(cut.findKeyValue("OTHER", 0, 1000));
}

TEST(RaidImageTest, TrimTrailingSpaces) {
  EXPECT_EQ(trimTrailingSpaces(""), "");
  EXPECT_EQ(trimTrailingSpaces("  "), "");
  EXPECT_EQ(trimTrailingSpaces(" a b \t\r\n"), " a b");
  EXPECT_EQ(trimTrailingSpaces("abc"), "abc");
}

}  // namespace
}  // namespace tolmar::image::testing
