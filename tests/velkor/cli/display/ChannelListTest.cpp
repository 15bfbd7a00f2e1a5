#include "velkor/cli/display/ChannelList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "tests/velkor/cli/display/DeviceBlockFixture.h"
#include "velkor/model/OtherDevices.h"
#include "velkor/model/SASPhy.h"
#include "velkor/model/SES2EnclosureDevice.h"

namespace velkor::cli {
namespace {

using fixture::captureDisplay;
using fixture::Controller;
using fixture::Drive;

class ListedEnclosure : public SES2EnclosureDevice {
 public:
  ListedEnclosure(Adapter* adapter, Channel* channel, uint64_t id, bool direct)
      : SES2EnclosureDevice(adapter, channel, id, "ACME", "JBOD", "E1", "1",
                            static_cast<EnumPhysicalDeviceState>(0), "") {
    deviceType_ = PHYSICAL_DEVICE_ENCLOSURE_SERVICES;
    isDirectAttached = direct;
  }
};

class ListedTape : public TapeDrive {
 public:
  using TapeDrive::TapeDrive;
  void linkRates(int negotiated, int maximum, uint64_t phyId) {
    auto* phy = new SASPhy;
    phy->getAddr2().setSASPhyID(phyId);
    phy->negPhyLinkRate = static_cast<EnumSASNegotiatedLinkRate>(negotiated);
    phy->progMaxPhyLinkRate = static_cast<EnumSASProgrammedLinkRate>(maximum);
    addChild(phy);
  }
};

// A drive with the identity lines only (the device block has its own
// tests); its block shows where the list handed it.
Drive* listedDrive(Controller& adapter, Channel* channel, unsigned long id) {
  auto* d = new Drive(&adapter, channel, id, 1);
  channel->addChild(d);
  return d;
}

TEST(ChannelList, ChannelsOfFirstFamilyControllers) {
  Controller adapter(false);
  auto* scsi = new SCSIChannel(&adapter, 0, 7, static_cast<EnumSpeed>(7));
  auto* sata = new SATAChannel(&adapter, 1, static_cast<EnumSpeed>(302), 4);
  auto* second = new SASChannel(&adapter, 2, static_cast<EnumSpeed>(12));
  auto* enclosuresOnly = new SASChannel(&adapter, 3, static_cast<EnumSpeed>(12));
  auto* skippedOnly = new SASChannel(&adapter, 4, static_cast<EnumSpeed>(12));
  const std::vector<Channel*> channels = {scsi, sata, second, enclosuresOnly, skippedOnly};
  for (Channel* c : channels) adapter.addChild(c);
  // Out of order on purpose: the list shows devices by device id.
  listedDrive(adapter, scsi, 3);
  listedDrive(adapter, scsi, 1);
  auto* tape = new ListedTape(&adapter, scsi, 5, "V", "LTO", "T", "1", "");
  scsi->addChild(tape);
  second->addChild(new ListedEnclosure(&adapter, second, 9, false));
  listedDrive(adapter, second, 1);  // channel 2 has no heading of its own
  enclosuresOnly->addChild(new ListedEnclosure(&adapter, enclosuresOnly, 1, true));
  listedDrive(adapter, skippedOnly, 255);

  std::string all;
  for (Channel* c : channels) {
    all += captureDisplay([&] { printChannel(&adapter, c); });
  }
  EXPECT_GOLDEN(all, "velkor/display/channels_other.txt");
}

TEST(ChannelList, ChannelsOfSecondLineControllers) {
  Controller adapter(true);
  auto* scsi = new SCSIChannel(&adapter, 0, 7, static_cast<EnumSpeed>(7));
  adapter.addChild(scsi);
  auto* tape = new ListedTape(&adapter, scsi, 0x00020004, "V", "LTO", "  T9 ", "1", "");
  tape->statusText = "OK";
  tape->linkRates(11, 11, 1);
  tape->linkRates(10, 11, 0);
  scsi->addChild(tape);
  auto* bare = new ListedTape(&adapter, scsi, 6, "V", "LTO", "", "1", "");
  bare->statusText = "Offline";
  scsi->addChild(bare);
  EXPECT_GOLDEN(captureDisplay([&] { printChannel(&adapter, scsi); }),
                "velkor/display/channels_vantle.txt");
}

TEST(ChannelList, FlatListNumbersByPosition) {
  Controller adapter(false);
  auto* sas = new SASChannel(&adapter, 0, static_cast<EnumSpeed>(12));
  adapter.addChild(sas);
  listedDrive(adapter, sas, 0);
  listedDrive(adapter, sas, 0xFFFFFFFF);  // skipped, but its place counts
  sas->addChild(new ListedEnclosure(&adapter, sas, 0x20, true));
  const std::string text = captureDisplay([&] { printSASPhysicalDevices(&adapter); });
  // The skipped entry sorts last; the enclosure takes position 1.
  EXPECT_NE(text.find("      Device #0\n         Device is a Hard drive\n"), std::string::npos);
  EXPECT_NE(text.find("      Device #1\n         Device is an Enclosure Services Device\n"),
            std::string::npos);
  EXPECT_EQ(text.find("Device #2"), std::string::npos);
  EXPECT_EQ(text.find("No physical drives attached"), std::string::npos);

  Controller empty(false);
  auto* lonely = new SASChannel(&empty, 0, static_cast<EnumSpeed>(12));
  empty.addChild(lonely);
  listedDrive(empty, lonely, 0xFFFFFFFF);
  EXPECT_EQ(captureDisplay([&] { printSASPhysicalDevices(&empty); }),
            "      No physical drives attached\n");
}

TEST(ChannelList, FlatListGapAfterSkippedEntry) {
  Controller adapter(false);
  auto* first = new SASChannel(&adapter, 0, static_cast<EnumSpeed>(12));
  auto* second = new SASChannel(&adapter, 1, static_cast<EnumSpeed>(12));
  adapter.addChild(first);
  adapter.addChild(second);
  listedDrive(adapter, first, 0xFFFFFFFF);
  listedDrive(adapter, second, 2);
  const std::string text = captureDisplay([&] { printSASPhysicalDevices(&adapter); });
  EXPECT_EQ(text.find("Device #0"), std::string::npos);
  EXPECT_EQ(text.rfind("      Device #1\n", 0), 0u) << text;
}

}  // namespace
}  // namespace velkor::cli
