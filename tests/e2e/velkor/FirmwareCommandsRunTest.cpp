// Whole runs of the firmware, manufacturing and maintenance commands against
// the emulated first-family controller: one row per case with its output
// and exit code, and a malformed image that never gets past the checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempMachine.h"
#include "tests/e2e/velkor/VelkorOnMachine.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RunResult;

// A flash image of one part and no images whose byte sum, its own checksum
// field included, is that field.
std::string emptyFlashImage() {
  std::vector<uint8_t> b(76, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put32(56, 76);
  put32(60, 1);
  put32(64, 1);
  uint32_t sum = 0;
  for (uint8_t c : b) sum += c;
  const uint32_t field = (sum + 2000) & 0xFFFF;
  uint32_t pad = 2000 - (field & 0xFF) - (field >> 8);
  for (size_t i = 24; i < 32; ++i) {
    b[i] = static_cast<uint8_t>(pad > 255 ? 255 : pad);
    pad -= b[i];
  }
  put32(32, field);
  return std::string(b.begin(), b.end());
}

class FirmwareCommandsRun : public velkor_e2e::VelkorOnMachineTest {
 protected:
  void SetUp() override {
    VelkorOnMachineTest::SetUp();
    fs::create_directories(file("/var/log"));
    std::ofstream(file("/var/log/fw.kfi"), std::ios::binary) << emptyFlashImage();
    std::string crafted = emptyFlashImage();
    crafted[68] = 33;  // more image headers than an image may hold
    std::ofstream(file("/var/log/bad.kfi"), std::ios::binary) << crafted;
  }
  long fibs(const std::vector<std::string>& words) { return fsaCounts(words).at("total").get<long>(); }
};

TEST_F(FirmwareCommandsRun, OneRowPerCase) {
  const std::string found = "Controllers found: 1\n";
  struct Case {
    std::vector<std::string> words;
    std::string out;
    int exitCode;
  } cases[] = {
      {{"ROMUPDATE", "1", "/var/log/bad.kfi", "noprompt"},
       found + "The operation failed because one or more image files are either corrupt or "
               "invalid.\n\nCommand failed.\n",
       1},
      {{"ROMUPDATE", "1", "/var/log/none", "noprompt"},
       found + "Image /var/log/none.kfi does not exist.\n\nCommand aborted.\n", 2},
      // FW.kfi is not there; the base name in lower case is. The image is
      // well formed but has no flash directory naming its OEM.
      {{"ROMUPDATE", "1", "/var/log/FW", "noprompt"},
       found + "\nUpdating controller 1 firmware...\nThe specified file does not contain firmware "
               "for this controller type.\n\nCommand failed.\n",
       1},
      {{"ROMUPDATE", "1", "/var/log/fw.kfi", "newversion", "1", "noprompt"},
       found + "\nCannot flash controller 1 with downlevel firmware.  Use 'force' to "
               "override.\n\nCommand aborted.\n",
       2},
      {{"ROMUPDATE", "1", "toggle"},
       found + "Command not supported for this controller\n\nCommand aborted.\n", 2},
      {{"ROMUPDATE", "1", "OFA", "Initiate", "0", "fw.bin"},
       found + "OFA delay must be between 1 and 65535 minutes inclusive.\nInvalid arguments.\n", 3},
      {{"ROMUPDATE", "1", "fw.kfi", "/skip"}, found + "Invalid arguments.\n", 3},
      {{"MFGUPDATE", "1", "SN", "ABCDEFGHIJK"},
       found + "The requested feature is not supported on this controller.\n\nCommand aborted.\n",
       2},
      {{"BUFLASHUPDATE", "1", "SN", "ABCDEFGHIJK"},
       found + "The requested feature is not supported on this controller.\n\nCommand aborted.\n",
       2},
      {{"BUFLASHUPDATE", "1", "WWN", "ABCDEFGHIJK"}, found + "Invalid arguments.\n", 3},
      // Neither a chunk size nor a mode on a first-family controller.
      {{"IMAGEUPDATE", "1", "DEVICE", "0", "0", "fw.lod"}, found + "Invalid arguments.\n", 3},
      {{"IMAGEUPDATE", "1", "DEVICE", "0", "9", "fw.lod", "7"},
       found + "The device specified does not exist.\n\nCommand aborted.\n", 2},
      {{"EXPANDERUPGRADE", "1", "ENCLOSURE", "0", "0", "EXPANDER", "ados.lod", "3"},
       found + "Invalid expander upgrade mode (3) specified in the command.\nInvalid arguments.\n",
       3},
      {{"EXPANDERUPGRADE", "1", "ENCLOSURE", "0", "0", "0", "EXPANDER", "f.lod"},
       found + "Invalid arguments.\n", 3},
  };
  for (const Case& c : cases) {
    RunResult r = run(c.words);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.words[0] << " " << c.words[2];
    EXPECT_EQ(r.out.substr(0, c.out.size()), c.out) << r.out;
  }
}

TEST_F(FirmwareCommandsRun, MaintenanceRows) {
  const std::string found = "Controllers found: 1\n";
  const std::string notSupported = "The requested action is not supported\n\nCommand failed.\n";
  struct Case {
    std::vector<std::string> words;
    std::string out;
    int exitCode;
  } cases[] = {
      {{"RESET", "1", "noprompt"},
       found + "WARNING: This operation will reset the controller.\n" + notSupported, 1},
      {{"RESET", "1", "2"}, found + "Invalid arguments.\n", 3},
      {{"RESCAN", "1", "status"}, found + "Rescan is not in progress.\n", 0},
      {{"RESCAN", "1", "STATUS"}, found + "Invalid arguments.\n", 3},
      {{"RESCAN", "1", "forced"},
       found + " Rescan started in the background and can take upto 10 mins to complete.\n" +
           notSupported,
       1},
      {{"RESCAN", "ALL"},
       found + " Rescan started in the background and can take upto 10 mins to complete.\n" +
           notSupported,
       1},
      {{"REQUERY", "1", "0", "1", "0"}, found + "Invalid arguments.\n", 3},
      {{"REQUERY", "1", "ALL"},
       found + "Command not supported for this controller\n\nCommand aborted.\n", 2},
      {{"SEEPROM", "1", "UPDATE", "x"}, found + "Invalid arguments.\n", 3},
      {{"CPLD", "1", "FLASHUPDATE", "noprompt"}, found + notSupported, 1},
      {{"CPLD", "1", "REFLASH"}, found + "Invalid arguments.\n", 3},
      {{"UARTLOG", "1", "PERM", "OFF", "DUMP"}, found + "Invalid arguments.\n", 3},
      {{"UARTLOG", "1", "CONSOLE"},
       found + "UART log console is not supported on this controller.\n\nCommand aborted.\n", 2},
      {{"PASSTHROUGH", "1", "0", "0-256", "[", "00", "00", "00", "00", "00", "00", "]"},
       found + "Invalid arguments.\n", 3},
      {{"PASSTHROUGH", "1", "0", "1", "[", "00", "00"},
       found + "\nCommand aborted.\n", 2},
  };
  for (const Case& c : cases) {
    RunResult r = run(c.words);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.words[0] << " " << c.words[2];
    EXPECT_EQ(r.out.substr(0, c.out.size()), c.out) << r.out;
  }
}

TEST_F(FirmwareCommandsRun, AMalformedImageSendsNothingBeyondDiscovery) {
  // As many as a run refused for an image that is not there at all.
  EXPECT_EQ(fibs({"ROMUPDATE", "1", "/var/log/bad.kfi", "noprompt"}),
            fibs({"ROMUPDATE", "1", "/var/log/none", "noprompt"}));
}

}  // namespace
