// RESCAN ALL and REQUERY send several requests in one run: the first
// failing result is the one the run reports, whatever follows it.
#include <gtest/gtest.h>

#include <vector>

#include "InfoFixture.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/commands/MaintenanceCommands.h"

namespace velkor::cli::infotest {
namespace {

// A controller whose rescans answer as the test says.
class RescanController : public InfoController {
 public:
  explicit RescanController(int32_t code, bool running = false) : InfoController(false), code_(code) {
    setFeature(featRequerySupport, 1);
    setRescanPending(running);
  }
  Ret scanForDrives(bool) override {
    ++rescans;
    return Ret(code_);
  }
  int rescans = 0;

 private:
  int32_t code_;
};

// A drive whose requery answers as the test says.
class RequeryDrive : public Drive {
 public:
  RequeryDrive(Adapter* a, Channel* c, unsigned long device, int32_t code)
      : Drive(a, c, device, 1), code_(code) {}
  Ret requeryPhysicalDevice() override {
    ++requeries;
    return Ret(code_);
  }
  int requeries = 0;

 private:
  int32_t code_;
};

TEST(MaintenanceCommands, RescanAllKeepsTheFirstFailure) {
  struct Case {
    std::vector<int32_t> codes;
    std::vector<bool> running;
    int32_t reported;
    int rescans;
  } cases[] = {
      {{-5, 0, -9}, {false, false, false}, -5, 3},
      {{0, -9, -5}, {false, false, false}, -9, 3},
      {{0, 0}, {false, false}, 0, 2},
      // Controllers that already rescan are passed over.
      {{-5, -9}, {true, false}, -9, 1},
      // Nothing asked: the preset result stays.
      {{-5}, {true}, -1, 0},
  };
  for (const Case& c : cases) {
    std::vector<RescanController*> controllers;
    InfoLibrary lib([&](InfoSystem& system, Ret&) {
      controllers.clear();
      for (size_t i = 0; i < c.codes.size(); ++i) {
        auto* a = new RescanController(c.codes[i], c.running[i]);
        a->getAddr2().setAdapterID(i);
        system.addChild(a);
        controllers.push_back(a);
      }
    });
    returnCodes = Ret(Ret::kNotSupported);
    Rescan command;
    RunResult r = runCommand(command, lib, {"ALL"});
    EXPECT_EQ(r.result, kResultLibraryFailure);
    EXPECT_EQ(returnCodes.GetReturnCode(), c.reported) << c.codes.front();
    int rescans = 0;
    for (RescanController* a : controllers) rescans += a->rescans;
    EXPECT_EQ(rescans, c.rescans);
  }
}

TEST(MaintenanceCommands, RequeryStopsAtTheFirstFailingDeviceAndReportsIt) {
  struct Case {
    std::vector<std::string> words;
    int32_t reported;
    std::vector<int> requeries;  // per drive 0, 1, 2
    std::string out;
  } cases[] = {
      {{"1", "0", "1", "0", "2"}, -5, {0, 1, 0}, "Failed for physical device 1"},
      {{"1", "0,0", "0,2"}, 0, {1, 0, 1}, ""},
      {{"1", "0", "0", "0", "1", "0", "2"}, -5, {1, 1, 0}, "Failed for physical device 1"},
  };
  for (const Case& c : cases) {
    std::vector<RequeryDrive*> drives;
    InfoLibrary lib([&](InfoSystem& system, Ret&) {
      auto* adapter = new RescanController(0);
      system.addChild(adapter);
      auto* channel = new SASChannel(adapter, 0, static_cast<EnumSpeed>(12));
      adapter->addChild(channel);
      drives.clear();
      const int32_t codes[] = {0, -5, 0};
      for (unsigned long d = 0; d < 3; ++d) {
        drives.push_back(new RequeryDrive(adapter, channel, d, codes[d]));
        channel->addChild(drives.back());
      }
    });
    returnCodes = Ret(0);
    Requery command;
    RunResult r = runCommand(command, lib, c.words);
    EXPECT_EQ(r.result, kResultLibraryFailure);
    EXPECT_EQ(returnCodes.GetReturnCode(), c.reported);
    for (size_t d = 0; d < 3; ++d) EXPECT_EQ(drives[d]->requeries, c.requeries[d]) << d;
    EXPECT_EQ(r.out, c.out);
  }
}

}  // namespace
}  // namespace velkor::cli::infotest
