#include "velkor/cli/display/PhysicalDeviceSection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/Golden.h"
#include "tests/velkor/cli/display/DeviceBlockFixture.h"
#include "velkor/model/Chunk.h"
#include "velkor/model/OtherDevices.h"
#include "velkor/model/SASPhy.h"
#include "velkor/model/System.h"
#include "velkor/raidlib/KestlibPlugin.h"

namespace velkor::cli {
namespace {

using fixture::captureDisplay;
using fixture::Controller;
using fixture::Drive;

SASPhy* devicePhy(RaidObject* owner, uint64_t phyId, const char* address, const char* attached,
                  uint64_t attachedPhy) {
  auto* phy = new SASPhy;
  phy->getAddr2().setSASPhyID(phyId);
  phy->setSASaddress(address);
  phy->setAttachedSASaddress(attached);
  phy->attachedPhyID = attachedPhy;
  phy->negPhyLinkRate = static_cast<EnumSASNegotiatedLinkRate>(10);
  phy->negLinkRate = static_cast<EnumSASNegotiatedLinkRate>(9);
  phy->progMaxPhyLinkRate = static_cast<EnumSASProgrammedLinkRate>(11);
  owner->addChild(phy);
  return phy;
}

struct DeviceCase {
  const char* note;
  std::function<PhysicalDevice*(Controller&, Channel*)> make;
};

// Prints each case's device into one text, each under a marker line.
std::string printCases(Controller& adapter, Channel* channel,
                       const std::vector<DeviceCase>& cases) {
  std::string all;
  for (const DeviceCase& c : cases) {
    PhysicalDevice* device = c.make(adapter, channel);
    all += std::string("=== ") + c.note + "\n";
    all += captureDisplay([&] { printPhysicalDevice(&adapter, device, -1); });
  }
  return all;
}

Drive* addDrive(Controller& adapter, Channel* channel, unsigned long id, int state,
                unsigned long long blocks = 2097152) {
  auto* d = new Drive(&adapter, channel, id, state, blocks);
  channel->addChild(d);
  return d;
}

TEST(PhysicalDeviceSection, DevicesOfFirstFamilyControllers) {
  Controller adapter(false);
  adapter.setFeature(featPhysicalDeviceTemperatureSupport, 1);
  adapter.setFeature(featQuickstowSupport, 1);
  adapter.setFeature(featBootConnectorSupport, 1);
  adapter.setFeature(featSmartPoll, 1);
  adapter.smartPoll(2);
  adapter.sataNcq(true);
  adapter.reservedAtStart(2048);
  auto* channel = new SASChannel(&adapter, 0, static_cast<EnumSpeed>(12));
  adapter.addChild(channel);

  const std::vector<DeviceCase> cases = {
      {"online member with phys, chunks and a rebuilt WWN",
       [](Controller& a, Channel* ch) {
         Drive* d = addDrive(a, ch, 0, 1);
         d->speeds(403, 402);
         d->setInterfaceType(static_cast<EnumChannelType>(1));
         d->setEnclosureID(1);
         d->setSlotID(4);
         d->setSerialNumber("  SER 1  ");
         d->wwnWords(0x00C50050, 0x44332211);
         d->setPFAError(true);
         d->pfaWarnings = 2;
         d->pmSupportedStates_ = 3;
         d->pmState_ = 1;
         d->quickstowCapable_ = true;
         d->temperatureIsSupported_ = 1;
         d->recentTemperature_ = 25;
         d->sataNCQEnabled_ = true;
         d->onBootConnector_ = true;
         d->addChild(new Chunk(0, 0, 0, 1000000, 0, 0, static_cast<EnumChunkType>(0),
                               static_cast<EnumChunkState>(0), 0, 2));
         d->addChild(new Chunk(0, 0, 1000000, 2048, 0, 0, static_cast<EnumChunkType>(1),
                               static_cast<EnumChunkState>(0), 0, 2));
         devicePhy(d, 1, "5000C50011223345", "0000000000000000", 0);
         devicePhy(d, 0, "5000C50011223344", "500605B000000010", 7);
         d->controllerPhys({4, 5});
         return d;
       }},
      {"dedicated to three logical drives, with a reserved chunk",
       [](Controller& a, Channel* ch) {
         Drive* d = addDrive(a, ch, 1, 4);
         d->setSpareTypeProperty(static_cast<EnumSpareType>(2));
         d->setSpareList({1, 2, 3});
         d->temperatureIsSupported_ = 5;
         d->addChild(new Chunk(0, 1, 0, 1000, 0, 0, static_cast<EnumChunkType>(1),
                               static_cast<EnumChunkState>(0), 0, 1));
         return d;
       }},
      {"global spare with three list entries",
       [](Controller& a, Channel* ch) {
         Drive* d = addDrive(a, ch, 2, 4);
         d->setSpareTypeProperty(static_cast<EnumSpareType>(1));
         d->setSpareList({1, 2, 3});
         d->temperatureIsSupported_ = 2;
         return d;
       }},
      {"failed drive",
       [](Controller& a, Channel* ch) {
         Drive* d = addDrive(a, ch, 3, 2);
         d->speeds(403, 402);
         d->temperatureIsSupported_ = 3;
         return d;
       }},
      {"ready drive in transit to HBA mode holding metadata",
       [](Controller& a, Channel* ch) {
         Drive* d = addDrive(a, ch, 4, 0);
         d->driveInTransitToHBAMode_ = true;
         d->hasDeadMetaData_ = true;
         d->temperatureIsSupported_ = 4;
         return d;
       }},
      {"JBOD drive",
       [](Controller& a, Channel* ch) {
         Drive* d = addDrive(a, ch, 5, 1);
         d->jbod_ = true;
         return d;
       }},
      {"raw drive while polling is off for raw drives",
       [](Controller& a, Channel* ch) {
         Drive* d = addDrive(a, ch, 6, 10);
         d->rawDevice_ = true;
         return d;
       }},
      {"1048575 bytes free, odd block size, WWN rebuilt to 2..., serial NONE",
       [](Controller& a, Channel* ch) {
         Drive* d = addDrive(a, ch, 7, 0, 209715);
         d->blockSize_ = 5;
         d->wwnWords(0x20, 0x1);
         d->setSerialNumber("NONE");
         d->setFruNumber("FRU-9");
         d->writeCacheEnableSupported_ = false;
         return d;
       }},
      {"1048576 bytes free",
       [](Controller& a, Channel* ch) {
         Drive* d = addDrive(a, ch, 8, 0, 2048);
         d->setZonedType(SMR_HOST_MANAGED);
         d->unsupportedReason(1);
         return d;
       }},
      {"drive-managed SMR drive with an unsupported sector size",
       [](Controller& a, Channel* ch) {
         Drive* d = addDrive(a, ch, 9, 0);
         d->setZonedType(SMR_DRIVE_MANAGED);
         d->unsupportedReason(2);
         d->writeCacheEnable_ = static_cast<EnumHardDriveCacheMode>(1);
         return d;
       }},
      {"removable drive that also claims to be zoned",
       [](Controller& a, Channel* ch) {
         auto* d =
             new OtherDevice(&a, ch, 10, PHYSICAL_DEVICE_HARD_DRIVE, "V", "RDX", "R1", "1", "");
         d->setZonedType(SMR_HOST_MANAGED);
         ch->addChild(d);
         return d;
       }},
      {"tape drive",
       [](Controller& a, Channel* ch) {
         auto* d = new TapeDrive(&a, ch, 0x0001000B, "V", "LTO", "T1", "2", "");
         ch->addChild(d);
         return d;
       }},
  };
  EXPECT_GOLDEN(printCases(adapter, channel, cases), "velkor/display/devices_other.txt");
}

TEST(PhysicalDeviceSection, DevicesOfSecondLineControllers) {
  std::string all;
  {
    Controller adapter(true);
    adapter.mode(5);
    adapter.setFeature(featEncryptionSupport, 1);
    adapter.setFeature(featSealvaultVolatileKeySupport, 1);
    adapter.setFeature(featDriveErrorCounterSupport, 1);
    adapter.cryptoOfficer(true);
    auto* channel = new SASChannel(&adapter, 0, static_cast<EnumSpeed>(12));
    adapter.addChild(channel);
    const std::vector<DeviceCase> cases = {
        {"self-encrypting SSD with a state text of its own",
         [](Controller& a, Channel* ch) {
           Drive* d = addDrive(a, ch, 0, 20);
           d->vantleArrayHDStatus_ = "Offline (Locked)";
           d->unsupportedReason_ = "Drive too small";
           d->risConfig_ = true;
           d->accessName_ = "/dev/sdb";
           d->physicalBlockSize_ = 4096;
           d->arrayID_ = 3;
           d->reservedBlocks_ = 2048;
           d->smartAttributeGivingWarning_ = 1;
           d->pfaWarnings = 4;
           d->setInterfaceType(static_cast<EnumChannelType>(6));
           d->ncqSupported_ = true;
           d->sataNCQEnabled_ = true;
           d->nonSpinning_ = true;
           d->usageRemaining_ = "97%";
           d->estimatedLifeRemaining_ = "120 days";
           d->currentTemperature_ = "45";
           d->maximumTemperature_ = "Not Available";
           d->thresholdTemperature_ = "0";
           d->bootType_ = static_cast<EnumBootVolumeType>(1);
           d->phyCount_ = "1";
           d->sedDrive_ = true;
           d->sedStatus_ = static_cast<EnumSEDSecurityAndOwnershipStatus>(2);
           d->isDriveExposedToOS_ = true;
           d->sanitizeEraseSupported_ = true;
           d->sanitizeLockFreezeSupported_ = true;
           d->sanitizeLockSetting_ = static_cast<EnumSanitizeLockSetting>(1);
           d->uniqueID_ = "5000C500AABBCCDD";
           d->lastFailureReason_ = "None";
           d->isEncryptedDrive_ = true;
           d->wwnWords(0x20, 0x1);
           d->setWWNString("5000C500AABBCCDD");
           d->senseKey4Count_ = 1;
           d->smartWarningCount_ = 6;
           d->sectorsRead_ = 4000000000u;
           d->hotPlugCount_ = 3;
           devicePhy(d, 0, "5000C500AABBCCDD", "0", 0);
           return d;
         }},
        {"spinning ready drive",
         [](Controller& a, Channel* ch) {
           Drive* d = addDrive(a, ch, 1, 0);
           d->accessName_ = "/dev/sdc";
           d->rotationalSpeed_ = "7200";
           d->currentTemperature_ = "0";
           d->maximumTemperature_ = "52";
           d->thresholdTemperature_ = "60";
           d->mountPoint_ = "/srv";
           return d;
         }},
        {"online drive without an array",
         [](Controller& a, Channel* ch) {
           Drive* d = addDrive(a, ch, 2, 1);
           d->rotationalSpeed_ = "not applicable";
           d->reservedBlocks_ = 4096;
           return d;
         }},
    };
    all += printCases(adapter, channel, cases);
  }
  {
    Controller adapter(true);
    adapter.mode(2);
    adapter.setFeature(featHBAMode, 1);
    adapter.setFeature(featSoftwareRAIDSupport, 1);
    auto* channel = new SASChannel(&adapter, 0, static_cast<EnumSpeed>(12));
    adapter.addChild(channel);
    const std::vector<DeviceCase> cases = {
        {"software RAID controller in HBA mode",
         [](Controller& a, Channel* ch) {
           Drive* d = addDrive(a, ch, 0, 11);
           d->accessName_ = "PhysicalDrive3";
           d->mountPoint_ = "C:";
           d->rotationalSpeed_ = "10000";
           return d;
         }},
        {"tape drive",
         [](Controller& a, Channel* ch) {
           auto* d = new TapeDrive(&a, ch, 4, "V", "LTO", "", "2", "");
           ch->addChild(d);
           return d;
         }},
    };
    all += printCases(adapter, channel, cases);
  }
  EXPECT_GOLDEN(all, "velkor/display/devices_vantle.txt");
}

TEST(PhysicalDeviceSection, ErrorCountersWithoutControllerSupport) {
  // The device error counters come from the controller's stored record; a
  // controller that keeps none gives the notice instead.
  Controller adapter(false);
  auto* channel = new SASChannel(&adapter, 0, static_cast<EnumSpeed>(12));
  adapter.addChild(channel);
  Drive* d = addDrive(adapter, channel, 0, 1);
  std::string text = captureDisplay([&] { printPhysicalDevice(&adapter, d, 3); });
  EXPECT_EQ(text.find("Runtime Error Counters"), std::string::npos);
  EXPECT_EQ(text.rfind("      Device #3\n", 0), 0u);
}

TEST(PhysicalDeviceSection, DriveTexts) {
  Controller adapter(false);
  auto* channel = new SASChannel(&adapter, 0, static_cast<EnumSpeed>(12));
  adapter.addChild(channel);
  Drive* d = addDrive(adapter, channel, 0, 1);
  struct CacheCase {
    bool supported;
    int mode;
    const char* text;
  };
  for (const CacheCase& c : {CacheCase{false, 0, "Unknown"},
                             {true, 0, "Enabled (write-back)"},
                             {true, 1, "Disabled (write-through)"},
                             {true, 4, "Disabled (write-through)"}}) {
    d->writeCacheEnableSupported_ = c.supported;
    d->writeCacheEnable_ = static_cast<EnumHardDriveCacheMode>(c.mode);
    EXPECT_STREQ(getWriteCacheMode(d), c.text) << c.supported << c.mode;
  }
  d->setPFAError(false);
  EXPECT_STREQ(getPfa(d), "No");
  d->setPFAError(true);
  EXPECT_STREQ(getPfa(d), "Yes");
}

TEST(PhysicalDeviceSection, SelfEncryptingDrivesMayBeUsedOnlyUnowned) {
  Controller adapter(false);
  auto* channel = new SASChannel(&adapter, 0, static_cast<EnumSpeed>(12));
  adapter.addChild(channel);
  Drive* d = addDrive(adapter, channel, 0, 0);
  struct SedCase {
    bool sed;
    int status;
    int allowed;
    bool flag;  // the flag after the call; the caller starts it false
  };
  for (const SedCase& c : {SedCase{false, 1, 1, false},
                           {true, 0, 1, true},
                           {true, 1, 0, true},
                           {true, 2, 0, true},
                           {true, 255, 0, true}}) {
    d->sedDrive_ = c.sed;
    d->sedStatus_ = static_cast<EnumSEDSecurityAndOwnershipStatus>(c.status);
    bool flag = false;
    EXPECT_EQ(operationsAllowedForSED(d, &flag), c.allowed) << c.sed << c.status;
    EXPECT_EQ(flag, c.flag) << c.sed << c.status;
  }
  // A drive that does not encrypt itself leaves the caller's flag alone.
  d->sedDrive_ = false;
  bool flag = true;
  EXPECT_EQ(operationsAllowedForSED(d, &flag), 1);
  EXPECT_TRUE(flag);
}

class PollSystem : public System {
 public:
  PollSystem() : System(KESTLIB_TYPE_VELK) {}
  void buildChildren(Kestlib*, Ret&, EnumGetSystemConfigType) override {}
  int getControllerCount(Kestlib*, Ret&, bool) override { return 0; }
};

class PollLibrary : public KestlibPlugin {
 public:
  PollLibrary() : KestlibPlugin(KESTLIB_TYPE_VELK) {}
  System* newSystem() override { return nullptr; }
};

TEST(PhysicalDeviceSection, SmartPollNotice) {
  PollLibrary library;
  auto* system = new PollSystem;
  auto* adapter = new Controller(false);
  adapter->setFeature(featSmartPoll, 1);
  system->addChild(adapter);
  library.setCurrentSystem(system);
  struct NoticeCase {
    int feature, setting, controller;
    const char* extra;
    int printed;
    const char* text;
  };
  const NoticeCase cases[] = {
      {1, 3, 0, "", 1,
       "\n SMART poll is currently disabled on a controller for All physical drives.\n RESCAN "
       "will cause a physical drive in reduced RPM or powered off state\n to spin up.\n"},
      {1, 2, 0, "Drives spin up one at a time.", 1,
       "\n SMART poll is currently disabled on a controller for Raw physical drives.\n RESCAN "
       "will cause a physical drive in reduced RPM or powered off state\n to spin up.\n\nDrives "
       "spin up one at a time.\n"},
      {1, 0, 0, "", 0, ""},
      {0, 3, 0, "", 0, ""},
      {1, 3, 1, "", 0, ""},
      {1, 3, -1, "", 0, ""},
  };
  for (const NoticeCase& c : cases) {
    adapter->setFeature(featSmartPoll, c.feature);
    adapter->smartPoll(c.setting);
    testing::internal::CaptureStdout();
    const int printed = displaySmartPollMessage(&library, c.controller, "RESCAN", c.extra);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, c.printed) << c.setting << " " << c.controller;
    EXPECT_EQ(out, c.text) << c.setting << " " << c.controller;
  }
  EXPECT_EQ(displaySmartPollMessage(nullptr, 0, "RESCAN", ""), 0);
}

}  // namespace
}  // namespace velkor::cli

namespace velkor::cli {
namespace {

// Sizes that the controller reports inconsistently (more reserved or used
// than the drive holds) show as zero, never as a wrapped-around number.
TEST(PhysicalDeviceSection, InconsistentSizesShowZero) {
  struct SizeCase {
    const char* note;
    bool vantle;
    int state;
    unsigned long long reservedBlocks;  // second line: the drive's reserved blocks
    unsigned long long chunkSectors;    // first family: one chunk of this size
    const char* used;
    const char* unused;
  };
  const SizeCase cases[] = {
      {"second line, online, reserved past the end", true, 1, 4096, 0, "0 MB", "0 MB"},
      {"second line, ready, reserved past the end", true, 0, 4096, 0, "0 MB", "0 MB"},
      {"first family, chunks past the end", false, 1, 0, 4096, "2 MB", "0 KB"},
      {"first family, hot spare beyond the reserved start", false, 4, 0, 4096, "0 MB", "1 MB"},
  };
  for (const SizeCase& c : cases) {
    fixture::Controller adapter(c.vantle);
    adapter.reservedAtStart(1024);
    auto* channel = new SASChannel(&adapter, 0, static_cast<EnumSpeed>(12));
    adapter.addChild(channel);
    auto* d = new fixture::Drive(&adapter, channel, 0, c.state, 2048);
    channel->addChild(d);
    d->reservedBlocks_ = c.reservedBlocks;
    if (c.chunkSectors != 0) {
      d->addChild(new Chunk(0, 0, 0, c.chunkSectors, 0, 0, static_cast<EnumChunkType>(0),
                            static_cast<EnumChunkState>(0), 0, 1));
    }
    const std::string text = fixture::captureDisplay([&] { printPhysicalDevice(&adapter, d, -1); });
    EXPECT_NE(text.find(std::string("Used Size                            : ") + c.used + "\n"),
              std::string::npos)
        << c.note << "\n"
        << text;
    EXPECT_NE(text.find(std::string("Unused Size                          : ") + c.unused + "\n"),
              std::string::npos)
        << c.note << "\n"
        << text;
  }
}

}  // namespace
}  // namespace velkor::cli
