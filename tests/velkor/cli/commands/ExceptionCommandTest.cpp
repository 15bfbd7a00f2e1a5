// GETEXCEPTION: the error and warning passes of a first-family controller
// and the alert sections of a second-line one, against a hand-written
// golden; its words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InfoFixture.h"
#include "tests/support/Golden.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/cli/commands/ExceptionCommand.h"
#include "velkor/model/DeviceAlerts.h"
#include "velkor/model/SES2EnclosureDevice.h"
#include "velkor/model/SESElement.h"

namespace velkor::cli::infotest {
namespace {

class Box : public SES2EnclosureDevice {
 public:
  Box(Adapter* adapter, Channel* channel, uint64_t id, const char* vendor)
      : SES2EnclosureDevice(adapter, channel, id, vendor, "BOX", "S1", "0110",
                            static_cast<EnumPhysicalDeviceState>(0), "") {
    deviceType_ = PHYSICAL_DEVICE_ENCLOSURE_SERVICES;
  }
  void element(int type, uint64_t status) { addChild(new SESElement(status, "", type)); }
};

class FlaggedDrive : public Drive {
 public:
  using Drive::Drive;
  void pfaError(bool on) { pfaError_ = on; }
};

// An alert of the back end's kind, with a message of the test's own.
void alert(RaidObject* object, Adapter* controller, int level, int code, const char* message) {
  DeviceAlerts* a = DeviceAlerts::create(object, controller, Common::shared_ptr<Core::Device>(),
                                         "", static_cast<EnumDeviceAlertLevel>(level), code);
  ASSERT_NE(a, nullptr);
  a->setDeviceAlertMessage(message);
}

class Blockable : public NamedVolume {
 public:
  using NamedVolume::NamedVolume;
  void block() { blockedAccess_ = true; }
};

struct Troubles {
  bool any = false;
  bool vantle = false;
  bool noDevices = false;
};

InfoSystem::Build exceptionTree(Troubles t) {
  return [t](InfoSystem& s, Ret&) {
    auto* a = new InfoController(t.vantle);
    s.addChild(a);
    a->temperatures(40, 95);
    auto* channel = new SASChannel(a, 0, static_cast<EnumSpeed>(12));
    a->addChild(channel);
    auto* ld0 = new Blockable(a, 0, 5, "Data");
    auto* ld1 = new Blockable(a, 1, 1, "Logs");
    a->addChild(ld0);
    a->addChild(ld1);
    if (!t.noDevices) {
      auto* d0 = new FlaggedDrive(a, channel, 0, 1);
      auto* d2 = new Drive(a, channel, 2, t.any ? 2 : 1);
      channel->addChild(d0);
      channel->addChild(d2);
      auto* box = new Box(a, channel, 5, "SUN");
      box->element(3, t.any ? 2 : 1);  // fan 0
      box->element(2, 1);              // power supply 0
      box->element(2, t.any ? 5 : 1);  // power supply 1
      box->element(4, t.any ? 4 : 1);  // temperature sensor 0
      channel->addChild(box);
      if (t.any) d0->pfaError(true);
    }
    if (t.any) {
      ld0->block();
      ld1->state(3);
      a->backupUnit(7, 3, 3, 20, 60);
    }
    if (t.vantle) {
      alert(a, a, 4, 1, "Controller alert at level 4");
      alert(ld1, a, 1, 2, "Logical drive alert at level 1");
      alert(ld1, a, 3, 3, "Logical drive alert at level 3");
    }
  };
}

TEST(GetExceptionTest, PassesAndSections) {
  struct Case {
    const char* name;
    Troubles troubles;
    std::vector<std::string> words;
  } cases[] = {
      {"healthy", {}, {"1"}},
      {"troubles, everything", {true}, {"1"}},
      {"troubles, logical drives without warnings", {true}, {"1", "LD", "Off"}},
      {"troubles, devices with warnings", {true}, {"1", "pd", "ON"}},
      {"arrays of a first-family controller", {true}, {"1", "AR"}},
      {"devices of a controller without any", {false, false, true}, {"1", "PD"}},
      {"second line, everything, warnings off", {false, true}, {"1", "AL", "Off"}},
      {"second line, logical drives", {false, true}, {"1", "LD"}},
  };
  std::string all;
  for (const Case& c : cases) {
    resetGlobals();
    InfoLibrary lib(exceptionTree(c.troubles));
    GetException command;
    RunResult r = runCommand(command, lib, c.words);
    EXPECT_EQ(r.load, 0) << c.name;
    EXPECT_EQ(r.result, 0) << c.name;
    std::string line = "GETEXCEPTION";
    for (const auto& w : c.words) line += " " + w;
    all += "==== " + line + " (" + c.name + ")\n" + r.out;
  }
  EXPECT_GOLDEN(all, "velkor/commands/getexception.txt");
}

TEST(GetExceptionTest, Words) {
  InfoLibrary lib(exceptionTree({}));
  struct Case {
    std::vector<std::string> words;
    int load;
  } cases[] = {{{"1", "ad"}, 0},        {{"1", "xx"}, 3},        {{"1", "LD", "maybe"}, 3},
               {{"1", "LD", "On", "x"}, 3}, {{}, 3},             {{"q"}, 6}};
  for (const Case& c : cases) {
    GetException command;
    EXPECT_EQ(runCommand(command, lib, c.words).load, c.load) << c.words.size();
  }
  GetException missing;
  RunResult r = runCommand(missing, lib, {"4"});
  EXPECT_EQ(r.result, 2);
  EXPECT_EQ(r.out, "The device specified does not exist.\n");
}

}  // namespace
}  // namespace velkor::cli::infotest
