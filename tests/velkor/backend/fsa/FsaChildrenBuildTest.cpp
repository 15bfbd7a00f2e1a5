// The child build of a first-family controller against a scripted
// controller: the order of its progress markers, the objects each kind of
// device and container gives, spares, preserved cache and the failures.
#include <gtest/gtest.h>

#ifdef TESTS_WITH_EMULATOR

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempMachine.h"
#include "tests/velkor/backend/fsa/RecordingWriter.h"
#include "tests/velkor/backend/fsa/ScriptedChildSource.h"
#include "velkor/backend/VelkAdapter.h"
#include "velkor/backend/VelkPhysicalDeviceAttach.h"
#include "velkor/backend/fsa/FsaAdapterLine.h"
#include "velkor/model/Channel.h"
#include "velkor/model/Chunk.h"
#include "velkor/model/Enclosure.h"
#include "velkor/model/EnclosureItem.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/model/ExpanderInfo.h"
#include "velkor/model/PreservedLogicalDrive.h"
#include "velkor/model/SES2EnclosureDevice.h"
#include "velkor/model/SASConnector.h"
#include "velkor/support/StorDebug.h"

namespace {

using namespace testsupport;

// An open controller numbered 3 whose interface calls the scripted source
// answers; the error log goes to an emulated machine's /var/log.
class ChildBuild : public ::testing::Test {
 protected:
  ChildBuild() : machine_(R"({"controllers": []})") {
    std::filesystem::create_directories(machine_.path() / "root/var/log");
    guard_ = std::make_unique<EmulatedOsGuard>(machine_.directory());
    disableDebugLog = 0;
    doStorDebugInitialization(KESTLIB_TYPE_VELK);
    src.channels = {channelRecord(0)};
    src.info.maxContainers = 64;
    src.info.containerLimitB = 8;  // global spares
  }
  ~ChildBuild() override {
    if (adapter) adapter->deleteAllChildren();
    adapter.reset();
    doStorDebugCleanup(KESTLIB_TYPE_VELK);
  }

  void build(bool open = true) {
    _tagFSA_ADAPTER_ENUM_INFO record{};
    auto made = std::make_unique<FsaAdapterLine>(record, open ? reinterpret_cast<FsaHandle>(0x5151) : nullptr,
                                                 FsaOpenSettings{});
    made->setHandleNotOwned();
    FsaAdapterLine* line = made.get();
    adapter = std::make_unique<VelkAdapter>(nullptr, 3, std::move(made));
    adapter->setProgressSink([this](int value, int code) { markers.emplace_back(code, value); });
    line->buildChildren(*adapter, ret, src);
  }

  std::vector<RaidObject*> below(const char* kind) const {
    std::vector<RaidObject*> out;
    adapter->getChildren(out, kind, true, true);
    return out;
  }
  RaidObject* at(uint64_t channel, uint64_t device) const {
    Addr a;
    a.setAdapterID(3);
    a.setChannelID(channel);
    a.setDeviceID(device);
    return adapter->getChild(a, true);
  }
  LogicalDrive* logical(uint64_t id) const {
    for (RaidObject* o : below("LogicalDrive")) {
      if (o->getAddr().getLogicalDriveID() == id) return static_cast<LogicalDrive*>(o);
    }
    return nullptr;
  }
  std::string errors() const {
    std::ifstream in(machine_.path() / "root/var/log/velkerror.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
  }

  ScriptedChildSource src;
  std::unique_ptr<VelkAdapter> adapter;
  Ret ret{0};
  std::vector<std::pair<int, int>> markers;

 private:
  TempMachine machine_;
  std::unique_ptr<EmulatedOsGuard> guard_;
};

TEST_F(ChildBuild, MarkersRunFromNineToTwentyEightInOrder) {
  // One SAF-TE enclosure, two drives, one container.
  ScriptedEnclosure safte;
  safte.config[12] = 2;  // two slots
  src.enclosures = {safte};
  src.devices = {{1, deviceRecord(0, 0, 0, 1000)}, {1, deviceRecord(0, 1, 0, 1000)}};
  src.containers = {containerRecord(0, 1, 1000 * 512, {0, 1})};
  build();
  EXPECT_EQ(ret.GetReturnCode(), 0) << errors();
  const std::vector<std::pair<int, int>> expected = {
      {9, 3},  {10, 0}, {11, 3}, {12, 0}, {13, 0}, {13, 0}, {14, 0}, {14, 0}, {15, 0}, {15, 1}, {15, 2},
      {16, 2}, {17, 0}, {18, 0}, {18, 0}, {19, 1}, {18, 0}, {19, 0}, {20, 0}, {21, 0}, {22, 0}, {23, 0},
      {24, 0}, {25, 0}, {26, 0}, {27, 0}, {28, 3}};
  EXPECT_EQ(markers, expected);
}

TEST_F(ChildBuild, CallsComeInTheBuildsOrder) {
  src.devices = {{1, deviceRecord(0, 0, 0, 1000)}};
  src.containers = {containerRecord(0, 1, 1000 * 512, {0})};
  build();
  const std::vector<std::string> expected = {
      "FsaRefreshSupportedRAIDFeatures", "FsaGetGeneralInformation2Ex", "FsaGetPhysicalDeviceCount",
      "FsaGetLogicalDeviceCount",        "FsaStartGetConfig",           "FsaBattery",
      "FsaEnumChannels",                 "FsaEnclosureMgt 1/0",         "FsaGetSmartDeviceInfo",
      "FsaFailoverSpace 5",              "FsaGetContainerInfo2",        "FsaContainerGetCacheParams",
      "FsaContainerGetCacheMode",        "FsaGetContainerInfo2",        "FsaFailoverSpace 2"};
  EXPECT_EQ(src.calls, expected);
}

TEST_F(ChildBuild, AControllerThatIsNotOpenBuildsNothing) {
  build(false);
  EXPECT_EQ(ret.GetReturnCode(), -6);
  EXPECT_EQ(count(errors(), "*** Busy: !isFsaOpen() ***"), 1u);
  EXPECT_TRUE(src.calls.empty());
  EXPECT_EQ(markers, (std::vector<std::pair<int, int>>{{9, 3}, {10, 0}}));
}

// A controller whose open failed keeps the open's result: the build's
// "not open" does not hide why.
TEST_F(ChildBuild, AControllerThatFailedToOpenKeepsTheOpensResult) {
  ret.returnCode = Ret::kApiFailure;
  ret.apiReturnCode = 479;
  build(false);
  EXPECT_EQ(ret.GetReturnCode(), -5);
  EXPECT_EQ(ret.GetAPIReturnCode(), 479);
  EXPECT_EQ(count(errors(), "*** Busy: !isFsaOpen() ***"), 1u);
  EXPECT_TRUE(src.calls.empty());
}

TEST_F(ChildBuild, AnUnreadableGeneralInformationEndsTheBuild) {
  src.generalStatus = 9;
  src.devices = {{1, deviceRecord(0, 0, 0, 1000)}};
  build();
  EXPECT_EQ(ret.GetReturnCode(), -5);
  EXPECT_EQ(ret.GetAPIReturnCode(), 9);
  EXPECT_EQ(count(errors(), "*** FSA API Error: FsaGetGeneralInformation2Ex(hAdapter, 0, &tempInfo) fsaStatus=9 ***"),
            1u);
  EXPECT_TRUE(below("PhysicalDevice").empty());
}

// A configuration read that fails ends the build before any child is made,
// with the read's status; nothing after the read is asked.
TEST_F(ChildBuild, AFailedConfigurationReadEndsTheBuild) {
  src.startConfigStatus = 37;
  src.devices = {{1, deviceRecord(0, 0, 0, 1000)}};
  src.containers = {containerRecord(0, 1, 1000 * 512, {0})};
  build();
  EXPECT_EQ(ret.GetReturnCode(), -5);
  EXPECT_EQ(ret.GetAPIReturnCode(), 37);
  EXPECT_EQ(count(errors(), "*** FSA API Error: FsaStartGetConfig() fsaStatus=37 ***"), 1u);
  EXPECT_EQ(src.calls.back(), "FsaStartGetConfig");
  EXPECT_TRUE(below("PhysicalDevice").empty());
  EXPECT_TRUE(below("LogicalDrive").empty());
}

TEST_F(ChildBuild, DrivesHaveTheirChannelIdAndSize) {
  src.devices = {{1, deviceRecord(0, 2, 0, 0x1'0000'0010)}, {1, deviceRecord(0, 5, 0, 4000)}};
  build();
  auto* drive = dynamic_cast<HardDrive*>(at(0, 2));
  ASSERT_NE(drive, nullptr);
  EXPECT_EQ(drive->getSize(), 0x1'0000'0010u);
  EXPECT_STREQ(drive->getVendor(), "VNDR");
  EXPECT_STREQ(drive->getModel(), "DISK-1T");
  ASSERT_NE(dynamic_cast<HardDrive*>(at(0, 5)), nullptr);
  EXPECT_EQ(below("HardDrive").size(), 2u);
  // Each device carries the controller's record of it.
  Serializable* record = drive->getAttachment();
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->isInstanceOf("VelkPhysicalDeviceAttach"));
}

TEST_F(ChildBuild, ASecondBuildOfTheSameControllerStartsAfresh) {
  src.info.maxPorts = 2;  // two SAS PHYs
  src.info.currentPorts = 1;
  src.devices = {{1, deviceRecord(0, 0, 0, 1000)}};
  src.containers = {containerRecord(0, 2, 512 * 10, {0})};
  build();
  auto* line = static_cast<FsaAdapterLine*>(adapter->line());
  ScriptedChildSource again;
  again.channels = {channelRecord(0)};
  again.info.maxContainers = 64;
  again.info.maxPorts = 2;
  again.info.currentPorts = 1;
  again.devices = {{1, deviceRecord(0, 0, 0, 1000)}};
  again.containers = {containerRecord(0, 2, 512 * 10, {0})};
  Ret second(0);
  line->buildChildren(*adapter, second, again);
  EXPECT_EQ(second.GetReturnCode(), 0);
  EXPECT_EQ(below("Channel").size(), 1u);
  EXPECT_EQ(below("HardDrive").size(), 1u);
  EXPECT_EQ(below("LogicalDrive").size(), 1u);
  EXPECT_EQ(static_cast<HardDrive*>(at(0, 0))->getNumChunks(), 1u);
  EXPECT_EQ(adapter->getControllerSASPhyInfo().size(), 2u);
  EXPECT_EQ(below("SASPhy").size(), 2u);
}

// The names the device record writes, in order; the nine SMART values only
// for a drive whose SMART data was read.
std::vector<std::string> recordNames(bool smart) {
  std::vector<std::string> names = {
      "fsaStdDevType",         "fsaDevSubType",          "fsaNumBlocks",
      "fsaBytesPerBlock",      "fsaMaxUsableBlocks",     "fsaNumUsableBlocks",
      "fsaNegotiatedSpeedInMbps", "fsaNegotiatedBusType", "fsaDiskCacheSetting",
      "fsaFingerprint",        "fsaIsBlinking",          "fsaRemovableMedia",
      "fsaFailoverSpaceUsage", "fsaStorageDeviceClass",  "fsaStorageDeviceUsage",
      "fsaUnsupportedDeviceReason", "fsaRawSlotNumber",  "fsaEnclNvsramIndex",
      "fsaStorageDeviceType",  "fsaIsCandidateSpare",    "fsaTaskInProgress",
      "fsaSharedBus",          "fsaAdapterManaged"};
  if (smart) {
    for (const char* n : {"fsaSmartMRIE", "fsaSmartEnabled", "fsaSmartPerf", "fsaSmartTestError",
                          "fsaSmartDisableException", "fsaSmartLogError", "fsaSmartErrorCount",
                          "fsaSmartIntervalTimer", "fsaSmartRCount"}) {
      names.push_back(n);
    }
  }
  for (const char* n : {"fsaEnclosureId", "fsaSafteSlotNum", "fsaSlotNum", "pSesElement"}) names.push_back(n);
  return names;
}

TEST_F(ChildBuild, TheDeviceRecordWritesTheControllersValues) {
  FSA_STORAGE_DEVICE_INFO d = deviceRecord(0, 0, 0, 0x1'0000'0002);
  d.numUsableBlocksHigh = 1;
  d.numUsableBlocks = 0;
  d.diskCacheSetting = 3;
  src.devices = {{1, d}, {1, deviceRecord(0, 1, 5)}};
  build();
  RecordingWriter drive, optical;
  at(0, 0)->getAttachment()->writeTo(&drive);
  at(0, 1)->getAttachment()->writeTo(&optical);
  std::vector<std::string> names;
  for (const auto& [name, value] : drive.items) names.push_back(name);
  EXPECT_EQ(names, recordNames(true));
  names.clear();
  for (const auto& [name, value] : optical.items) names.push_back(name);
  EXPECT_EQ(names, recordNames(false));
  EXPECT_EQ(drive.value("fsaNumBlocks"), "4294967298");
  EXPECT_EQ(drive.value("fsaNumUsableBlocks"), "4294967296");
  EXPECT_EQ(drive.value("fsaDiskCacheSetting"), "3");
  EXPECT_EQ(drive.value("fsaStorageDeviceType"), "3");
  EXPECT_EQ(drive.value("fsaEnclosureId"), "2147483647");
  EXPECT_EQ(drive.value("pSesElement"), "null");
  // The cache setting 3 is write-back, which the drive can change.
  EXPECT_EQ(static_cast<int>(static_cast<HardDrive*>(at(0, 0))->getWriteCacheEnable()), 0);
}

TEST_F(ChildBuild, AFirstFamilyDriveWritesItsScsiAddressAndFlags) {
  FSA_STORAGE_DEVICE_INFO d = deviceRecord(0, 4, 0, 1000);
  d.device.lun = 1;
  d.isCandidateSpare = 1;
  d.pmState = 3;
  src.devices = {{1, d}};
  build();
  RecordingWriter full, saved;
  RaidObject* drive = at(0, 4 + 65536);
  ASSERT_NE(drive, nullptr);
  drive->writeTo(&full);
  drive->writeToXML(&saved);
  const std::vector<std::string> tail = {
      "maxUsableBlocks", "scsiID", "scsiLUN", "scsiDeviceType", "clusterState", "disksetID", "taskInProgress",
      "isCandidateSpare", "pmState", "pmSupportedState", "nonSpinning", "driveOnBootConnector",
      "QuickstowCapable", "QuickstowAssigned", "bNCQSupported", "sataNCQEnabled", "ataSecuritySupport",
      "isOSPartitionPresent", "connectorName", "blockSize"};
  ASSERT_GE(full.items.size(), tail.size());
  std::vector<std::string> last;
  for (size_t i = full.items.size() - tail.size(); i < full.items.size(); ++i) last.push_back(full.items[i].first);
  EXPECT_EQ(last, tail);
  EXPECT_EQ(full.value("typeName"), "VelkHardDrive");
  EXPECT_EQ(full.value("scsiID"), "4");
  EXPECT_EQ(full.value("scsiLUN"), "1");
  EXPECT_EQ(full.value("disksetID"), "2147483647");
  EXPECT_EQ(full.value("isCandidateSpare"), "true");
  EXPECT_EQ(full.value("pmState"), "3");
  EXPECT_EQ(full.value("blockSize"), "512");
  // The saved form of a first-family drive carries its capacity and flags.
  EXPECT_EQ(saved.value("pmState"), "3");
  EXPECT_EQ(saved.value("isCandidateSpare"), "true");
  EXPECT_FALSE(saved.has("scsiID"));
}

TEST_F(ChildBuild, TheConnectorMapGivesConnectorsWithTheirLanesAndPhys) {
  src.info.maxPorts = 8;
  src.info.currentPorts = 1;
  src.info.featureWord = 1u << 8;  // the controller has a connector map
  src.info.connectorNibbles[0][1] = 0xF;  // connector 1: HBA-capable lanes
  src.info.connectorNibbles[2][0] = 0xF;  // connector 0: RAID mode
  std::vector<uint8_t> map(8 + 2 * 12 + 8 * 16, 0);
  map[4] = 8;  // lanes
  map[5] = 2;  // connectors
  for (uint8_t k = 0; k < 2; ++k) {
    map[8 + 12 * k] = k;
    std::memcpy(&map[8 + 12 * k + 4], k == 0 ? "CN0     " : "CN1\0", k == 0 ? 8 : 4);
  }
  for (uint8_t j = 0; j < 8; ++j) {
    uint8_t* lane = &map[8 + 24 + 16 * j];
    lane[3] = 0;         // channel 0
    lane[0] = j;         // device j
    lane[4] = j / 4;     // connector
    lane[5] = j % 4;     // lane
    lane[6] = j == 7 ? 9 : j;  // PHY (9: none such)
    lane[15] = j;
  }
  src.connectorMapBytes = map;
  build();
  EXPECT_EQ(adapter->getNumberOfConnectors(), 2);
  const auto connectors = below("SASConnector");
  ASSERT_EQ(connectors.size(), 2u);
  auto* first = static_cast<SASConnector*>(connectors[0]);
  auto* second = static_cast<SASConnector*>(connectors[1]);
  EXPECT_STREQ(first->connectorName, "CN0");
  EXPECT_STREQ(second->connectorName, "CN1");
  EXPECT_EQ(static_cast<int>(first->functionalMode), 0);
  EXPECT_EQ(static_cast<int>(second->functionalMode), 1);
  EXPECT_TRUE(second->bHBACapable);
  EXPECT_FALSE(first->bHBACapable);
  ASSERT_EQ(first->getNumSASLaneInfo(), 4u);
  ASSERT_EQ(second->getNumSASLaneInfo(), 4u);
  EXPECT_EQ(second->getSASLaneInfo(1)->laneID, 1);
  EXPECT_STREQ(second->getSASLaneInfo(1)->SASaddress, "0000000000000005");
  ASSERT_NE(first->getSASLaneInfo(2)->phy, nullptr);
  EXPECT_EQ(first->getSASLaneInfo(2)->phy->getAddr().getSASPhyID(), 2u);
  EXPECT_EQ(second->getSASLaneInfo(3)->phy, nullptr);
  EXPECT_EQ(count(errors(), "Could not find SASPhy object for laneIndex: 7"), 1u);
  EXPECT_EQ(ret.GetReturnCode(), 0);
}

TEST_F(ChildBuild, TheExpanderBehindAnSesEnclosureIsHungOnIt) {
  src.info.supportedOptions2 = 1u << 19;  // SMP pass-through
  ScriptedEnclosure ses;
  ses.type = 80;
  ses.target = 7;
  src.enclosures = {ses};
  FSA_STORAGE_DEVICE_INFO d = deviceRecord(0, 7, 13);
  d.fingerprint = 0x5000000000000ABCull;
  src.devices = {{1, d}};
  ScriptedExpander first, second;
  first.address = {0x50, 0, 0, 0, 0, 0, 0, 0x11};
  first.phys = 4;
  second.address = {0x50, 0, 0, 0, 0, 0, 0, 0x22};
  second.phys = 16;
  second.attached[12] = {0x50, 0, 0, 0, 0, 0, 0x0A, 0xBC};
  std::memcpy(second.manufacturer.data() + 12, "VNDR    EXP-24          0102", 28);
  src.expanders = {first, second};
  build();
  auto* enclosure = dynamic_cast<SES2EnclosureDevice*>(at(0, 7));
  ASSERT_NE(enclosure, nullptr);
  EXPECT_STREQ(enclosure->getWWN(), "5000000000000ABC");
  const auto list = enclosure->getExpanderListInfo();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->expanderIndex, 1u);
  EXPECT_STREQ(list[0]->WWID, "5000000000000022");
  EXPECT_STREQ(list[0]->vendor, "VNDR    ");
  EXPECT_STREQ(list[0]->product, "EXP-24          ");
  EXPECT_STREQ(list[0]->revision, "0102");
  EXPECT_EQ(list[0]->deviceID, 7u);
  // The second expander was asked until its PHY 12 matched: 13 DISCOVERs.
  size_t discovers = 0;
  for (const auto& [e, function] : src.smpRequests) {
    if (e == 1 && function == 0x10) ++discovers;
  }
  EXPECT_EQ(discovers, 13u);
}

TEST_F(ChildBuild, WithoutSmpPassThroughNoExpanderIsAsked) {
  ScriptedExpander x;
  x.phys = 4;
  src.expanders = {x};
  build();
  EXPECT_TRUE(src.smpRequests.empty());
}

TEST_F(ChildBuild, ADeviceOnABusWithoutChannelGetsAPlaceholderChannel) {
  src.devices = {{1, deviceRecord(5, 1, 0, 1000)}};
  build();
  RaidObject* device = at(5, 1);
  ASSERT_NE(device, nullptr);
  auto* channel = static_cast<PhysicalDevice*>(device)->getChannel();
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->getAddr().getChannelID(), 5u);
  EXPECT_EQ(static_cast<int>(channel->getChannelType()), 0);
  EXPECT_EQ(static_cast<int>(channel->getTransferSpeed()), 0x7FFFFFFF);
  EXPECT_EQ(below("Channel").size(), 2u);  // channel 0 from the enumeration, 5 made
}

TEST_F(ChildBuild, LunsAreAboveTheTargetInTheDeviceId) {
  FSA_STORAGE_DEVICE_INFO d = deviceRecord(0, 4, 0, 1000);
  d.device.lun = 2;
  src.devices = {{1, d}};
  build();
  EXPECT_NE(at(0, 4 + 2 * 65536), nullptr);
}

struct DeviceTypeCase {
  uint32_t fsaType;
  bool removable;
  const char* kind;     // the class the device answers to
  int deviceType;       // its model device type
  const char* message;  // an error line the build writes, or ""
};

class DeviceTypes : public ChildBuild, public ::testing::WithParamInterface<DeviceTypeCase> {};

TEST_P(DeviceTypes, EachFsaTypeGivesItsObject) {
  const DeviceTypeCase& c = GetParam();
  src.devices = {{1, deviceRecord(0, 1, c.fsaType, 1000, c.removable)}};
  build();
  auto* device = dynamic_cast<PhysicalDevice*>(at(0, 1));
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(device->isInstanceOf(c.kind)) << device->typeName();
  EXPECT_EQ(static_cast<int>(device->getDeviceType()), c.deviceType);
  if (c.message[0] != '\0') {
    EXPECT_EQ(count(errors(), c.message), 1u) << errors();
  }
  EXPECT_EQ(ret.GetReturnCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    FsaChildren, DeviceTypes,
    ::testing::Values(
        DeviceTypeCase{0, false, "VelkHardDrive", 0, ""}, DeviceTypeCase{0, true, "VelkOtherDevice", 0, ""},
        DeviceTypeCase{1, false, "VelkTapeDrive", 1, ""},
        DeviceTypeCase{3, false, "VelkOtherDevice", 3,
                       "Could not find a SAFTE enclosure to match processor device.  Creating new VelkOtherDevice."},
        DeviceTypeCase{5, false, "VelkCDROMDrive", 5, ""},
        DeviceTypeCase{13, false, "VelkOtherDevice", 13,
                       "Could not find a SES-2 enclosure to match device type 13.  Creating new VelkOtherDevice."},
        DeviceTypeCase{8, false, "VelkOtherDevice", 8, ""}, DeviceTypeCase{11, false, "VelkOtherDevice", 10, ""},
        DeviceTypeCase{20, false, "VelkOtherDevice", 10, ""}));

TEST_F(ChildBuild, EnclosureProcessorsMatchTheirDevices) {
  ScriptedEnclosure safte;  // on bus 0 target 6
  std::memcpy(safte.config.data() + 32, "\0\0\0\0\x06\0\0\0", 8);
  safte.config[12] = 2;                                 // two slots
  safte.config[4] = 1;                                  // one fan
  safte.config[20] = 1;                                 // one temperature sensor
  safte.status[0xCC - 0xB0] = 2;                        // the fan malfunctions
  safte.status[0xFC - 0xB0] = 41;                       // 41 degrees
  safte.status[0xC8 - 0xB0] = 1;                        // out of range
  safte.status[112] = 1;                                // slot 0 holds target 1
  safte.status[112 + 44] = 2;                           // slot 1 holds target 2
  ScriptedEnclosure ses;
  ses.type = 80;
  ses.target = 7;
  src.enclosures = {safte, ses};
  src.devices = {{1, deviceRecord(0, 6, 3)}, {1, deviceRecord(0, 7, 13)}, {1, deviceRecord(0, 1, 0, 1000)},
                 {1, deviceRecord(0, 2, 0, 1000)}};
  build();
  EXPECT_TRUE(at(0, 6)->isInstanceOf("VelkEnclosure"));
  EXPECT_TRUE(at(0, 7)->isInstanceOf("VelkSES2EnclosureDevice"));
  for (uint64_t slot = 0; slot < 2; ++slot) {
    auto* record = static_cast<VelkPhysicalDeviceAttach*>(at(0, slot + 1)->getAttachment());
    EXPECT_EQ(record->fsaEnclosureId, 0u);
    EXPECT_EQ(record->fsaSafteSlotNum, slot);
    EXPECT_EQ(record->fsaSlotNum, slot);
  }
  EXPECT_EQ(static_cast<VelkPhysicalDeviceAttach*>(at(0, 7)->getAttachment())->fsaEnclosureId, 1u);
  // The SAF-TE enclosure's items come from its record: two slots holding
  // targets 1 and 2.
  auto* enclosure = static_cast<Enclosure*>(at(0, 6));
  ASSERT_EQ(enclosure->getNumSlots(), 2u);
  EXPECT_EQ(enclosure->getSlot(0)->getScsiID(), 1u);
  EXPECT_EQ(enclosure->getSlot(1)->getScsiID(), 2u);
  ASSERT_EQ(enclosure->getNumFans(), 1u);
  EXPECT_EQ(enclosure->getFan(0)->getStatus(), SafteFan::FAN_MALFUNCTIONING);
  ASSERT_EQ(enclosure->getNumTempSensors(), 1u);
  EXPECT_EQ(enclosure->getTempSensor(0)->getTemperature(), 41);
  EXPECT_TRUE(enclosure->isSafteDataValid());
  EXPECT_EQ(enclosure->getFanCount(), 1u);
  EXPECT_TRUE(enclosure->isTempOutOfRange());
  EXPECT_EQ(ret.GetReturnCode(), 0) << errors();
}

TEST_F(ChildBuild, ADeviceWalkThatEndsAtOnceLeavesNoDevices) {
  build();
  EXPECT_EQ(src.deviceCalls, 1u);
  EXPECT_TRUE(below("PhysicalDevice").empty());
  EXPECT_EQ(ret.GetReturnCode(), 0);
}

TEST_F(ChildBuild, FailingDeviceReadsStopAfter1023) {
  src.afterDevices = 6;
  build();
  EXPECT_EQ(src.deviceCalls, 1023u);
  EXPECT_EQ(ret.GetReturnCode(), -5);
  EXPECT_EQ(ret.GetAPIReturnCode(), 6);
  const std::string log = errors();
  EXPECT_EQ(count(log, "Moving to next device.  FsaGetStorageDeviceInfo() != FSA_STS_NO_MORE_DEVICES fsaStatus=6"),
            1022u);
  EXPECT_EQ(count(log, "*** FSA API Error: FsaGetStorageDeviceInfo() != FSA_STS_NO_MORE_DEVICES fsaStatus=6"), 1u);
  // The build goes on after the walk.
  EXPECT_EQ(markers.back(), (std::pair<int, int>{28, 3}));
}

TEST_F(ChildBuild, AFailedDeviceReadIsPassedOver) {
  src.devices = {{1, deviceRecord(0, 0, 0, 1000)}, {12, {}}, {1, deviceRecord(0, 1, 0, 1000)}};
  build();
  EXPECT_EQ(below("HardDrive").size(), 2u);
  EXPECT_EQ(ret.GetReturnCode(), -5);
  EXPECT_EQ(ret.GetAPIReturnCode(), 12);
}

TEST_F(ChildBuild, LogicalDrivesHaveLevelSizeMembersAndState) {
  src.devices = {{1, deviceRecord(0, 0, 0, 4000)}, {1, deviceRecord(0, 1, 0, 4000)}};
  for (uint32_t target = 2; target < 5; ++target) {
    FSA_STORAGE_DEVICE_INFO d = deviceRecord(0, target, 0, 4000);
    d.bytesPerBlock = 4096;
    src.devices.push_back({1, d});
  }
  src.containers = {containerRecord(0, 1, 2048 * 512, {0, 1}),           // RAID 1
                    containerRecord(1, 4, 4096 * 4096, {2, 3, 4}, 4096)};  // RAID 5, 4K sectors
  build();
  ASSERT_EQ(below("LogicalDrive").size(), 2u);
  LogicalDrive* mirror = logical(0);
  ASSERT_NE(mirror, nullptr);
  EXPECT_EQ(static_cast<int>(mirror->getRaidLevel()), 1);
  EXPECT_EQ(mirror->getDataSpace(), 2048u);
  EXPECT_EQ(static_cast<int>(mirror->getState()), 2);
  EXPECT_STREQ(mirror->getName(), "ld0");
  ASSERT_EQ(mirror->getNumHardDrives(), 2u);
  EXPECT_EQ(mirror->getHardDrive(0)->getAddr().getDeviceID(), 0u);
  EXPECT_EQ(mirror->getHardDrive(1)->getAddr().getDeviceID(), 1u);
  LogicalDrive* parity = logical(1);
  ASSERT_NE(parity, nullptr);
  EXPECT_EQ(static_cast<int>(parity->getRaidLevel()), 5);
  EXPECT_EQ(parity->getDataSpace(), 4096u);
  EXPECT_EQ(parity->getNumHardDrives(), 3u);
  // Members of a logical drive are online and hold their chunk; one chunk's
  // sectors are the parity space of a mirror and of RAID 5.
  EXPECT_EQ(static_cast<HardDrive*>(at(0, 2))->getState(), PHYSICAL_DEVICE_ONLINE);
  EXPECT_EQ(static_cast<HardDrive*>(at(0, 2))->getNumChunks(), 1u);  // no metadata reported
  EXPECT_EQ(mirror->getParitySpace(), 2048u);
  EXPECT_EQ(parity->getParitySpace(), 4096u);
}

TEST_F(ChildBuild, TheControllersMetadataIsChunksOfTheDrive) {
  FSA_STORAGE_DEVICE_INFO d = deviceRecord(0, 0, 0, 10000);
  d.beginMDBlockCount = 64;
  d.numUsableBlocks = 9000;
  src.devices = {{1, d}};
  build();
  auto* drive = static_cast<HardDrive*>(at(0, 0));
  ASSERT_EQ(drive->getNumChunks(), 2u);
  auto* begin = static_cast<Chunk*>(drive->getChunk(0));
  auto* end = static_cast<Chunk*>(drive->getChunk(1));
  EXPECT_EQ(begin->getStartSector(), 0u);
  EXPECT_EQ(begin->getNumSector(), 64u);
  EXPECT_EQ(end->getStartSector(), 9128u);
  EXPECT_EQ(end->getNumSector(), 872u);
  EXPECT_EQ(static_cast<int>(begin->getChunkType()), 1);
  EXPECT_EQ(drive->getNumUsableBlocks(), 9128u);
  EXPECT_EQ(drive->getReservedNumberOfBlocks(), 872u);
}

struct SpeedCase {
  int32_t channelType;  // of channel 0
  uint32_t deviceKind;  // 2: a SATA device
  uint32_t mbps;
  uint32_t speed;
  int interfaceType;
};

class Speeds : public ChildBuild, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(Speeds, TheReportedSpeedFollowsTheChannelsFamily) {
  const SpeedCase& c = GetParam();
  src.channels = {channelRecord(0, c.channelType, 1200)};
  FSA_STORAGE_DEVICE_INFO d = deviceRecord(0, 0, 0, 1000);
  d.device.storageDeviceType = c.deviceKind;
  d.negotiatedSpeedInMbps = c.mbps;
  src.devices = {{1, d}};
  build();
  auto* drive = static_cast<PhysicalDevice*>(at(0, 0));
  ASSERT_NE(drive, nullptr);
  EXPECT_EQ(drive->getEnumeratedNegotiatedSpeed(), c.speed);
  EXPECT_EQ(static_cast<uint32_t>(drive->getNegotiatedSpeed()), c.speed);
  EXPECT_EQ(static_cast<int>(drive->getInterfaceType()), c.interfaceType);
  EXPECT_EQ(drive->getEnumeratedProgrammedMaxSpeed(), 0x7FFFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(FsaChildren, Speeds,
                         ::testing::Values(SpeedCase{12, 3, 599, 401, 4}, SpeedCase{12, 3, 600, 402, 4},
                                           SpeedCase{12, 3, 1200, 403, 4}, SpeedCase{12, 2, 600, 302, 1},
                                           SpeedCase{11, 3, 299, 300, 1}, SpeedCase{10, 3, 320, 7, 0},
                                           SpeedCase{4, 3, 19, 2, 0}));

struct MemberCase {
  const char* what;
  std::vector<uint32_t> present;  // drive targets on bus 0
  uint32_t oddBlockTarget;        // a present drive of 4096-byte blocks, or 99
  int state;                      // of the RAID 5 over targets 0, 1, 2
  size_t placeholders;
};

class Members : public ChildBuild, public ::testing::WithParamInterface<MemberCase> {};

TEST_P(Members, MissingMembersDecideTheState) {
  const MemberCase& c = GetParam();
  for (uint32_t t : c.present) {
    FSA_STORAGE_DEVICE_INFO d = deviceRecord(0, t, 0, 4000);
    if (t == c.oddBlockTarget) d.bytesPerBlock = 4096;
    src.devices.push_back({1, d});
  }
  src.containers = {containerRecord(0, 4, 1000 * 512, {0, 1, 2})};
  build();
  LogicalDrive* drive = logical(0);
  ASSERT_NE(drive, nullptr) << c.what;
  EXPECT_EQ(static_cast<int>(drive->getState()), c.state) << c.what;
  EXPECT_EQ(drive->getNumHardDrives(), 3u) << c.what;
  size_t missing = 0;
  for (RaidObject* o : below("HardDrive")) {
    if (std::string(static_cast<HardDrive*>(o)->getVendor()) == "*MISSING*") ++missing;
  }
  EXPECT_EQ(missing, c.placeholders) << c.what;
}

INSTANTIATE_TEST_SUITE_P(FsaChildren, Members,
                         ::testing::Values(MemberCase{"all present", {0, 1, 2}, 99, 2, 0},
                                           MemberCase{"one gone", {0, 1}, 99, 3, 1},
                                           MemberCase{"two gone", {0}, 99, 1, 2},
                                           MemberCase{"one of other blocks", {0, 1, 2}, 1, 3, 1}));

TEST_F(ChildBuild, ContainersBeyondTheLimitAreLeftOutButAReadCachePoolSetsItsSize) {
  src.info.maxContainers = 1;
  src.containers = {containerRecord(0, 2, 512 * 10), containerRecord(1, 2, 512 * 10),
                    containerRecord(2, 2, 512 * 10), containerRecord(5, 55, 512 * 77)};
  build();
  EXPECT_EQ(below("LogicalDrive").size(), 2u);
  EXPECT_NE(logical(0), nullptr);
  EXPECT_NE(logical(1), nullptr);
  EXPECT_EQ(logical(2), nullptr);
  EXPECT_EQ(logical(5), nullptr);
  EXPECT_EQ(adapter->getQuickstowReadCachePoolSize(), 77u);
}

TEST_F(ChildBuild, AMigrationShowsBothHalvesLinked) {
  auto migration = containerRecord(3, 16, 512 * 100);
  migration->morphSource.number = 4;
  migration->morphDestination.number = 5;
  src.containers = {migration, containerRecord(4, 2, 512 * 50), containerRecord(5, 4, 512 * 100)};
  src.info.maxContainers = 3;  // the halves are beyond the limit
  build();
  LogicalDrive* source = logical(4);
  LogicalDrive* destination = logical(3);
  ASSERT_NE(source, nullptr);
  ASSERT_NE(destination, nullptr);
  EXPECT_EQ(static_cast<int>(source->getState()), 5);
  EXPECT_EQ(static_cast<int>(source->getMorphType()), 1);
  EXPECT_EQ(source->getMorphPartnerID(), 3u);
  EXPECT_EQ(static_cast<int>(source->getRaidLevel()), 0);
  EXPECT_EQ(source->getDataSpace(), 50u);
  EXPECT_EQ(static_cast<int>(destination->getState()), 4);
  EXPECT_EQ(static_cast<int>(destination->getMorphType()), 2);
  EXPECT_EQ(destination->getMorphPartnerID(), 4u);
  EXPECT_EQ(static_cast<int>(destination->getRaidLevel()), 5);
  EXPECT_EQ(destination->getDataSpace(), 100u);
}

TEST_F(ChildBuild, AMigrationWithoutItsSourceShowsOnlyTheFailedDestination) {
  auto migration = containerRecord(3, 16, 512 * 100);
  migration->morphSource.number = 4;
  migration->morphDestination.number = 5;
  src.containers = {migration, containerRecord(5, 4, 512 * 100)};
  src.info.maxContainers = 3;
  build();
  ASSERT_EQ(below("LogicalDrive").size(), 1u);
  LogicalDrive* destination = logical(3);
  ASSERT_NE(destination, nullptr);
  EXPECT_EQ(static_cast<int>(destination->getState()), 1);
  EXPECT_EQ(static_cast<int>(destination->getMorphType()), 2);
  EXPECT_EQ(destination->getMorphPartnerID(), 0x7FFFFFFFu);
}

TEST_F(ChildBuild, GlobalSparesAreMarkedAndMissingOnesGetAPlaceholder) {
  src.devices = {{1, deviceRecord(0, 0, 0, 1000)}};
  src.globalSpares = {deviceAt(0, 0), deviceAt(0, 9)};
  build();
  auto* present = static_cast<HardDrive*>(at(0, 0));
  EXPECT_EQ(present->getState(), PHYSICAL_DEVICE_HOT_SPARE);
  EXPECT_EQ(static_cast<int>(present->getSpareType()), 1);
  auto* missing = dynamic_cast<HardDrive*>(at(0, 9));
  ASSERT_NE(missing, nullptr);
  EXPECT_STREQ(missing->getVendor(), "*MISSING*");
  EXPECT_EQ(missing->getState(), PHYSICAL_DEVICE_FAILED);
  EXPECT_EQ(missing->getSize(), 0u);
  EXPECT_EQ(static_cast<int>(missing->getSpareType()), 1);
  EXPECT_EQ(adapter->getNumberofSpares(), 2);
}

TEST_F(ChildBuild, SpareCountsAreHeldToTheArraysRoom) {
  src.info.containerLimitB = 2;
  src.devices = {{1, deviceRecord(0, 0, 0, 1000)}, {1, deviceRecord(0, 1, 0, 1000)}};
  src.globalSpares = {deviceAt(0, 0), deviceAt(0, 1)};
  src.globalSpareCountOverride = 40;  // more than the firmware could have written
  src.containers = {containerRecord(0, 2, 512 * 10, {0}), containerRecord(1, 2, 512 * 10, {1})};
  build();
  EXPECT_EQ(adapter->getNumberofSpares(), 2);
  // Every spare call is given the array's whole room.
  EXPECT_EQ(src.failoverCapacities, (std::vector<uint32_t>{2, 2, 2}));
}

TEST_F(ChildBuild, WithoutAReportedMostTheSpareListsHaveTheInterfacesRoom) {
  src.info.containerLimitB = 0;
  src.devices = {{1, deviceRecord(0, 0, 0, 1000)}};
  src.globalSpares = {deviceAt(0, 0)};
  build();
  EXPECT_EQ(src.failoverCapacities, (std::vector<uint32_t>{64}));
  EXPECT_EQ(adapter->getNumberofSpares(), 1);
  EXPECT_EQ(ret.GetReturnCode(), 0);
}

TEST_F(ChildBuild, AConfigurationReportingControllerGivesTheSerialNumber) {
  src.info.featureWord = 0x8;
  FSA_STORAGE_DEVICE_INFO d = deviceRecord(0, 0, 0, 1000);
  const char serial[20] = {'S', 'N', '-', 0x07, 'X', static_cast<char>(0xC3), '1', 0};
  std::memcpy(&d.passThrough3, serial, 8);
  std::memcpy(&d.passThrough4, serial + 8, 8);
  src.devices = {{1, d}, {1, deviceRecord(0, 1, 0, 1000)}};
  build();
  EXPECT_STREQ(static_cast<HardDrive*>(at(0, 0))->getSerialNumber(), "SN-?X?1");
  EXPECT_STREQ(static_cast<HardDrive*>(at(0, 1))->getSerialNumber(), "");
}

TEST_F(ChildBuild, DedicatedSparesJoinTheirLogicalDrive) {
  src.devices = {{1, deviceRecord(0, 0, 0, 1000)}, {1, deviceRecord(0, 1, 0, 1000)}};
  src.containers = {containerRecord(0, 2, 512 * 10, {0})};
  src.dedicatedSpares[0] = {deviceAt(0, 1)};
  build();
  LogicalDrive* drive = logical(0);
  ASSERT_NE(drive, nullptr);
  ASSERT_EQ(drive->getNumAssignedSpares(), 1u);
  EXPECT_EQ(drive->getAssignedSpare(0), at(0, 1));
  EXPECT_EQ(adapter->getNumberofSpares(), 1);
}

struct PreservedCase {
  uint32_t version;
  uint32_t count;
  uint32_t totalPages;
  size_t drives;
  int percentage;
};

class PreservedCache : public ChildBuild, public ::testing::WithParamInterface<PreservedCase> {};

TEST_P(PreservedCache, EntriesBecomeDrivesAndAShare) {
  const PreservedCase& c = GetParam();
  src.info.supportedOptions2 = 1u << 24;  // cache preservation
  src.info.cachePreservationState = 1;
  src.preserved.version = c.version;
  src.preserved.count = c.count;
  src.preserved.totalPages = c.totalPages;
  // Entry i: container i, 10 per cent, 25 pages, UID 100 + i.
  for (uint32_t i = 0; i < kPreservedCacheMaxEntries; ++i) {
    auto& e = src.preserved.entries[i];
    e[0] = static_cast<uint8_t>(i);
    e[2] = 10;
    e[4] = 25;
    e[8] = static_cast<uint8_t>(100 + i);
  }
  build();
  const auto drives = below("PreservedLogicalDrive");
  ASSERT_EQ(drives.size(), c.drives);
  if (!drives.empty()) {
    auto* first = static_cast<PreservedLogicalDrive*>(drives[0]);
    EXPECT_EQ(first->getPreservedContainerNumber(), 0u);
    EXPECT_EQ(first->getPreservedCachedPercentage(), 10u);
    EXPECT_EQ(first->getPreservedCachedPages(), 25u);
    EXPECT_EQ(first->getPreservedContainerUID(), 100u);
  }
  EXPECT_EQ(adapter->getTotalDDRCachePreservedPercentage(), c.percentage);
}

INSTANTIATE_TEST_SUITE_P(FsaChildren, PreservedCache,
                         ::testing::Values(PreservedCase{1, 3, 0, 3, 30},    // sum of shares
                                           PreservedCase{2, 2, 200, 2, 25},  // 50 of 200 pages
                                           PreservedCase{2, 2, 0, 2, 0},     // no pages at all
                                           PreservedCase{3, 2, 200, 0, 0},   // unknown version
                                           PreservedCase{1, 500, 0, 64, 640}));  // held to the record

TEST_F(ChildBuild, TheErrorTunableProfileIsRead) {
  src.info.supportedOptions2 = 1u << 30;
  src.errorTunable = 2;
  build();
  EXPECT_EQ(static_cast<int>(adapter->getErrorTunableProfileID()), 2);
  src = ScriptedChildSource();
  src.channels = {channelRecord(0)};
  src.info.supportedOptions2 = 1u << 30;
  src.errorTunableStatus = 31;
  adapter->deleteAllChildren();
  markers.clear();
  build();
  EXPECT_EQ(count(errors(), "FsaGetErrorTunableProfileID() failed with fsaStatus: 31"), 1u);
}

TEST_F(ChildBuild, ContainerReadFailuresEndTheBuild) {
  src.devices = {{1, deviceRecord(0, 0, 0, 1000)}};
  src.containers = {containerRecord(0, 2, 5120, {0})};
  src.afterContainers = 6;
  build();
  EXPECT_EQ(ret.GetReturnCode(), -6);
  EXPECT_EQ(count(errors(), "*** Busy: FsaGetContainerInfo2(getAdapterHandle(), FA_TRUE, pContainer, "
                            "pContainerInfoGrabber, FSA_MAX_CONTAINER_INFO_EXTND_SIZE) ***"),
            1u);
  // What was built before stays.
  EXPECT_EQ(below("HardDrive").size(), 1u);
  EXPECT_TRUE(below("LogicalDrive").empty());
}

}  // namespace

#endif
