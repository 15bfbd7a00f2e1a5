#include "FixtureTree.h"

#include <string>

#include "velkor/model/Adapter.h"
#include "velkor/model/Array.h"
#include "velkor/model/Channel.h"
#include "velkor/model/Chunk.h"
#include "velkor/model/DeviceAlerts.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/model/SASConnector.h"
#include "velkor/model/SASPhy.h"
#include "velkor/model/SES2EnclosureDevice.h"
#include "velkor/model/SESElement.h"

namespace modeltest {

namespace {

// A controller whose properties a test may set, as the back end does.
class FixtureAdapter : public Adapter {
 public:
  FixtureAdapter(int id, int adapterType, bool secondLine) {
    setFeatures(std::make_unique<AdapterFeatures>());
    setAdapterType(static_cast<EnumAdapterType>(adapterType));
    getAddr2().setKestlibType(KESTLIB_TYPE_VELK);
    getAddr2().setAdapterID(static_cast<uint64_t>(id));
    getAddr2().setAppName("velkor");
    setFeature(featRaid0, 1);
    setFeature(featRaid5, 1);
    setFeature(featBkgrndScrubInDays, 30);
    if (secondLine) setFeature(featVantleArrayController, 1);
    setFirmwareVersion(secondLine ? "5.10" : "7.20 \"B\" & <rc>");
    setText(biosVersion_, "7.20");
    setText(deviceDriverVersion_, "1.2-3");
    setLimit(kLimitMaxLogicalDrives, 64);
    setLimit(kLimitMaxChannels, 2);
    physicalSlot_ = id + 1;
    cacheRatio_ = "10/90";
    const uint8_t wwn[8] = {0x50, 0x00, 0x0d, 0x1e, 0x00, 0x00, 0x00, 0x10};
    setOnBoardExpandersWWN(0, wwn);
    setText(deviceVendor_, "VENDOR");
    setText(deviceName_, "RC-8");
  }
  // Alerts are made for the back end's classes; the fixture stands in for them.
  bool isInstanceOf(const char* n) const override {
    return std::string(n) == "VelkAdapter" || Adapter::isInstanceOf(n);
  }
};

class FixtureDrive : public HardDrive {
 public:
  using HardDrive::HardDrive;
  bool isInstanceOf(const char* n) const override {
    return std::string(n) == "VelkHardDrive" || HardDrive::isInstanceOf(n);
  }
};

HardDrive* drive(Adapter* a, Channel* ch, unsigned long id, uint64_t size, const char* serial) {
  auto* d = new FixtureDrive(a, ch, id, size, PHYSICAL_DEVICE_READY, "VENDR", "MODEL 9000", serial,
                             "FW01", false, static_cast<EnumHardDriveCacheMode>(1), true, true,
                             false, "FRU", true);
  d->blockSize_ = 512;
  d->setWWN0(0x5000c500);
  d->setWWN1(0x12345678);
  return d;
}

SASPhy* phy(uint64_t id, const char* address, const char* attached) {
  return new SASPhy(
      id, address, 0, 8, 4, attached, 8, 0, static_cast<EnumSASDeviceType>(1),
      static_cast<EnumSASNegotiatedLinkRate>(10), static_cast<EnumSASNegotiatedLinkRate>(10),
      static_cast<EnumSASProgrammedLinkRate>(8), static_cast<EnumSASProgrammedLinkRate>(10),
      static_cast<EnumSASHardwareLinkRate>(8), static_cast<EnumSASHardwareLinkRate>(10), 1, false,
      0, static_cast<EnumSASRoutingType>(0), 0, 0, 0, 0, 0);
}

void firstController(TestSystem& s) {
  auto* a = new FixtureAdapter(0, 0x500, false);
  s.addChild(a);
  auto* sas = new SASChannel(a, 0, static_cast<EnumSpeed>(12));
  a->addChild(sas);
  auto* sata = new SATAChannel(a, 1, static_cast<EnumSpeed>(6), 4);
  a->addChild(sata);

  HardDrive* d0 = drive(a, sas, 0, 2000000, "S0");
  HardDrive* d1 = drive(a, sas, 1, 2000000, "S1");
  HardDrive* spare = drive(a, sas, 2, 2000000, "S2 & spare");
  HardDrive* d3 = drive(a, sata, 0, 1000000, "S3");
  d0->setEnclosureID(1);
  d0->setSlotID(4);
  for (HardDrive* d : {d0, d1, spare}) sas->addChild(d);
  sata->addChild(d3);
  d0->addChild(phy(0, "5000C50000000001", "500605B000000000"));
  d1->addChild(phy(0, "5000C50000000002", "500605B000000001"));

  auto* array = new Array(a, 0, 4000000, 1000000, 0);
  array->arrayName_ = "A";
  array->setRaidLevelFeature(5, 1);
  a->addChild(array);
  a->addArray(array);

  auto* ld0 =
      new BasicLogicalDrive(a, array, 0, LD_OPTIMAL, static_cast<EnumRaidLevel>(1), 500000, 500000,
                            false, static_cast<EnumLogicalDriveCacheMode>(1), false, false);
  ld0->setName("R&D <mirror>");
  ld0->blockSize_ = 512;
  auto* ld1 =
      new BasicLogicalDrive(a, array, 1, LD_DEGRADED, static_cast<EnumRaidLevel>(0), 800000, 0,
                            false, static_cast<EnumLogicalDriveCacheMode>(0), true, false);
  ld1->blockSize_ = 512;
  a->addChild(ld0);
  a->addChild(ld1);
  for (HardDrive* d : {d0, d1}) {
    d->addChild(new Chunk(d, ld0, 128, 500000, static_cast<EnumChunkType>(1), 0,
                          static_cast<EnumChunkState>(0), 0x7FFFFFFF, 0x7FFFFFFF));
    ld0->addChild(new Chunk(d, ld0, 128, 500000, static_cast<EnumChunkType>(1), 0,
                            static_cast<EnumChunkState>(0), 0x7FFFFFFF, 0x7FFFFFFF));
  }
  d3->addChild(new Chunk(d3, ld1, 128, 800000, static_cast<EnumChunkType>(1), 0,
                         static_cast<EnumChunkState>(0), 0x7FFFFFFF, 0x7FFFFFFF));
  ld1->addChild(new Chunk(d3, ld1, 128, 800000, static_cast<EnumChunkType>(1), 0,
                          static_cast<EnumChunkState>(0), 0x7FFFFFFF, 0x7FFFFFFF));
  ld0->addAssignedSpare(spare);

  auto* connector = new SASConnector;
  connector->connectorID = 0;
  connector->setPendingFunctionalMode(CONN_MODE_RAID_HIDE_RAW);
  std::snprintf(connector->connectorName, sizeof connector->connectorName, "CN0");
  a->addChild(connector);
  for (int lane = 0; lane < 2; ++lane) {
    auto* l = new SASLaneInfo;
    l->channelID = 0;
    l->deviceID = lane;
    l->laneID = lane;
    l->phyID = lane;
    connector->addChild(l);
  }
  a->addChild(phy(0, "500605B000000000", "5000C50000000001"));

  // An enclosure on the SAS channel with a slot (holding drive 0) and a fan.
  auto* enclosure = new SES2EnclosureDevice(a, sas, 9, "ENCL", "JBOD 12", "E0", "0100",
                                            PHYSICAL_DEVICE_READY, "FRU");
  sas->addChild(enclosure);
  auto* slot = new SESDeviceSAS(0x00000001, "Slot 00", 6);
  slot->sas.eip = true;
  slot->sas.bayNumber = 0;
  slot->sas.numPhys = 1;
  enclosure->addChild(slot);
  slot->addChild(phy(0, "5000C50000000001", "500605B000000000"));
  enclosure->addChild(new SESElement(0x00020C01, "Fan 1", 3));

  DeviceAlerts::create(a, a, {}, "Cache disabled", static_cast<EnumDeviceAlertLevel>(1), 12);
  DeviceAlerts::create(d0, a, {}, "Drive is being sanitized", static_cast<EnumDeviceAlertLevel>(2),
                       7);
  DeviceAlerts::create(d0, a, {}, "Second alert with the same code",
                       static_cast<EnumDeviceAlertLevel>(3), 7);
}

void secondController(TestSystem& s) {
  auto* a = new FixtureAdapter(1, 0x500, true);
  s.addChild(a);
  auto* sas = new SASChannel(a, 0, static_cast<EnumSpeed>(12));
  a->addChild(sas);
  HardDrive* d = drive(a, sas, 0, 4000000, "T0");
  sas->addChild(d);
  auto* ld =
      new BasicLogicalDrive(a, nullptr, 0, LD_OPTIMAL, static_cast<EnumRaidLevel>(0), 1000000, 0,
                            false, static_cast<EnumLogicalDriveCacheMode>(1), false, false);
  ld->blockSize_ = 4096;
  a->addChild(ld);
}

}  // namespace

std::unique_ptr<TestSystem> buildFixtureTree() {
  auto s = std::make_unique<TestSystem>();
  s->setBuildVersion("Version 1.05.00 (10500)");
  firstController(*s);
  secondController(*s);
  return s;
}

}  // namespace modeltest
