// ROMUPDATE on the emulated first-family controller: a generated image is
// written and read back, and the flash then holds it; images the library
// refuses are refused before any flash request, with the text and exit code
// of their status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/velkor/VelkorOnMachine.h"
#include "tests/support/RunProgram.h"
#include "tests/velkor/fsa/support/KfiImage.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::RunResult;

const std::string kFound = "Controllers found: 1\n";
const std::string kUpdating = "\nUpdating controller 1 firmware...\n";

kfitest::Spec twoImages() {
  kfitest::Spec s;
  s.images = {{1, kfitest::pattern(500, 3)}, {2, kfitest::pattern(300, 9)}};
  return s;
}

class FlashUpdateRun : public velkor_e2e::VelkorOnMachineTest {
 protected:
  void putImage(const std::string& absolute, const std::vector<uint8_t>& bytes) { put(absolute, kfitest::text(bytes)); }
  json adapter() const { return json::parse(testsupport::readFile(machine_.path() / "machine.json"))["controllers"][0]; }
  std::string blob(const std::string& name) const { return testsupport::readFile(machine_.path() / "blobs" / name); }
};

TEST_F(FlashUpdateRun, AGeneratedImageIsWrittenAndReadBack) {
  const kfitest::Spec spec = twoImages();
  putImage("/var/log/fw.kfi", kfitest::make(spec));
  const fs::path stats = scratch_.path() / "flash.json";
  RunResult r = run({"ROMUPDATE", "1", "/var/log/fw.kfi", "noprompt"}, stats);
  EXPECT_EQ(r.out, kFound + kUpdating +
                       "Succeeded\nYou must restart the system for firmware updates to take effect.\n\n\n"
                       "Command completed successfully.\n");
  EXPECT_EQ(r.exitCode, 0);
  const json counts = json::parse(testsupport::readFile(stats)).at("families").at("fsa").at("opcodes");
  // PCI ids, then per image: begin, 3 or 2 chunks of at most 224 bytes, end
  // and as many read-backs.
  EXPECT_EQ(counts.at("device 82"), 1 + (1 + 3 + 1 + 3) + (1 + 2 + 1 + 2));
  const json flash = adapter().at("flash");
  ASSERT_EQ(flash.size(), 2u);
  EXPECT_EQ(blob(flash[0]["file"]), kfitest::text(spec.images[0].bytes));
  EXPECT_EQ(blob(flash[1]["file"]), kfitest::text(spec.images[1].bytes));
}

TEST_F(FlashUpdateRun, RefusedImagesSendNoFlashRequest) {
  const std::vector<uint8_t> good = kfitest::make(twoImages());
  std::vector<uint8_t> many = good;
  kfitest::put32(many, 68, 33);
  std::vector<uint8_t> past = good;
  kfitest::put32(past, 76 + 8, 0x7FFFFF00);  // the first image's length runs past the total
  kfitest::sealChecksum(past);
  const std::vector<uint8_t> truncated(good.begin(), good.end() - 100);
  kfitest::Spec otherOem = twoImages();
  otherOem.oem = 7;
  kfitest::Spec otherBoard = twoImages();
  otherBoard.subDevice = 0x0801;

  const std::string corrupt =
      "The operation failed because one or more image files are either corrupt or invalid.\n\nCommand failed.\n";
  const std::string notForThis =
      kUpdating + "The specified file does not contain firmware for this controller type.\n\nCommand failed.\n";
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string out;
    int exitCode;
  } cases[] = {
      {"more than 32 image headers", many, corrupt, 1},
      {"offset + length past the total", past, corrupt, 1},
      {"truncated", truncated, corrupt, 1},
      {"built for another OEM", kfitest::make(otherOem), notForThis, 1},
      {"built for another board", kfitest::make(otherBoard), notForThis, 1},
  };
  for (const Case& c : cases) {
    putImage("/var/log/c.kfi", c.bytes);
    const fs::path stats = scratch_.path() / "refused.json";
    RunResult r = run({"ROMUPDATE", "1", "/var/log/c.kfi", "noprompt"}, stats);
    EXPECT_EQ(r.out, kFound + c.out) << c.what;
    EXPECT_EQ(r.exitCode, c.exitCode) << c.what;
    const json counts = json::parse(testsupport::readFile(stats)).at("families").at("fsa").at("opcodes");
    const int flashRequests = counts.contains("device 82") ? counts.at("device 82").get<int>() : 0;
    // The board check reads the PCI ids and nothing more.
    EXPECT_EQ(flashRequests, c.bytes == kfitest::make(otherBoard) ? 1 : 0) << c.what;
    EXPECT_FALSE(adapter().contains("flash")) << c.what;
  }
}

}  // namespace
