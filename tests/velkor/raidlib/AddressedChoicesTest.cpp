#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/raidlib/TestLibrary.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/LogicalDrive.h"

namespace {

using raidlibtest::TestLibrary;

class ChoiceAdapter : public Adapter {
 public:
  Ret identifyDevice(bool start, unsigned int duration) override {
    calls.push_back(std::string("identify ") + (start ? "start " : "stop ") +
                    std::to_string(duration));
    return Ret(0);
  }
  Ret upgradeControllerFirmware(const char*, bool first, bool second, bool third, bool fourth,
                                EnumOFACommand, int) override {
    calls.push_back(std::string("upgrade ") + (first ? "1" : "0") + (second ? "1" : "0") +
                    (third ? "1" : "0") + (fourth ? "1" : "0"));
    return Ret(0);
  }
  Ret setQuickstowWriteDisableAll() override {
    calls.push_back("disable all");
    return Ret(0);
  }
  std::vector<std::string> calls;
};

class ChoiceVolume : public LogicalDrive {
 public:
  Ret setPreferredQuickstowWriteCache(EnumQuickstowWriteCachePreferredSetting,
                                      EnumQuickstowWriteCachePolicySetting) override {
    ++settings;
    return Ret(0);
  }
  int settings = 0;
};

class TreeSystem2 : public System {
 public:
  TreeSystem2() : System(KESTLIB_TYPE_VELK) {}
  void buildChildren(Kestlib*, Ret&, EnumGetSystemConfigType) override {}
  int getControllerCount(Kestlib*, Ret&, bool) override { return 1; }
};

TEST(AddressedChoices, IdentifyFirmwareAndQuickstowTargets) {
  TestLibrary lib;
  auto* system = new TreeSystem2();
  auto* adapter = new ChoiceAdapter();
  adapter->getAddr2().setAdapterID(0);
  system->addChild(adapter);
  auto* volume = new ChoiceVolume();
  volume->getAddr2().setLogicalDriveID(1);
  adapter->addChild(volume);
  lib.setCurrentSystem(system);

  lib.identifyDevice(Addr(0), static_cast<EnumIdentifyOption>(0), 30);
  lib.identifyDevice(Addr(0), static_cast<EnumIdentifyOption>(2), 30);
  lib.upgradeControllerFirmware(Addr(0), "/img", true, true, false, true,
                                static_cast<EnumOFACommand>(0), 0);
  auto preferred = [](int v) { return static_cast<EnumQuickstowWriteCachePreferredSetting>(v); };
  auto policy = static_cast<EnumQuickstowWriteCachePolicySetting>(0);
  EXPECT_EQ(lib.setPreferredQuickstowWriteCache(Addr(0), preferred(1), policy).GetReturnCode(), 0);
  EXPECT_EQ(lib.setPreferredQuickstowWriteCache(Addr(0), preferred(2), policy).GetReturnCode(), -2)
      << "a controller only takes the request to disable";
  EXPECT_EQ(
      lib.setPreferredQuickstowWriteCache(volume->getAddr(), preferred(2), policy).GetReturnCode(),
      0);
  EXPECT_EQ(volume->settings, 1);
  EXPECT_EQ(adapter->calls, (std::vector<std::string>{"identify start 30", "identify stop 30",
                                                      "upgrade 0101", "disable all"}));
}

}  // namespace

#include "velkor/model/Array.h"
#include "velkor/model/HardDrive.h"

namespace {

TEST(AddressedChoices, UnitsOfSeveralKinds) {
  TestLibrary lib;
  auto* system = new TreeSystem2();
  auto* adapter = new Adapter();
  adapter->getAddr2().setAdapterID(0);
  system->addChild(adapter);
  auto* array = new Array();
  array->getAddr2().setArrayID(2);
  adapter->addChild(array);
  auto* drive = new HardDrive();
  drive->getAddr2().setChannelID(0);
  drive->getAddr2().setDeviceID(4);
  adapter->addChild(drive);
  auto* other = new RaidObject();
  other->getAddr2().setChannelID(8);
  adapter->addChild(other);
  lib.setCurrentSystem(system);
  // The model answers "not supported" (-1): the operation reached the unit.
  for (RaidObject* unit : std::vector<RaidObject*>{adapter, array, drive}) {
    EXPECT_EQ(lib.setEncryptionRekey(unit->getAddr()).GetReturnCode(), -1);
  }
  for (RaidObject* unit : std::vector<RaidObject*>{array, drive}) {
    EXPECT_EQ(lib.setVolatileKeys(unit->getAddr(), true).GetReturnCode(), -1);
    EXPECT_EQ(lib.encryptionEncodeData(unit->getAddr(), true).GetReturnCode(), -1);
  }
  EXPECT_EQ(lib.setVolatileKeys(adapter->getAddr(), true).GetReturnCode(), -2);
  EXPECT_EQ(lib.setEncryptionRekey(other->getAddr()).GetReturnCode(), -2);
  EXPECT_EQ(
      lib.startHardDriveTask(drive->getAddr(), static_cast<EnumHardDriveTask>(1)).GetReturnCode(),
      -1);
  // A device address reaches the device's own requery.
  EXPECT_EQ(lib.requeryPhysicalDevice(drive->getAddr()).GetReturnCode(), -1);
}

}  // namespace

#include "velkor/support/StorEvent.h"

namespace {

TEST(AddressedChoices, EnclosureBytesAndEventCollections) {
  TestLibrary lib;
  auto* system = new TreeSystem2();
  auto* adapter = new Adapter();
  adapter->getAddr2().setAdapterID(0);
  system->addChild(adapter);
  lib.setCurrentSystem(system);
  StorEventCollection events(4, 4, 256);
  EXPECT_EQ(lib.getEvents(Addr(0), events).GetReturnCode(), -1) << "the model's answer";
  EXPECT_EQ(lib.setSesControlBytes(Addr(0), 1, 2, 3, 4).GetReturnCode(), -2)
      << "a controller is no enclosure";
}

}  // namespace
