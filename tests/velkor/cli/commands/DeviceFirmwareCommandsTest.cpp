// IMAGEUPDATE: a drive image that is not a whole regular file is refused
// before the drive is asked for anything; a good one is read and sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "InfoFixture.h"
#include "tests/support/TempDir.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/commands/DeviceFirmwareCommands.h"

namespace velkor::cli::infotest {
namespace {

class FirmwareDrive : public Drive {
 public:
  FirmwareDrive(Adapter* a, Channel* c) : Drive(a, c, 0, 1) {}
  Ret readDriveFirmwareFile(const char* path, Buffer& buffer) override {
    calls.push_back("read");
    return Drive::readDriveFirmwareFile(path, buffer);
  }
  Ret upgradeSASDriveFirmware(const char*, uint64_t chunk, uint8_t mode, uint8_t id) override {
    calls.push_back("upgrade " + std::to_string(chunk) + " " + std::to_string(mode) + " " +
                    std::to_string(id));
    return Ret(0);
  }
  std::vector<std::string> calls;
};

TEST(ImageUpdate, ImagesThatAreNotWholeFilesNeverReachTheDrive) {
  testsupport::TempDir dir;
  const std::string good = (dir.path() / "fw.lod").string();
  const std::string empty = (dir.path() / "empty.lod").string();
  std::ofstream(good, std::ios::binary) << std::string(1000, 'f');
  std::ofstream(empty, std::ios::binary);
  struct Case {
    std::string file;
    int result;
    std::vector<std::string> calls;
  } cases[] = {
      {empty, kResultLibraryFailure, {}},
      {(dir.path() / "none.lod").string(), kResultLibraryFailure, {}},
      {dir.path().string(), kResultLibraryFailure, {}},
      {good, kResultSuccessNoLog, {"read", "upgrade 512 7 255"}},
  };
  for (const Case& c : cases) {
    FirmwareDrive* drive = nullptr;
    InfoLibrary lib([&](InfoSystem& system, Ret&) {
      auto* adapter = new InfoController(false);
      system.addChild(adapter);
      auto* channel = new SASChannel(adapter, 0, static_cast<EnumSpeed>(12));
      adapter->addChild(channel);
      drive = new FirmwareDrive(adapter, channel);
      channel->addChild(drive);
    });
    prompt = 0;
    returnCodes = Ret(0);
    ImageUpdate command;
    RunResult r = runCommand(command, lib, {"1", "DEVICE", "0", "0", "512", c.file, "noquiesce"});
    EXPECT_EQ(r.load, 0) << c.file;
    EXPECT_EQ(r.result, c.result) << c.file << r.out;
    EXPECT_EQ(drive->calls, c.calls) << c.file;
    if (c.result == kResultLibraryFailure) EXPECT_EQ(returnCodes.GetAPIReturnCode(), 591);
  }
  resetGlobals();
}

}  // namespace
}  // namespace velkor::cli::infotest
