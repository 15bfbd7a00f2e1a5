#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "ModelTestSupport.h"
#include "XmlCheck.h"
#include "velkor/model/Adapter.h"
#include "velkor/model/Array.h"
#include "velkor/model/Channel.h"
#include "velkor/model/Chunk.h"
#include "velkor/model/HardDrive.h"
#include "velkor/model/LogicalDrive.h"
#include "velkor/model/OtherDevices.h"
#include "velkor/model/PhysicalDevice.h"
#include "velkor/model/SASConnector.h"
#include "velkor/model/SASPhy.h"
#include "velkor/support/Progress.h"
#include "velkor/support/SimpleXmlParser.h"

namespace {

template <class T, class... Args>
std::unique_ptr<T> parse(std::string& text, Args... args) {
  SimpleXmlParser p(text.data(), text.size());
  p.parseNext();
  return std::make_unique<T>(args..., p);
}

}  // namespace

TEST(PhysicalDevice, IdentityFieldsAreCutAndTheNameIsBuilt) {
  PhysicalDevice d(nullptr, nullptr, 3, PHYSICAL_DEVICE_TAPE, std::string(40, 'v').c_str(), "model",
                   nullptr, "fw", PHYSICAL_DEVICE_ONLINE, "fru");
  EXPECT_EQ(std::string(d.getVendor()), std::string(32, 'v'));
  EXPECT_STREQ(d.getSerialNumber(), "");
  EXPECT_EQ(d.getInterfaceType(), CHANNEL_SCSI);
  EXPECT_STREQ(d.getWWN(), "0000000000000000");
  d.setWWN0(0x11223344);
  d.setWWN1(0x55667788);
  EXPECT_STREQ(d.getWWN(), "4433221188776655");
  EXPECT_EQ(d.getAddr().getDeviceID(), 3u);
  EXPECT_EQ(d.getSASPhy(d.getNumSASPhys()), nullptr);
  EXPECT_EQ(d.setState(PHYSICAL_DEVICE_FAILED).GetReturnCode(), -1);
  PhysicalDevice other(d);
  other.setWWNString("FFFFFFFFFFFFFFFF");
  EXPECT_TRUE(other == d);  // the name is not compared
}

TEST(PhysicalDevice, AssignmentKeepsTheTargetsSpeedsAndPorts) {
  std::string a = "<PhysicalDevice deviceID=\"1\" maxSpeed=\"5\" sataPort=\"2\"/>";
  std::string b = "<PhysicalDevice deviceID=\"2\" vendor=\"B\"/>";
  auto readA = [&] {
    auto d = std::make_unique<PhysicalDevice>();
    SimpleXmlParser p(a.data(), a.size());
    while (p.parseNext())
      if (p.getAttributeName())
        d->getAttributes().Append(p.getAttributeName(), p.getAttributeValue());
    d->build();
    return d;
  };
  auto source = readA();
  EXPECT_EQ(source->getEnumeratedSetSpeed(), 5u);
  EXPECT_EQ(source->getEnumeratedNegotiatedSpeed(), 0u);  // absent reads as 0
  EXPECT_EQ(source->getSataPortMultiplierNumber(), 0x7FFFFFFF);
  PhysicalDevice target;
  target = *source;
  EXPECT_EQ(target.getEnumeratedSetSpeed(), 0x7FFFFFFFu);
  EXPECT_EQ(target.getSataPortNumber(), 0x7FFFFFFF);
  PhysicalDevice copy(*source);
  EXPECT_EQ(copy.getEnumeratedSetSpeed(), 5u);
  EXPECT_EQ(copy.getSataPortNumber(), 2);
  (void)b;
}

TEST(PhysicalDevice, SixtyFourBitNameHalvesAreWrittenInFull) {
  PhysicalDevice d;
  d.setWWN0(0x1122334455667788ULL);
  std::string a = modeltest::attributesOf(d);
  EXPECT_EQ(modeltest::valueOf(a, "wwn0"), "1234605616436508552");
  EXPECT_EQ(modeltest::valueOf(a, "wwn"), "8877665500000000");
  EXPECT_EQ(modeltest::valueOf(modeltest::attributesOf(d, true), "wwn0"), "<absent>");
}

TEST(SASPhy, WritingAndReading) {
  SASPhy phy(2, std::string(40, 'a').c_str(), 1, 2, 0x100000005ULL, "5000c500", 3, 4,
             static_cast<EnumSASDeviceType>(1), static_cast<EnumSASNegotiatedLinkRate>(10),
             static_cast<EnumSASNegotiatedLinkRate>(10), static_cast<EnumSASProgrammedLinkRate>(8),
             static_cast<EnumSASProgrammedLinkRate>(11), static_cast<EnumSASHardwareLinkRate>(8),
             static_cast<EnumSASHardwareLinkRate>(11), 7, true, 9,
             static_cast<EnumSASRoutingType>(0), 2, 1, 2, 3, 4);
  EXPECT_EQ(std::string(phy.SASaddress), std::string(31, 'a'));
  std::string a = modeltest::attributesOf(phy);
  EXPECT_EQ(modeltest::valueOf(a, "attachedPhyID"), "5");
  EXPECT_EQ(modeltest::valueOf(a, "phyID"), "2");
  EXPECT_EQ(modeltest::valueOf(a, "invalidDwordCount"), "<absent>");
  std::string text = "<SASPhy" + a + "/>";
  auto back = parse<SASPhy>(text);
  EXPECT_TRUE(back->virtualPhy);
  EXPECT_EQ(back->attachedPhyID, 5u);
  EXPECT_EQ(back->getAddr().getSASPhyID(), 2u);
  EXPECT_EQ(back->invalidDwordCount, 0u);
  SASPhy copy(phy);
  EXPECT_TRUE(copy == phy);
  copy.phyChangeCount = 8;
  EXPECT_TRUE(copy != phy);  // a change is seen
  EXPECT_EQ(phy.getPhySASDfeInfo(*reinterpret_cast<_DFE_RESP_STRUCT*>(&copy)).GetReturnCode(), -1);
}

TEST(SASLaneInfo, EachAttributeOnceAndFlagsNotReadBack) {
  SASLaneInfo lane;
  lane.getAddr2().setChannelID(0);
  lane.channelID = 1;
  lane.deviceID = 4;
  lane.phyID = 6;
  lane.bLaneHBACapable = true;
  lane.laneFunctionalMode = 3;
  std::string text = "<SASLaneInfo" + modeltest::attributesOf(lane) + "/>";
  EXPECT_EQ(modeltest::xmlProblem(text), "");
  EXPECT_EQ(modeltest::valueOf(text, "channelID"), "1");
  auto back = parse<SASLaneInfo>(text);
  EXPECT_EQ(back->channelID, 1);
  EXPECT_EQ(back->phyID, 6);
  EXPECT_FALSE(back->bLaneHBACapable);
  EXPECT_EQ(back->laneFunctionalMode, 0u);
}

TEST(SASConnector, DefaultsModesAndReading) {
  SASConnector c;
  EXPECT_EQ(c.functionalMode, 4);
  EXPECT_EQ(c.currentDiscoveryProtocol, 3);
  EXPECT_EQ(c.connectorLocation, "Unknown");
  const std::pair<int, std::array<bool, 4>> bitmaps[] = {{0, {false, true, true, true}},
                                                         {4, {false, false, false, true}},
                                                         {1, {false, false, true, false}},
                                                         {2, {false, true, false, false}}};
  for (const auto& [bitmap, expected] : bitmaps) {
    c.supportedBitmap = static_cast<uint8_t>(bitmap);
    for (int m = 0; m < 4; ++m)
      EXPECT_EQ(c.getSupportedMode(static_cast<EnumConnFunctionalMode>(m)), expected[m])
          << bitmap << " " << m;
  }
  std::string text =
      "<SASConnector deviceID=\"2\" devID=\"5\" laneID=\"1\" phyID=\"7\" supportedBitmap=\"4\""
      " connectorName=\"" +
      std::string(32, 'n') + "\"><SASLaneInfo laneID=\"0\"/></SASConnector>";
  auto back = parse<SASConnector>(text);
  EXPECT_EQ(back->deviceID, 5);
  EXPECT_EQ(back->laneID, 1);
  EXPECT_EQ(back->phyID, 7);
  EXPECT_EQ(back->supportedBitmap, 0);
  EXPECT_EQ(back->connectorLocation, "");
  EXPECT_EQ(std::string(back->connectorName), std::string(31, 'n'));
  EXPECT_EQ(back->getSASLaneInfo(0), nullptr);
}

TEST(SASConnector, ControllerLooksConnectorsUpByNumber) {
  Adapter a;
  auto* c1 = new SASConnector;
  c1->connectorID = 1;
  c1->functionalMode = CONN_MODE_HBA;
  c1->bTransitMode = true;
  a.addChild(c1);
  c1->addChild(new SASLaneInfo);
  EXPECT_EQ(a.getConnectorFuncMode(1), 1);
  EXPECT_EQ(a.getConnectorFuncMode(2), 4);
  EXPECT_EQ(a.getConnectorPendingFuncMode(1), 4);
  EXPECT_TRUE(a.isConnectorInTransitMode(1));
  EXPECT_FALSE(a.isConnectorInTransitMode(0));
  EXPECT_NE(c1->getSASLaneInfo(0), nullptr);
  EXPECT_EQ(c1->getSASLaneInfo(1), nullptr);
  a.deleteAllChildren();
}

TEST(Channel, FilesDevicesAndStampsTheChannelNumber) {
  SATAChannel ch(nullptr, 2, static_cast<EnumSpeed>(6), 8);
  auto* drive = new HardDrive;
  auto* tape = new PhysicalDevice(nullptr, &ch, 5, PHYSICAL_DEVICE_TAPE, "v", "m", "s", "f",
                                  PHYSICAL_DEVICE_READY, "r");
  ch.addChild(drive);
  ch.addChild(tape);
  drive->addChild(new modeltest::Node("Chunk"));
  EXPECT_EQ(ch.getNumHardDrives(), 1u);
  EXPECT_EQ(ch.getNumOtherDevices(), 1u);
  EXPECT_EQ(ch.getNumDevices(), 2u);
  EXPECT_EQ(ch.getHardDrive(1), nullptr);
  EXPECT_EQ(drive->getAddr().getChannelID(), 2u);
  EXPECT_EQ(drive->getChunk(0)->getAddr().getChannelID(), 2u);
  EXPECT_EQ(tape->getInterfaceType(), CHANNEL_SATA);
  std::string text = "<Channel" + modeltest::attributesOf(ch) + "></Channel>";
  EXPECT_EQ(modeltest::valueOf(text, "channelSpeed"), modeltest::valueOf(text, "transferSpeed"));
  SATAChannel back(
      nullptr, *[&] {
        static std::string keep;
        keep = text;
        static SimpleXmlParser p;
        p.attach(keep.data(), keep.size());
        p.parseNext();
        return &p;
      }());
  EXPECT_EQ(back.getPortCount(), 8u);
  EXPECT_EQ(back.getChannelType(), CHANNEL_SATA);
  EXPECT_EQ(back.getAddr().getChannelID(), 2u);
  ch.deleteAllChildren();
}

TEST(HardDrive, AssignedListsAndSanitizeMethods) {
  HardDrive d(nullptr, nullptr, 4, 1000, PHYSICAL_DEVICE_HOT_SPARE, "V", "M", "S", "F", false,
              static_cast<EnumHardDriveCacheMode>(1), true, true, false, "R", true);
  d.setSpareList({3, 7});
  d.sanitizeCryptoScramble_ = true;
  std::string full = modeltest::attributesOf(d);
  EXPECT_EQ(modeltest::valueOf(full, "assignedTo"), "3,7");
  // An empty text reads "Not Applicable" in the full XML form.
  EXPECT_EQ(modeltest::valueOf(full, "sanitizeMethods"), "Not Applicable");
  EXPECT_EQ(modeltest::valueOf(full, "connectorPhyInformation"), "255;255;255;255");
  EXPECT_EQ(modeltest::valueOf(full, "enclosureID"), "2147483647");
  EXPECT_EQ(modeltest::valueOf(full, "connectorIDVec"), "<absent>");
  d.sanitizeEraseSupported_ = true;
  EXPECT_EQ(modeltest::valueOf(modeltest::attributesOf(d), "sanitizeMethods"), "4, ");
  EXPECT_EQ(modeltest::valueOf(modeltest::attributesOf(d, true), "assignedTo"), "3,7");
  char* json = nullptr;
  JSONWriter w(&json);
  d.writeTo(&w);
  EXPECT_NE(std::string(json).find("\"assignedTo\":[\"3\",\"7\"],"), std::string::npos);
  EXPECT_EQ(d.getConnectorPhyInformation(4), 0x7FFFFFFFu);
  EXPECT_EQ(d.getConnectorPhyInformation(-1), 0x7FFFFFFFu);
}

TEST(HardDrive, ReadingRules) {
  std::string text =
      "<HardDrive deviceID=\"6\" size=\"18446744073709551615\" isCandidateSpare=\"True\""
      " taskInProgress=\"true\" isEncryptedDrive=\"true\" isBlinking=\"false\""
      " enclosureID=\"2147483647\" assignedTo=\"1,3\">"
      "<SASPhy phyID=\"0\"/><Unknown x=\"1\"/></HardDrive>";
  auto d = parse<HardDrive>(text, static_cast<Adapter*>(nullptr), static_cast<Channel*>(nullptr));
  EXPECT_EQ(d->getAddr().getDeviceID(), 6u);
  EXPECT_EQ(d->getSize(), 18446744073709551615ULL);
  EXPECT_FALSE(d->getCandidateSpare());
  EXPECT_TRUE(d->getTaskInProgress());
  EXPECT_TRUE(d->getIsEncryptedDrive());
  EXPECT_FALSE(d->isBlinkingEnabled());
  EXPECT_EQ(d->getEnclosureID(), 2147483647u);
  EXPECT_EQ(d->getNumSASPhys(), 1u);
  EXPECT_EQ(d->getAssignedToIds(), (std::vector<int64_t>{1, 3}));
  EXPECT_STREQ(d->getConnectorName(), "Not Applicable");
  d->deleteAllChildren();
}

TEST(OtherDevices, TypesNamesAndReadingBack) {
  CDROMDrive cd(nullptr, nullptr, 1, "V", "M", "S", "F", "R");
  EXPECT_EQ(cd.getDeviceType(), PHYSICAL_DEVICE_CDROM);
  EXPECT_EQ(cd.getState(), PHYSICAL_DEVICE_STANDBY);
  const std::pair<int, const char*> names[] = {
      {0, "RemovableDrive"}, {2, "Printer"},       {4, "WormDrive"},  {6, "Scanner"},
      {7, "OpticalDrive"},   {8, "MediaChanger"},  {9, "CommDevice"}, {3, "UnknownDevice"},
      {12, "UnknownDevice"}, {10, "UnknownDevice"}};
  for (const auto& [type, name] : names)
    EXPECT_STREQ(OtherDevice(static_cast<EnumPhysicalDeviceType>(type)).serializedName(), name);

  TapeDrive tape(nullptr, nullptr, 2, "V", "M", "S", "F", "R");
  tape.setStateProperty(PHYSICAL_DEVICE_ONLINE);
  tape.setEnclosureID(4);
  TapeDrive copy(tape);
  EXPECT_EQ(copy.getState(), PHYSICAL_DEVICE_STANDBY);
  EXPECT_EQ(copy.getEnclosureID(), 0x7FFFFFFFu);
  EXPECT_EQ(modeltest::valueOf(modeltest::attributesOf(tape), "enclosureID"), "<absent>");

  // Devices on a saved channel are read back under every element name.
  std::string text =
      "<Channel typeName=\"SASChannel\" channelID=\"0\">"
      "<CDROMDrive deviceID=\"1\" deviceType=\"5\"><SASPhy phyID=\"0\"/><SASPhy phyID=\"1\"/>"
      "</CDROMDrive>"
      "<Scanner deviceID=\"2\" deviceType=\"6\" vendor=\"SCAN\"/>"
      "<TapeDrive deviceID=\"3\" deviceType=\"1\"/></Channel>";
  SimpleXmlParser p(text.data(), text.size());
  p.parseNext();
  SASChannel ch(nullptr, p);
  ASSERT_EQ(ch.getNumDevices(), 3u);
  EXPECT_EQ(ch.getDevice(0)->getNumSASPhys(), 2u);
  EXPECT_EQ(ch.getDevice(0)->getSASPhy(1)->getAddr().getSASPhyID(), 1u);
  EXPECT_STREQ(ch.getDevice(1)->serializedName(), "Scanner");
  EXPECT_STREQ(ch.getDevice(1)->getVendor(), "SCAN");
  EXPECT_TRUE(ch.getDevice(2)->isInstanceOf("TapeDrive"));
  EXPECT_EQ(ch.getNumOtherDevices(), 3u);
  ch.deleteAllChildren();
}

TEST(HardDrive, OperationsAndErrorCounters) {
  Adapter a;
  a.setFeatures(std::make_unique<AdapterFeatures>());
  HardDrive d(&a, nullptr, 1, 1000, PHYSICAL_DEVICE_READY, "V", "M", "S", "F", false,
              static_cast<EnumHardDriveCacheMode>(0), false, false, false, "R", false);
  d.mediumErrorCount_ = 3;
  d.smartWarningCount_ = 9;
  _DEVICE_ERROR_COUNTERS counters;
  counters.mediumErrorCount = 77;
  EXPECT_EQ(d.getDriveErrorCounters(counters).GetReturnCode(), -1);
  EXPECT_EQ(counters.mediumErrorCount, 77u);
  a.setFeature(featDriveErrorCounterSupport, 1);
  EXPECT_EQ(d.getDriveErrorCounters(counters).GetReturnCode(), 0);
  EXPECT_EQ(counters.mediumErrorCount, 3u);
  EXPECT_EQ(counters.smartWarningCount, 9u);
  EXPECT_EQ(d.spin(true).GetReturnCode(), -1);
  EXPECT_EQ(d.createGlobalSpare().GetReturnCode(), -1);
  EXPECT_EQ(d.setATASecurePassword("pw").GetReturnCode(), -1);
  ProgressCollection progress;
  EXPECT_EQ(d.getProgress(progress).GetReturnCode(), -1);
  EXPECT_EQ(progress.getProgressCount(), 0u);
}

TEST(PhysicalDevice, Locations) {
  Adapter a;
  auto* ch = new SASChannel(&a, 0, static_cast<EnumSpeed>(0));
  a.addChild(ch);
  auto* connector = new SASConnector;
  connector->connectorID = 2;
  a.addChild(connector);
  for (int i = 0; i < 2; ++i) {
    auto* lane = new SASLaneInfo;
    lane->channelID = 0;
    lane->deviceID = 5;
    lane->laneID = i;  // the last matching lane wins
    connector->addChild(lane);
  }
  auto* d = new HardDrive(&a, ch, 5, 1000, PHYSICAL_DEVICE_READY, "V", "M", "S", "F", false,
                          static_cast<EnumHardDriveCacheMode>(0), false, false, false, "R", false);
  ch->addChild(d);
  EXPECT_EQ(PhysicalDevice::getlocation(&a, d), "Connector  2  Device  1");
  EXPECT_EQ(PhysicalDevice::getlocation(nullptr, d), "Unknown");
  d->setEnclosureID(1);
  d->setSlotID(4);
  EXPECT_EQ(PhysicalDevice::getlocation(&a, d), "Enclosure  1   Slot  4");
  HardDrive loose;  // no channel: no lane can match
  EXPECT_EQ(PhysicalDevice::getlocation(&a, &loose), "Unknown");
  a.deleteAllChildren();
}

TEST(HardDrive, CopyUnderAnotherControllerAndComparison) {
  Adapter a, b;
  auto* source =
      new HardDrive(&a, nullptr, 4, 5000, PHYSICAL_DEVICE_ONLINE, "V", "M", "S", "F", false,
                    static_cast<EnumHardDriveCacheMode>(1), true, true, false, "R", true);
  a.addChild(source);
  source->setSpareList({1, 2, 3});
  source->setSlotID(9);
  source->maxUsableBlocks_ = 77;
  source->hasDeadMetaData_ = true;
  source->addChild(new Chunk(source, nullptr, 0, 10, static_cast<EnumChunkType>(1), 0,
                             static_cast<EnumChunkState>(0), 0x7FFFFFFF, 0x7FFFFFFF));
  HardDrive copy(&b, nullptr, *source);
  EXPECT_EQ(copy.getAdapter(), &b);
  EXPECT_EQ(copy.getSize(), 5000u);
  EXPECT_EQ(copy.getSlotID(), 9u);
  EXPECT_EQ(copy.maxUsableBlocks_, 0u);
  EXPECT_FALSE(copy.hasDeadMetaData_);
  EXPECT_EQ(copy.getNumChunks(), 0u);
  a.deleteAllChildren();  // the copy keeps its own spare list
  EXPECT_EQ(copy.getSpareList(), (std::vector<int32_t>{1, 2, 3}));

  HardDrive x(&a, nullptr, 1, 100, PHYSICAL_DEVICE_READY, "V", "M", "S", "F", false,
              static_cast<EnumHardDriveCacheMode>(1), false, false, false, "R", false);
  HardDrive y(&a, nullptr, 1, 100, PHYSICAL_DEVICE_READY, "V", "M", "S", "F", false,
              static_cast<EnumHardDriveCacheMode>(1), false, false, false, "R", false);
  y.setWWN0(0x1234);  // the name is not compared
  EXPECT_TRUE(x == y);
  y.size_ = 101;
  EXPECT_TRUE(x != y);
  x = y;
  EXPECT_EQ(x.getSize(), 101u);
}

TEST(HardDrive, SecondLineSpareArraysWrittenAndReadBack) {
  std::string text =
      "<Controller controllerID=\"0\" kestlibType=\"9\" featVantleArrayController=\"1\">"
      "<Channel typeName=\"SASChannel\" channelID=\"0\">"
      "<HardDrive deviceID=\"3\" state=\"4\" spareType=\"1\" assignedTo=\"0,2\"/>"
      "</Channel></Controller>";
  SimpleXmlParser p(text.data(), text.size());
  p.parseNext();
  Adapter a(p);
  ASSERT_EQ(a.getNumHardDrives(), 1u);
  auto* d = static_cast<HardDrive*>(a.getHardDrive(0));
  EXPECT_TRUE(d->getSpareList().empty());
  EXPECT_EQ(modeltest::valueOf(modeltest::attributesOf(*d), "assignedTo"), "0,2,");
  EXPECT_EQ(modeltest::valueOf(modeltest::attributesOf(*d, true), "assignedTo"), "0,2");
  // The ids became placeholder arrays, outside the tree, in list order.
  ASSERT_EQ(d->getAssignedArrayVec().size(), 2u);
  EXPECT_EQ(d->getArray(), d->getAssignedArray(0));
  EXPECT_EQ(d->getAssignedArray(1)->getAddr().getArrayID(), 2u);
  EXPECT_EQ(d->getAssignedArray(2), nullptr);
  EXPECT_EQ(d->getAssignedArray(0)->getParent(), nullptr);
  EXPECT_TRUE(a.getAllArrays().empty());
  a.deleteAllChildren();
}

TEST(HardDrive, AssignedArraysAndTheFirstOfThem) {
  Adapter a;
  a.setFeatures(std::make_unique<AdapterFeatures>());
  a.setFeature(featVantleArrayController, 1);
  HardDrive d(&a, nullptr, 4, 1000, PHYSICAL_DEVICE_HOT_SPARE, "V", "M", "S", "F", false,
              static_cast<EnumHardDriveCacheMode>(1), true, true, false, "R", true);
  // A drive on no array answers none rather than failing.
  EXPECT_EQ(d.getArray(), nullptr);
  EXPECT_EQ(d.getAssignedArray(0), nullptr);
  EXPECT_EQ(modeltest::valueOf(modeltest::attributesOf(d), "assignedTo"), "<absent>");
  Array first(&a, 5, 0, 0, 1), second(&a, 1, 0, 0, 1);
  d.setAssignedArray(&first);
  d.setAssignedArray(nullptr);
  d.setAssignedArray(&second);
  EXPECT_EQ(d.getArray(), &first);
  EXPECT_EQ(d.getAssignedArrayVec(), (std::vector<Array*>{&first, &second}));
  EXPECT_EQ(modeltest::valueOf(modeltest::attributesOf(d), "assignedTo"), "5,1,");
  EXPECT_EQ(modeltest::valueOf(modeltest::attributesOf(d, true), "assignedTo"), "5,1");
  char* json = nullptr;
  JSONWriter w(&json);
  d.writeTo(&w);
  EXPECT_NE(std::string(json).find("\"assignedTo\":[\"5\",\"1\"],"), std::string::npos);
}

TEST(HardDrive, FirstFamilySpareIdsBecomePlaceholdersUntilRelinked) {
  // Drive 3 is a dedicated spare of logical drives 1 and 3; drive 4 is a
  // global spare whose saved ids stay placeholders for the replay to match.
  std::string text =
      "<Controller controllerID=\"0\" kestlibType=\"9\">"
      "<Channel typeName=\"SASChannel\" channelID=\"0\">"
      "<HardDrive deviceID=\"3\" size=\"4096\" state=\"4\" spareType=\"2\" assignedTo=\"1,3\"/>"
      "<HardDrive deviceID=\"4\" size=\"4096\" state=\"4\" spareType=\"1\" assignedTo=\"5\"/>"
      "</Channel>"
      "<LogicalDrive logicalDriveID=\"1\" raidLevel=\"1\"/>"
      "<LogicalDrive logicalDriveID=\"2\" raidLevel=\"1\"/>"
      "<LogicalDrive logicalDriveID=\"3\" raidLevel=\"5\"/>"
      "</Controller>";
  SimpleXmlParser p(text.data(), text.size());
  p.parseNext();
  Adapter a(p);
  ASSERT_EQ(a.getNumHardDrives(), 2u);
  auto* dedicated = static_cast<HardDrive*>(a.getHardDrive(0));
  auto* global = static_cast<HardDrive*>(a.getHardDrive(1));
  ASSERT_EQ(dedicated->getNumAssignedLogicalDrives(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    LogicalDrive* ld = dedicated->getAssignedLogicalDrive(i);
    EXPECT_EQ(ld->getParent(), &a) << i;  // the controller's own volumes
  }
  EXPECT_EQ(dedicated->getAssignedLogicalDrive(0)->getAddr().getLogicalDriveID(), 1u);
  EXPECT_EQ(dedicated->getAssignedLogicalDrive(1)->getAddr().getLogicalDriveID(), 3u);
  ASSERT_EQ(global->getNumAssignedLogicalDrives(), 1u);
  LogicalDrive* placeholder = global->getAssignedLogicalDrive(0);
  EXPECT_EQ(placeholder->getParent(), nullptr);
  EXPECT_EQ(placeholder->getAddr().getLogicalDriveID(), 5u);
  EXPECT_EQ(static_cast<uint32_t>(placeholder->getRaidLevel()), 0x7FFFFFFFu);
  EXPECT_EQ(placeholder->getDataSpace(), 0u);
  global->clearAssignedLogicals();
  EXPECT_EQ(global->getNumAssignedLogicalDrives(), 0u);
  a.deleteAllChildren();
}
