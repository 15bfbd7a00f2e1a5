// The printed document of the image show, as text and as JSON, and the
// handling of the file the user names.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/support/Golden.h"
#include "tests/support/TempDir.h"
#include "tests/tolmar/processors/image/ImageBuilder.h"
#include "tests/tolmar/processors/image/ShowHarness.h"
#include "tolmar/cli/CmdObject.h"
#include "tolmar/grammar/TokenIds.h"
#include "tolmar/infra/OutputFlags.h"
#include "tolmar/processors/image/ImageFile.h"

namespace tolmar::image::testing {
namespace {

std::string asText(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

class ShowOutputTest : public ::testing::Test {
 protected:
  // Shows the file and checks that both printed forms match their golden
  // files, and that the JSON document parses strictly.
  void expectPrinted(const std::string& path, const std::string& golden) {
    FirmwareImageShow show(testHeadline());
    show.showFile(&path);
    EXPECT_GOLDEN(printed(show, kOutputText), "tolmar/processors/image/" + golden + ".txt");
    std::string json = printed(show, kOutputJson);
    EXPECT_GOLDEN(json, "tolmar/processors/image/" + golden + "_json.txt");
    EXPECT_TRUE(nlohmann::json::accept(json)) << golden;
  }

  testsupport::TempDir dir_{"image-show"};
};

std::vector<uint8_t> goldenRaidImage() {
  ImageBuilder image;
  image.bytes() = raidImage({
      {"SBR", "SBR 1.02", {}, 2560},
      {"APP ", "5.190.02-3610", {"PACKAGE=24.21.0-0150"}, 4096},
      {"BIOS", "7.19.00.0   ", {}, 2048},
      {"BOOT", "", {}, 2048},
      {"NVDT", "6.1810.00-0005", {}, 2048},
  });
  sbrPnpBlock(image, 0, 0x1e5a, 0x0042, 0x1e5a, 0x7001);
  return image.bytes();
}

TEST_F(ShowOutputTest, GoldenDocuments) {
  struct Case {
    const char* golden;
    std::vector<uint8_t> bytes;
  };
  ImageBuilder looping;
  looping.bytes() = quelixImage(0x0E000200, 0x0E020000, true);
  looping.u32(256 + 12, 256).balance(60);
  const Case cases[] = {
      {"raid_image", goldenRaidImage()},
      {"it_firmware_nvdata", quelixImage(0x0E000200, 0x0E020000, true)},
      {"it_complete_flash", unsignedFlashImage()},
      {"it_looping_chain", looping.bytes()},
  };
  for (const Case& c : cases) {
    std::string path = dir_.write(std::string(c.golden) + ".rom", asText(c.bytes)).string();
    expectPrinted(path, c.golden);
  }
  expectPrinted((dir_.path() / "absent.rom").string(), "file_absent");
}

TEST_F(ShowOutputTest, FileOptionMissingOrEmpty) {
  FirmwareImageShow show(testHeadline());
  EXPECT_EQ(show.showFile(nullptr), -1);
  EXPECT_EQ(parsed(show.status())["Description"], "File option is missing");
  std::string empty;
  EXPECT_EQ(show.showFile(&empty), -1);
  ShowOutcome out = outcomeOf(show, -1);
  EXPECT_EQ(out.status["Description"], "source file name is missing");
  EXPECT_EQ(out.status["Status"], "Failure");
  EXPECT_EQ(out.status["CLI Version"], "001.0100.0000.0000 December 17, 2026");
}

// The file comes from the first file option of the command.
TEST_F(ShowOutputTest, FileFromTheCommandOptions) {
  std::string path = dir_.write("a.rom", asText(goldenRaidImage())).string();
  CmdObject command;
  command.addOption(tok::TOKEN_FILEPATH, path);
  command.addOption(tok::TOKEN_FILEPATH, "/nonexistent");
  FirmwareImageShow show(testHeadline());
  EXPECT_EQ(show.ShowFirmwareImage(KeyValueListRef(command.getKeyValueList())), 0);
  EXPECT_EQ(parsed(show.response())["Image Overview"].size(), 6u);
  CmdObject without;
  EXPECT_EQ(show.ShowFirmwareImage(KeyValueListRef(without.getKeyValueList())), -1);
  EXPECT_EQ(parsed(show.status())["Description"], "File option is missing");
  EXPECT_TRUE(show.response().Empty());
}

// Only regular files are read, whole, and not beyond the size limit; a FIFO
// neither blocks the open nor the read.
TEST_F(ShowOutputTest, OnlyRegularFilesOfBoundedSizeAreRead) {
  const std::filesystem::path fifo = dir_.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::filesystem::path large = dir_.path() / "large.rom";
  dir_.write("large.rom", "x");
  std::filesystem::resize_file(large, kMaxImageFileSize + 1);
  const std::filesystem::path limit = dir_.path() / "limit.rom";
  dir_.write("limit.rom", "x");
  std::filesystem::resize_file(limit, kMaxImageFileSize);
  struct Case {
    std::string path;
    ImageFileError error;
    size_t size;
  };
  const Case cases[] = {
      {(dir_.path() / "absent").string(), ImageFileError::kOpen, 0},
      {dir_.path().string(), ImageFileError::kNotRegular, 0},
      {fifo.string(), ImageFileError::kNotRegular, 0},
      {"/dev/null", ImageFileError::kNotRegular, 0},
      {dir_.write("empty.rom", "").string(), ImageFileError::kEmpty, 0},
      {large.string(), ImageFileError::kTooLarge, 0},
      {limit.string(), ImageFileError::kNone, kMaxImageFileSize},
      {dir_.write("small.rom", "abc").string(), ImageFileError::kNone, 3},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes(5, 1);
    EXPECT_EQ(readImageFile(c.path, &bytes), c.error) << c.path;
    EXPECT_EQ(bytes.size(), c.size) << c.path;
    if (c.error != ImageFileError::kNone) {
      FirmwareImageShow show(testHeadline());
      EXPECT_EQ(show.showFile(&c.path), -1) << c.path;
      EXPECT_EQ(parsed(show.status())["Description"], "Reading File failed") << c.path;
    }
  }
}

}  // namespace
}  // namespace tolmar::image::testing
