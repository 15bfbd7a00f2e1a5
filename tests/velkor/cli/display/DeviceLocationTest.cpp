#include "velkor/cli/display/DeviceLocation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "tests/support/Golden.h"
#include "velkor/cli/display/DisplayStream.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Channel.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/SASConnector.h"
#include "velkor/model/SES2EnclosureDevice.h"

namespace velkor::cli {
namespace {

class PlacedDrive : public HardDrive {
 public:
  using HardDrive::HardDrive;
  void portMultiplier(int32_t multiplier, int32_t port) {
    sataMultiplierPort_ = multiplier;
    sataPort_ = port;
  }
};

class LocationController : public Adapter {
 public:
  explicit LocationController(bool vantle) {
    setFeatures(std::make_unique<AdapterFeatures>());
    setFeature(featVantleArrayController, vantle ? 1 : 0);
  }
  ~LocationController() override { deleteAllChildren(); }
};

// Two connectors named alike but for case (a later name match must win);
// connector 0 carries the lanes of channel 0, devices 2 and 3 (lane ids 5
// and 6). Channel 1 is a SCSI channel.
struct LocationTree {
  LocationController adapter;
  SASChannel* channel;
  SCSIChannel* scsi;

  explicit LocationTree(bool vantle) : adapter(vantle) {
    channel = new SASChannel(&adapter, 0, static_cast<EnumSpeed>(12));
    adapter.addChild(channel);
    scsi = new SCSIChannel(&adapter, 1, 7, static_cast<EnumSpeed>(0));
    adapter.addChild(scsi);
    const char* names[] = {"cn1", "CN1"};
    for (int id = 0; id < 2; ++id) {
      auto* connector = new SASConnector;
      connector->connectorID = id;
      std::snprintf(connector->connectorName, sizeof connector->connectorName, "%s", names[id]);
      adapter.addChild(connector);
      if (id == 0) {
        for (int lane = 0; lane < 2; ++lane) {
          auto* info = new SASLaneInfo;
          info->channelID = 0;
          info->deviceID = 2 + lane;
          info->laneID = 5 + lane;
          connector->addChild(info);
        }
      }
    }
  }

  PlacedDrive* drive(unsigned long id) {
    auto* d = new PlacedDrive(&adapter, channel, id, 1000, PHYSICAL_DEVICE_READY, "V", "M", "S",
                              "F", false, static_cast<EnumHardDriveCacheMode>(0), false, false,
                              false, "", false);
    channel->addChild(d);
    return d;
  }

  SES2EnclosureDevice* enclosure(unsigned long id, Channel* on = nullptr,
                                 const char* model = "ENCL") {
    if (on == nullptr) on = channel;
    auto* e =
        new SES2EnclosureDevice(&adapter, on, id, "V", model, "S", "F", PHYSICAL_DEVICE_READY, "");
    on->addChild(e);
    return e;
  }
};

std::string describe(const PhysicalDevice* device, const char* what) {
  StringDisplayStream out;
  CONFIGOUT = &out;
  printLocationLines(device);
  CONFIGOUT = standardOutputStream();
  char buffer[512] = {};
  const char* list = getPhysicalDeviceLocationString(device, buffer);
  return std::string("# ") + what + "\n" + out.text() + "LIST: " + (list ? list : "(null)") + "\n";
}

std::string placeDevices(bool vantle) {
  LocationTree tree(vantle);
  std::string all;
  PlacedDrive* d = tree.drive(0);
  d->setEnclosureID(1);
  d->setSlotID(4);
  all += describe(d, "enclosure and slot, no connector list, no name");
  d = tree.drive(1);
  d->setEnclosureID(0);
  d->setSlotID(3);
  d->setConnectorName("CN1");
  d->setConnectorIDVec(0);
  d->setConnectorIDVec(1);
  d->setConnectorIDVec(7);
  all += describe(d, "enclosure and slot, named connectors, one unknown");
  d = tree.drive(2);
  d->setSlotID(3);
  d->setConnectorIDVec(0);
  d->setConnectorIDVec(1);
  all += describe(d, "slot without enclosure, on a lane");
  d = tree.drive(0x10003);
  d->setConnectorName("CN1");
  all += describe(d, "lane of another LUN's target; name of both connectors");
  d = tree.drive(9);
  d->portMultiplier(2, 1);
  all += describe(d, "port multiplier");
  d = tree.drive(10);
  d->setConnectorIDVec(1);
  all += describe(d, "only a connector list");
  all += describe(tree.drive(11), "nowhere");

  SES2EnclosureDevice* e = tree.enclosure(20);
  e->setConnectorID(1);
  e->setEnclosureID(3);
  e->setConnectorName("cn1");
  all += describe(e, "enclosure on a known connector");
  e = tree.enclosure(21);
  e->setConnectorID(1);
  all += describe(e, "enclosure on a known connector, no enclosure id");
  e = tree.enclosure(22);
  e->setConnectorID(9);
  e->setConnectorName("X9");
  e->setEnclosureID(2);
  all += describe(e, "enclosure on an unknown connector");
  e = tree.enclosure(23);
  e->setConnectorID(9);
  e->setConnectorName("Not Applicable");
  all += describe(e, "enclosure without connector");
  e = tree.enclosure(24, nullptr, "virtual sgpio");
  e->setConnectorID(1);
  e->setEnclosureID(3);
  all += describe(e, "sideband enclosure");
  e = tree.enclosure(25, tree.scsi);
  e->setConnectorID(1);
  e->setEnclosureID(3);
  e->setConnectorName("Not Applicable");
  all += describe(e, "enclosure on a SCSI channel");
  return all;
}

TEST(DeviceLocation, DevicesOnBothControllerLines) {
  EXPECT_GOLDEN(placeDevices(false), "velkor/display/location_other.txt");
  EXPECT_GOLDEN(placeDevices(true), "velkor/display/location_vantle.txt");
}

TEST(DeviceLocation, TargetAndLunOfDeviceIds) {
  const struct {
    unsigned long id;
    int target, lun;
  } cases[] = {{0x00010005, 5, 1}, {0x7FFFFFFF, 65535, 32767}, {0, 0, 0}};
  for (const auto& c : cases) {
    int lun = -1;
    EXPECT_EQ(devID2TL(c.id, &lun), c.target) << c.id;
    EXPECT_EQ(lun, c.lun) << c.id;
  }
}

TEST(DeviceLocation, ConnectorNameOrNotAvailable) {
  LocationTree tree(false);
  char name[64] = "stale";
  getReportedLocation(&tree.adapter, 1, name);
  EXPECT_STREQ(name, "CN1");
  getReportedLocation(&tree.adapter, 4, name);
  EXPECT_STREQ(name, "Not Available");
  getReportedLocation(nullptr, 0, name);
  EXPECT_STREQ(name, "Not Available");
}

TEST(DeviceLocation, NoControllerNoLocation) {
  HardDrive loose;
  char buffer[512] = {};
  EXPECT_EQ(getPhysicalDeviceLocationString(&loose, buffer), nullptr);
  EXPECT_EQ(getPhysicalDeviceLocationString(nullptr, buffer), nullptr);
}

}  // namespace
}  // namespace velkor::cli
