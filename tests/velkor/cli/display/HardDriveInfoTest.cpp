#include "velkor/cli/display/HardDriveInfo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "velkor/cli/base/Globals.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Channel.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/SASConnector.h"

namespace velkor::cli {
namespace {

class SummaryDrive : public HardDrive {
 public:
  using HardDrive::HardDrive;
  void portMultiplier(int32_t multiplier, int32_t port) {
    sataMultiplierPort_ = multiplier;
    sataPort_ = port;
  }
};

class SummaryController : public Adapter {
 public:
  explicit SummaryController(bool vantle) {
    setFeatures(std::make_unique<AdapterFeatures>());
    setFeature(featVantleArrayController, vantle ? 1 : 0);
  }
  ~SummaryController() override { deleteAllChildren(); }
};

struct DriveCase {
  const char* note;
  unsigned long device;
  int state;
  int spareType;
  std::vector<int32_t> spareList;
  int interfaceType;
  bool ssd;
  uint64_t enclosure, slot;
  int multiplier;  // -1: none
};

std::string summaries(bool vantle, const std::vector<DriveCase>& cases) {
  SummaryController adapter(vantle);
  auto* channel = new SASChannel(&adapter, 0, static_cast<EnumSpeed>(12));
  adapter.addChild(channel);
  // A connector that is itself the end point of channel 0, device 6.
  auto* connector = new SASConnector;
  connector->connectorID = 2;
  connector->channelID = 0;
  connector->deviceID = 6;
  connector->laneID = 3;
  adapter.addChild(connector);
  std::string all;
  for (const DriveCase& c : cases) {
    auto* d = new SummaryDrive(&adapter, channel, c.device, 2097152,
                               static_cast<EnumPhysicalDeviceState>(c.state), "V", "M", "SER-1",
                               "F", false, static_cast<EnumHardDriveCacheMode>(0), false, false,
                               false, "", false);
    channel->addChild(d);
    d->blockSize_ = 512;
    d->setSpareTypeProperty(static_cast<EnumSpareType>(c.spareType));
    d->setSpareList(c.spareList);
    d->setInterfaceType(static_cast<EnumChannelType>(c.interfaceType));
    d->nonSpinning_ = c.ssd;
    d->setEnclosureID(c.enclosure);
    d->setSlotID(c.slot);
    d->vantleArrayHDStatus_ = "Offline";
    if (c.multiplier >= 0) d->portMultiplier(c.multiplier, 5);
    StringDisplayStream out;
    CONFIGOUT = &out;
    printHardDriveInfo(d);
    CONFIGOUT = standardOutputStream();
    all += std::string("# ") + c.note + "\n" + out.text();
  }
  return all;
}

constexpr uint64_t kUnset = 0x7FFFFFFF;

TEST(HardDriveInfo, SummaryLinesByStateAndLocation) {
  const std::vector<DriveCase> cases = {
      {"online SAS HDD in enclosure 1, slot 4", 0, 1, 0, {}, 4, false, 1, 4, -1},
      {"failed, placed by slot", 1, 2, 0, {}, 4, false, 1, 5, -1},
      {"failed, not placed", 2, 2, 0, {}, 1, false, kUnset, kUnset, -1},
      {"ready SATA SSD, not placed", 3, 0, 0, {}, 6, true, kUnset, kUnset, -1},
      {"port multiplier, failed state kept", 4, 2, 0, {}, 1, false, kUnset, kUnset, 1},
      {"connector end point", 6, 1, 0, {}, 7, false, kUnset, kUnset, -1},
      {"pooled spare", 7, 4, 2, {0, 1}, 4, false, 1, 7, -1},
      {"dedicated spare", 8, 4, 2, {0}, 4, false, 1, 8, -1},
      {"auto replace spare", 9, 4, 4, {}, 4, false, 1, 9, -1},
      {"global spare wins over pool", 10, 4, 1, {0, 1}, 4, false, 1, 10, -1},
      {"plain hot spare", 11, 4, 0, {}, 0, false, 1, 11, -1},
      {"unknown state", 12, 99, 0, {}, 4, false, 1, 12, -1},
  };
  EXPECT_GOLDEN(summaries(false, cases), "velkor/display/drive_summary_other.txt");
  // The second line names an unknown state with the drive's own status text.
  EXPECT_GOLDEN(summaries(true, {cases[0], cases.back()}),
                "velkor/display/drive_summary_vantle.txt");
}

TEST(HardDriveInfo, MissingDriveTracedOnlyInDebug) {
  HardDrive loose;
  for (int debug : {0, 1}) {
    ORYX_DEBUG = debug;
    StringDisplayStream out;
    CONFIGOUT = &out;
    printHardDriveInfo(nullptr);
    printHardDriveInfo(&loose);
    CONFIGOUT = standardOutputStream();
    EXPECT_EQ(out.text(), debug ? "object not found\nobject not found\n" : "");
  }
  ORYX_DEBUG = 0;
}

}  // namespace
}  // namespace velkor::cli
