// SLOTCONFIG: its words, the slot map with and without SMP wiring, one
// slot, and the refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "InfoFixture.h"
#include "tests/support/Golden.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/cli/commands/SlotConfigCommand.h"
#include "velkor/model/ExpanderInfo.h"
#include "velkor/model/SES2EnclosureDevice.h"
#include "velkor/support/SmpCommand.h"

namespace velkor::cli::infotest {
namespace {

class SlotBox : public SES2EnclosureDevice {
 public:
  SlotBox(Adapter* adapter, Channel* channel, uint64_t id, std::vector<uint64_t> slots)
      : SES2EnclosureDevice(adapter, channel, id, "ACME", "BOX", "S1", "0110",
                            static_cast<EnumPhysicalDeviceState>(0), "") {
    deviceType_ = PHYSICAL_DEVICE_ENCLOSURE_SERVICES;
    slotDescriptors_ = std::move(slots);
    std::snprintf(enclosureLogicalID_, sizeof enclosureLogicalID_, "%s", "500605B0000ABCDE");
    setEnclosureID(0);
    setConnectorID(1);
    setConnectorName("CN1");
  }
  void expander(uint32_t id) {
    auto* e = new _Expander_Info;
    e->expanderIndex = id;
    e->deviceNumber = static_cast<uint32_t>(getAddr().getDeviceID());
    std::snprintf(e->WWID, sizeof e->WWID, "%s", "500605B000AB0000");
    addExpander(e);
  }
};

class SlotDrive : public Drive {
 public:
  SlotDrive(Adapter* adapter, Channel* channel, unsigned long device, int state, uint64_t slot)
      : Drive(adapter, channel, device, state) {
    enclosureID_ = 0;
    slotID_ = slot;
    connectorID_ = 1;
    connectorName_ = "CN1";
  }
};

// Expanders whose PHY 0 serves slot 0 and PHY 1 repeats it (FFh); slot 2
// is served by no PHY.
class WiredController : public InfoController {
 public:
  WiredController() : InfoController(false) {}
  Ret smpPassThrough(unsigned char function, unsigned int, SmpCommand& request, unsigned int,
                     unsigned int, char*) override {
    Buffer& r = request.getResponseData();
    if (r.getLength() == 0) return Ret(0);
    std::memset(r.getData(), 0, r.getLength());
    if (function == 0x00 && r.getLength() > 9) r.getData()[9] = 2;
    if (function == 0x10 && r.getLength() > 108) {
      const int phy = request.getSMPCommand().getData()[9];
      r.getData()[12] = 0x10;
      r.getData()[45] = 0x20;
      r.getData()[108] = phy == 0 ? 0 : 0xFF;
    }
    return Ret(0);
  }
};

struct SlotShape {
  bool smp = false;
  bool slots = true;
};

InfoSystem::Build slotTree(SlotShape shape) {
  return [shape](InfoSystem& s, Ret&) {
    InfoController* a = shape.smp ? new WiredController : new InfoController(false);
    s.addChild(a);
    a->setFeature(featSMPPassthrough, shape.smp ? 1 : 0);
    auto* channel = new SASChannel(a, 0, static_cast<EnumSpeed>(12));
    a->addChild(channel);
    channel->addChild(new SlotDrive(a, channel, 0, 1, 1));
    channel->addChild(new SlotDrive(a, channel, 1, 4, 3));
    auto* box = new SlotBox(a, channel, 5,
                            shape.slots ? std::vector<uint64_t>{3, 1, 0, 2} : std::vector<uint64_t>{});
    channel->addChild(box);
    box->expander(0);
  };
}

class SlotConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { resetGlobals(); }
};

TEST_F(SlotConfigTest, Words) {
  InfoLibrary lib(slotTree({}));
  struct Case {
    std::vector<std::string> words;
    int load;
  } cases[] = {{{"1"}, 3},          {{"1", "ALL"}, 3},      {{"1", "all", "map", "x"}, 0},
               {{"1", "0", "MAP"}, 0}, {{"1", "0", "3"}, 0},   {{"1", "0", "x"}, 3},
               {{"1", "0"}, 3},       {{"1", "x", "map"}, 3}, {{"1", "1", "0", "map"}, 3},
               {{"x"}, 6},            {{"2", "0", "map"}, 6}};
  for (const Case& c : cases) {
    SlotConfig command;
    std::string line;
    for (const auto& w : c.words) line += w + " ";
    EXPECT_EQ(runCommand(command, lib, c.words).load, c.load) << line;
  }
}

TEST_F(SlotConfigTest, MapsAndOneSlot) {
  struct Case {
    const char* name;
    SlotShape shape;
    std::vector<std::string> words;
    int result;
  } cases[] = {
      {"map without SMP", {}, {"1", "0", "map"}, 0},
      {"map with SMP wiring", {true}, {"1", "ALL", "MAP"}, 0},
      {"an empty slot", {}, {"1", "0", "2"}, 0},
      {"no such enclosure", {}, {"1", "4", "map"}, 2},
      {"no slots known", {false, false}, {"1", "0", "map"}, 2},
      {"no slots known, all", {false, false}, {"1", "all", "map"}, 2},
  };
  std::string all;
  for (const Case& c : cases) {
    InfoLibrary lib(slotTree(c.shape));
    SlotConfig command;
    RunResult r = runCommand(command, lib, c.words);
    EXPECT_EQ(r.result, c.result) << c.name;
    all += std::string("==== ") + c.name + "\n" + r.out;
  }
  EXPECT_GOLDEN(all, "velkor/commands/slotconfig.txt");

  // The drive of an occupied slot is shown with its full block.
  InfoLibrary lib(slotTree({}));
  SlotConfig one;
  RunResult r = runCommand(one, lib, {"1", "0", "3"});
  EXPECT_EQ(r.result, 0);
  EXPECT_NE(r.out.find("Hot Spare"), std::string::npos) << r.out;
  lib.controller()->setFeature(featSoftwareRAIDSupport, 1);
  SlotConfig refused;
  r = runCommand(refused, lib, {"1", "0", "map"});
  EXPECT_EQ(r.result, 2);
  EXPECT_EQ(r.out, "The requested feature is not supported on this controller.\n");
}

}  // namespace
}  // namespace velkor::cli::infotest
