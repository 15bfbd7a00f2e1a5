// PHYERRORLOG and EXPANDERLIST over small trees: the word forms, the drive
// log reads and their outcomes, the refusals, and the expander list layout.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "InfoFixture.h"
#include "tests/support/Golden.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/cli/base/ResultCodes.h"
#include "velkor/cli/commands/PhyCommands.h"
#include "velkor/model/ExpanderInfo.h"
#include "velkor/model/SES2EnclosureDevice.h"
#include "velkor/support/SCSICommand.h"

namespace velkor::cli::infotest {
namespace {

// A drive whose PHY log read the test scripts.
class LogDrive : public Drive {
 public:
  LogDrive(Adapter* adapter, Channel* channel, unsigned long device, int state, int kind)
      : Drive(adapter, channel, device, state) {
    setInterfaceType(static_cast<EnumChannelType>(kind));
  }
  Ret scsiPassThruCommand(SCSICommand& command) override {
    ++reads;
    command.setScsiStatus(scsiStatus);
    Buffer page(512);
    std::memset(page.getData(), 0, 512);
    // One SATA event counter: id 0x001, two bytes, value 7.
    page.getData()[4] = 0x01;
    page.getData()[5] = 0x10;
    page.getData()[6] = 7;
    command.setReadData(page);
    return answer;
  }
  uint32_t scsiStatus = 0;
  Ret answer{0};
  int reads = 0;
};

class ExpanderBox : public SES2EnclosureDevice {
 public:
  ExpanderBox(Adapter* adapter, Channel* channel, uint64_t id)
      : SES2EnclosureDevice(adapter, channel, id, "ACME", "BOX", "S1", "0110",
                            static_cast<EnumPhysicalDeviceState>(0), "") {
    deviceType_ = PHYSICAL_DEVICE_ENCLOSURE_SERVICES;
  }
  void expander(uint32_t id, uint32_t channel, uint32_t device, const char* sas) {
    auto* e = new _Expander_Info;
    e->expanderIndex = id;
    e->channelID = channel;
    e->deviceID = device;
    e->connectorID = 1;
    std::snprintf(e->WWID, sizeof e->WWID, "%s", sas);
    std::snprintf(e->vendor, sizeof e->vendor, "%s", "EXPVEND");
    std::snprintf(e->product, sizeof e->product, "%s", "EXP-24");
    std::snprintf(e->revision, sizeof e->revision, "%s", "0204");
    addExpander(e);
  }
};

// A controller whose expanders answer SMP requests: REPORT GENERAL with two
// PHYs, REPORT PHY ERROR LOG accepted for each.
class SmpController : public InfoController {
 public:
  explicit SmpController(bool vantle) : InfoController(vantle) {}
  Ret getExpanderCount() override {
    numberOfExpanders_ = 2;
    return Ret(0);
  }
  Ret smpPassThrough(unsigned char function, unsigned int expander, SmpCommand& request,
                     unsigned int enclosure, unsigned int, char* connectorName) override {
    requests.push_back({function, expander, enclosure, connectorName});
    Buffer& response = request.getResponseData();
    if (response.getLength() > 9) {
      std::memset(response.getData(), 0, response.getLength());
      response.getData()[0] = 0x41;
      response.getData()[1] = function;
      if (function == 0x00) response.getData()[9] = 2;
    }
    return Ret(0);
  }
  struct Request {
    unsigned function, expander, enclosure;
    std::string connector;
  };
  std::vector<Request> requests;
};

struct Shape {
  bool vantle = false;
  bool smp = true;
  bool expanders = true;
};

InfoSystem::Build phyTree(Shape shape) {
  return [shape](InfoSystem& s, Ret&) {
    auto* a = new SmpController(shape.vantle);
    s.addChild(a);
    a->setFeature(featSMPPassthrough, shape.smp ? 1 : 0);
    auto* channel = new SASChannel(a, 0, static_cast<EnumSpeed>(12));
    a->addChild(channel);
    channel->addChild(new LogDrive(a, channel, 0, 1, 1));  // SATA
    channel->addChild(new LogDrive(a, channel, 1, 1, 4));  // SAS
    channel->addChild(new LogDrive(a, channel, 2, 2, 1));  // failed
    channel->addChild(new LogDrive(a, channel, 3, 1, 3));  // neither
    auto* box = new ExpanderBox(a, channel, 5);
    box->setEnclosureID(2);
    box->setConnectorName("CN1");
    if (shape.expanders) {
      box->expander(0, 0, 5, "500605B000AB0000");
      box->expander(1, 0, 6, "500605B000AB0100");
    }
    channel->addChild(box);
  };
}

LogDrive* driveAt(InfoLibrary& lib, int device) {
  return static_cast<LogDrive*>(
      lib.getCurrentSystem()->getObject(0, 0x7FFFFFFF, 0x7FFFFFFF, 0, device));
}

class PhyCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGlobals();
    prompt = 0;  // as with noprompt: nothing is asked
  }
};

TEST_F(PhyCommands, PhyErrorLogWords) {
  InfoLibrary first(phyTree({}));
  InfoLibrary second(phyTree({true}));
  struct Case {
    bool vantle;
    std::vector<std::string> words;
    int load;
  } cases[] = {
      {false, {"1"}, 0},
      {false, {"1", "device", "all"}, 0},
      {false, {"1", "DEVICE", "ALL", "x"}, 3},
      {false, {"1", "DEVICE", "x"}, 3},
      {false, {"1", "DEVICE", "0"}, 3},
      {false, {"1", "DEVICE", "0", "1"}, 0},
      {false, {"1", "DEVICE", "0", "1", "2"}, 3},
      {false, {"1", "EXPANDER", "0", "PHY", "ALL"}, 0},
      {false, {"1", "Expander", "0", "PHY", "3"}, 0},
      {false, {"1", "EXPANDER", "0", "PHY"}, 3},
      {false, {"1", "EXPANDER", "0", "PHY", "3", "4"}, 3},
      {false, {"1", "ENCLOSURE", "0", "5", "EXPANDER", "0", "PHY", "ALL"}, 0},
      {false, {"1", "ENCLOSURE", "0", "5", "0", "PHY", "ALL"}, 3},
      {true, {"1", "EXPANDER", "0", "PHY", "ALL"}, 3},
      // Without its connector number the channel is read as one.
      {true, {"1", "ENCLOSURE", "0", "5", "EXPANDER", "0", "PHY", "ALL"}, 3},
      {true, {"1", "ENCLOSURE", "1", "0", "5", "EXPANDER", "0", "PHY", "ALL"}, 0},
      {false, {"1", "FOO"}, 3},
      {false, {"2"}, 6},
      {false, {"x"}, 6},
      {false, {}, 3},
      {false, {"1", "a", "b", "c", "d", "e", "f", "g", "h", "i"}, 3},
  };
  for (const Case& c : cases) {
    PhyErrorLog command;
    std::string line;
    for (const auto& w : c.words) line += w + " ";
    EXPECT_EQ(runCommand(command, c.vantle ? second : first, c.words).load, c.load) << line;
  }
}

TEST_F(PhyCommands, PhyErrorLogOfOneDrive) {
  struct Case {
    const char* name;
    int device;
    uint32_t scsiStatus;
    int answer;
    int result;
    const char* printedStart;
    bool failureLine;
  } cases[] = {
      {"SATA log read", 0, 0, 0, kResultLibraryFailure, "\nPhysical Device Information", false},
      {"drive answered with a SCSI status", 0, 2, 0, 1, "", false},
      {"pass-through failed", 1, 0, Ret::kApiFailure, kResultLibraryFailure, "", true},
      {"failed drive", 2, 0, 0, 2,
       "Cannot issue drive PHY error log command to a failed drive, channel: 0 device: 2\n", false},
      {"neither SAS nor SATA", 3, 0, 0, 2, "Interface type not supported.\n", false},
      {"an enclosure", 5, 0, 0, 2, "Device is not a hard drive. Aborting.\n", false},
      {"missing", 9, 0, 0, 2, "The device specified does not exist.\n", false},
  };
  for (const Case& c : cases) {
    InfoLibrary lib(phyTree({}));
    if (c.device < 4) {
      driveAt(lib, c.device)->scsiStatus = c.scsiStatus;
      driveAt(lib, c.device)->answer = Ret(c.answer);
    }
    PhyErrorLog command;
    RunResult r = runCommand(command, lib, {"1", "DEVICE", "0", std::to_string(c.device)});
    EXPECT_EQ(r.result, c.result) << c.name;
    EXPECT_EQ(r.out.find(c.printedStart), 0u) << c.name << "\n" << r.out;
    EXPECT_EQ(r.out.find("Drive PHY error command failed for drive, channel: 0 device: ") !=
                  std::string::npos,
              c.failureLine)
        << c.name;
    if (c.result == kResultLibraryFailure) EXPECT_EQ(returnCodes.GetReturnCode(), c.answer);
  }
}

TEST_F(PhyCommands, PhyErrorLogOfAllDrivesGoesOnPastEachFailure) {
  InfoLibrary lib(phyTree({}));
  driveAt(lib, 1)->answer = Ret(Ret::kApiFailure);
  PhyErrorLog command;
  RunResult r = runCommand(command, lib, {"1", "DEVICE", "ALL"});
  EXPECT_EQ(r.result, 0);
  EXPECT_NE(r.out.find("Drive PHY error command failed for drive, channel: 0 device: 1\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("Cannot issue drive PHY error log command to a failed drive, channel: 0 "
                       "device: 2\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("Interface type not supported channel: 0 device: 3.\n"),
            std::string::npos);
  EXPECT_EQ(driveAt(lib, 0)->reads, 1);
  EXPECT_EQ(driveAt(lib, 2)->reads, 0);
  EXPECT_EQ(returnCodes.GetReturnCode(), Ret::kApiFailure);
}

TEST_F(PhyCommands, RefusalsWithoutSmpAndWithoutPhys) {
  InfoLibrary noSmp(phyTree({false, false}));
  PhyErrorLog expander;
  RunResult r = runCommand(expander, noSmp, {"1", "EXPANDER", "0", "PHY", "ALL"});
  EXPECT_EQ(r.result, 2);
  EXPECT_EQ(r.out,
            "Command is not supported as SMP feature is not available on this controller.\n");
  ExpanderList list;
  r = runCommand(list, noSmp, {"1"});
  EXPECT_EQ(r.result, 2);
  EXPECT_EQ(r.out,
            "Command is not supported as SMP feature is not available on this controller.\n");
  noSmp.controller()->setFeature(featSoftwareRAIDSupport, 1);
  ExpanderList softwareRaid;
  r = runCommand(softwareRaid, noSmp, {"1"});
  EXPECT_EQ(r.result, 2);
  EXPECT_EQ(r.out, "Command not supported for this controller\n");

  // The controller's own PHYs: the model offers no counters here.
  PhyErrorLog own;
  r = runCommand(own, noSmp, {"1"});
  EXPECT_EQ(r.result, kResultLibraryFailure);
  EXPECT_EQ(returnCodes.GetReturnCode(), Ret::kNotSupported);
}

TEST_F(PhyCommands, ExpanderPhysThroughSmp) {
  InfoLibrary lib(phyTree({}));
  auto* controller = static_cast<SmpController*>(lib.controller());
  PhyErrorLog all;
  RunResult r = runCommand(all, lib, {"1", "EXPANDER", "1", "PHY", "ALL"});
  EXPECT_EQ(r.result, 0) << r.out;
  const std::string separator = "\n" + std::string(97, '-') + "\n";
  size_t first = r.out.find(separator);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(r.out.find(separator, first + 1), std::string::npos);
  ASSERT_EQ(controller->requests.size(), 3u);
  EXPECT_EQ(controller->requests[0].function, 0x00u);
  EXPECT_EQ(controller->requests[1].function, 0x11u);
  EXPECT_EQ(controller->requests[2].function, 0x11u);
  EXPECT_EQ(controller->requests[2].expander, 1u);
  EXPECT_EQ(controller->requests[2].enclosure, 2u);
  EXPECT_EQ(controller->requests[2].connector, "CN1");

  struct Case {
    std::vector<std::string> words;
    int result;
    const char* out;
  } cases[] = {
      {{"1", "EXPANDER", "0", "PHY", "2"}, 1, "\nThe PHY Identifier does not exist\n"},
      {{"1", "EXPANDER", "7", "PHY", "ALL"}, 2, "\nInvalid Expander ID in the Command\n"},
      {{"1", "ENCLOSURE", "0", "5", "EXPANDER", "2", "PHY", "0"},
       2,
       "\nInvalid Expander ID in the Command\n"},
      {{"1", "ENCLOSURE", "0", "1", "EXPANDER", "0", "PHY", "0"},
       2,
       "The device specified is not an enclosure device.\n\n"},
  };
  for (const Case& c : cases) {
    PhyErrorLog command;
    r = runCommand(command, lib, c.words);
    EXPECT_EQ(r.result, c.result) << c.out;
    EXPECT_EQ(r.out, c.out);
  }
}

TEST_F(PhyCommands, ExpanderListLayout) {
  struct Case {
    const char* name;
    Shape shape;
    int result;
  } cases[] = {
      {"second line with two expanders", {true, true, true}, 0},
      {"second line without expanders", {true, true, false}, 2},
  };
  std::string all;
  for (const Case& c : cases) {
    InfoLibrary lib(phyTree(c.shape));
    ExpanderList command;
    RunResult r = runCommand(command, lib, {"1", "anything"});
    EXPECT_EQ(r.result, c.result) << c.name;
    all += std::string("==== ") + c.name + "\n" + r.out;
  }
  EXPECT_GOLDEN(all, "velkor/commands/expanderlist.txt");
}

}  // namespace
}  // namespace velkor::cli::infotest
