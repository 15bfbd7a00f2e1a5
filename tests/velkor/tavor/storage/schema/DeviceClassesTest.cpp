#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/velkor/tavor/command/bmic/FakeBmicDevice.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/DriveDevices.h"
#include "velkor/tavor/storage/schema/ExpanderDevices.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"
#include "velkor/tavor/storage/schema/PhysicalDrive.h"
#include "velkor/tavor/storage/schema/VolumeDevices.h"
#include "velkor/tavor/sys/DeviceHandle.h"

using PD = Schema::PhysicalDrive;

namespace device_classes_test {

using DevicePtr = Common::shared_ptr<Core::Device>;

Common::list<unsigned short> drives(std::initializer_list<unsigned short> numbers) {
  Common::list<unsigned short> out;
  for (unsigned short n : numbers) out.push_back(n);
  return out;
}

void set(Core::Device& d, const char* name, const std::string& value) {
  d.Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

std::string handle(const std::string& index, const std::string& address = "CISS:5000C500AAAA0001") {
  Core::SysMod::HandleFields f;
  f[3] = "/sys/devices/pci0000:00/0000:00:01.0";
  f[4] = "/dev/sg4";
  f[19] = index;
  f[21] = address;
  return Core::SysMod::toDeviceInfo(f);
}

struct Tree {
  DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
  DevicePtr controller;
  Tree() {
    controller = DevicePtr(new Schema::ArrayController("h", false, 32, 128, "5"));
    root->receive(controller);
  }
  DevicePtr add(Core::Device* d, DevicePtr parent = DevicePtr()) {
    DevicePtr p(d);
    (parent.get() != nullptr ? parent : controller)->receive(p);
    return p;
  }
};

TEST(DeviceClasses, UniqueIds) {
  Tree t;
  DevicePtr ld = t.add(new Schema::LogicalDrive(4, "h"));
  std::string pathOfTapeUnderHba;
  struct Case {
    DevicePtr device;
    const char* id;
  };
  const Case cases[] = {
      {t.add(new PD(handle("3"), 0, PD::DATA)), "AC:5,PD:0"},
      {t.add(new PD(handle("3"), 65535, PD::SPARE)), "AC:5,PD:65535"},
      {t.add(new Schema::TapeDrive(handle("3"), 0)), "AC:5,TD:0"},
      {t.add(new Schema::SEP(handle("12"), false, "ignored")), "AC:5,S:12"},
      {t.add(new Schema::SEP(handle("13", "CISS:5000C500AAAA0002"), true, "")), "AC:5,S:"},
      {t.add(new Schema::StorageEnclosure(1, "SN1", "SN1:box 1")), "AC:5,SE:SN1:box 1"},
      {t.add(new Schema::StorageEnclosure(2, "SN2", "")), "AC:5,SE:"},
      {t.add(new Schema::Port("h", 0)), "AC:5,Port:0"},
      {t.add(new Schema::Expander(handle("3", "CISS:E1"))), "AC:5,E:3"},
      {t.add(new Schema::ExternalArrayController(handle("5", "CISS:E2"))), "AC:5,EAC:5noRemoteBoxIndex"},
      {t.add(new Schema::StorageVolume("vh", "", "M", " AB12 ", "/dev/sdb")), "AC:5,SV:VSN_AB12"},
      {t.add(new Schema::ParityGroup(2, drives({5, 1, 9})), ld), "AC:5,LD:4,PG:2"},
      {t.add(new Schema::MirrorGroup(2, drives({})), ld), "AC:5,LD:4,MG:2"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.device->getValueFor("ATTR_NAME_UNIQUE_ID"), c.id);
  Schema::ExternalArrayController boxed(handle("5", "CISS:E3"));
  set(boxed, "ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX", "2");
  DevicePtr boxedPtr = t.add(new Schema::ExternalArrayController(handle("5", "CISS:E3")));
  set(*boxedPtr, "ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX", "2");
  EXPECT_EQ(boxedPtr->toString(), "AC:5,EAC:52");
  EXPECT_TRUE(boxed == *boxedPtr);
  Schema::Port loose("h", 3);
  EXPECT_EQ(loose.toString(), "xxx");
  Schema::Server server;
  EXPECT_EQ(server.toString(), "SERVER:");
  Schema::RemoteVolume remote;
  EXPECT_EQ(remote.toString(), "RV:");
  set(remote, "ATTR_NAME_VOLUME_NUMBER", "3");
  EXPECT_EQ(remote.toString(), "RV:,V:3");
}

TEST(DeviceClasses, PhysicalDriveAttributesAndUpdate) {
  struct Case {
    PD::EnDriveType type;
    const char* published;
  };
  const Case cases[] = {{PD::DATA_ALT, "ATTR_VALUE_DRIVE_TYPE_DATA"},
                        {PD::SPARE_ALT, "ATTR_VALUE_DRIVE_TYPE_SPARE"},
                        {PD::UNSUPPORTED_FOR_RAID, "ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID"},
                        {static_cast<PD::EnDriveType>(8), ""}};
  for (const auto& c : cases) {
    PD drive(handle("1"), 7, c.type);
    EXPECT_EQ(drive.getValueFor("ATTR_NAME_DRIVE_TYPE"), c.published);
    EXPECT_EQ(drive.hasAttribute("ATTR_NAME_DRIVE_TYPE"), *c.published != 0);
    EXPECT_EQ(drive.getValueFor("ATTR_NAME_DEVICE_NUMBER"), "7");
  }
  Tree t;
  DevicePtr spare = t.add(new PD(handle("1"), 7, PD::SPARE));
  set(*spare, "ATTR_NAME_OLD", "x");
  DevicePtr again(new PD(handle("1"), 7, PD::DATA));
  t.controller->receive(again);
  EXPECT_EQ(static_cast<PD&>(*spare).driveType(), PD::DATA);
  EXPECT_FALSE(spare->hasAttribute("ATTR_NAME_OLD"));  // cleared, then the new set
  EXPECT_EQ(spare->getValueFor("ATTR_NAME_DRIVE_TYPE"), "ATTR_VALUE_DRIVE_TYPE_DATA");
  // a tape drive keeps what it had and merges the new
  DevicePtr tape = t.add(new Schema::TapeDrive(handle("2"), 1));
  set(*tape, "ATTR_NAME_OLD", "x");
  t.controller->receive(DevicePtr(new Schema::TapeDrive(handle("2"), 1)));
  EXPECT_TRUE(tape->hasAttribute("ATTR_NAME_OLD"));
  EXPECT_FALSE(*tape == *spare);
}

TEST(DeviceClasses, IdentifyPhysicalDriveKeepsTheAnswerAlsoOnFailure) {
  testsupport::FakeBmicDevice controller;
  controller.standing.fill = [](uint8_t* d, uint32_t n) { std::fill(d, d + n, 0x5A); };
  std::vector<uint8_t> buffer(10, 1);
  Core::OperationReturn ok = PD::identifyPhysicalDrive(DevicePtr(), controller, 0x0102, buffer);
  EXPECT_EQ(ok.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
  EXPECT_EQ(controller.blocks.back(), "26 00 02 00 00 00 15 0C 00 01");
  ASSERT_EQ(buffer.size(), 3072u);
  EXPECT_EQ(buffer[3071], 0x5A);
  controller.standing = testsupport::checkCondition(0x05, 0x24);
  controller.standing.fill = [](uint8_t* d, uint32_t n) { std::fill(d, d + n, 0x33); };
  Core::OperationReturn failed = PD::identifyPhysicalDrive(DevicePtr(), controller, 1, buffer);
  EXPECT_EQ(failed.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
  EXPECT_EQ(buffer[0], 0x33);
}

std::vector<uint8_t> status(uint8_t type, uint32_t rpm, uint8_t flags, uint16_t extra, uint16_t block) {
  std::vector<uint8_t> b(3072, 0);
  b[120] = type;
  for (int i = 0; i < 4; ++i) b[116 + i] = static_cast<uint8_t>(rpm >> (8 * i));
  b[103] = flags;
  b[1222] = static_cast<uint8_t>(extra);
  b[2] = static_cast<uint8_t>(block);
  b[3] = static_cast<uint8_t>(block >> 8);
  return b;
}

TEST(PhysicalDriveMappers, Values) {
  struct Case {
    std::string got, expected;
  };
  std::vector<uint8_t> smr(3072, 0);
  smr[1932 + 1] = 0x28;  // bits 11 and 13
  const Case cases[] = {
      {PD::maximumLinkRate(1, true), "ATTR_VALUE_MAXIMUM_LINK_RATE_UNKNOWN"},
      {PD::maximumLinkRate(1, false), "ATTR_VALUE_MAXIMUM_LINK_RATE_PHY_DISABLED"},
      {PD::negotiatedLinkRate(12, true), "ATTR_VALUE_NEGOTIATED_LINK_RATE_PCIE_GEN5"},
      {PD::negotiatedLinkRate(13, false), "ATTR_VALUE_NEGOTIATED_LINK_RATE_UNKNOWN"},
      {PD::negotiatedPhysicalLinkRate(11, false), "ATTR_VALUE_NEGOTIATED_PHYSICAL_LINK_RATE_12_0_GBPS"},
      {PD::negotiatedLinkRate(5, false), "ATTR_VALUE_NEGOTIATED_LINK_RATE_UNKNOWN"},
      {PD::interfaceType(0), "ATTR_VALUE_INTERFACE_UNKNOWN"},
      {PD::interfaceType(10), "ATTR_VALUE_INTERFACE_UNKNOWN"},
      {PD::interfaceType(255), "ATTR_VALUE_INTERFACE_PHY_NOT_CONNECTED"},
      {PD::interfaceTypeEx(status(2, 1, 0, 0, 4096)), "ATTR_VALUE_INTERFACE_SAS_SSD_4K"},
      {PD::interfaceTypeEx(status(2, 7200, 0, 0, 512)), "ATTR_VALUE_INTERFACE_SAS"},
      {PD::interfaceTypeEx(status(2, 0, 0, 0, 512)), "ATTR_VALUE_INTERFACE_SAS_UNKNOWN"},
      {PD::interfaceTypeEx(status(1, 0, 1, 0, 512)), "ATTR_VALUE_INTERFACE_SATA"},
      {PD::interfaceTypeEx(status(9, 0, 0, 0x20, 512)), "ATTR_VALUE_INTERFACE_NVME_SSD"},
      {PD::interfaceTypeEx(status(9, 5400, 0, 0, 4096)), "ATTR_VALUE_INTERFACE_NVME_HDD_4K"},
      {PD::interfaceTypeEx(status(5, 0, 0, 0, 4096)), "ATTR_VALUE_INTERFACE_EXPANDER_4K"},
      {PD::mediaType(status(1, 0, 1, 0, 512)), "ATTR_VALUE_MEDIA_TYPE_HDD"},
      {PD::mediaType(status(5, 1, 0, 0, 512)), "ATTR_VALUE_MEDIA_TYPE_OTHER"},
      {PD::mediaType(status(2, 1, 0, 0, 512)), "ATTR_VALUE_MEDIA_TYPE_SSD"},
      {PD::protocolType(status(9, 0, 0, 0, 512)), "ATTR_VALUE_PROTOCOL_NVME"},
      {PD::protocolType(status(5, 0, 0, 0, 512)), "ATTR_VALUE_PROTOCOL_OTHER"},
      {PD::shingledMagneticRecordingSupport(smr), "ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_HA"},
      {PD::shingledMagneticRecordingSupport(std::vector<uint8_t>(10, 0xFF)), "ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE"},
      {PD::lastFailureReason(43), "ATTR_VALUE_LAST_FAILURE_REASON_WRITE_RETRIES_FAILED"},
      {PD::lastFailureReason(44), "ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN"},
      {PD::lastFailureReason(48), "ATTR_VALUE_LAST_FAILURE_REASON_INVALID_TARGET_TSH"},
      {PD::lastFailureReason(56), "ATTR_VALUE_LAST_FAILURE_REASON_PHY_RESET_FAILED"},
      {PD::lastFailureReason(57), "ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN"},
      {PD::lastFailureReason(64), "ATTR_VALUE_LAST_FAILURE_REASON_ONLY_ONE_CTLR_CAN_SEE_DRIVE"},
      {PD::lastFailureReason(66), "ATTR_VALUE_LAST_FAILURE_REASON_UNEXPECTED_REPLACEMENT"},
      {PD::lastFailureReason(67), "ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN"},
      {PD::lastFailureReason(131), "ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_ERASE_COMPLETE"},
      {PD::lastFailureReason(200), "ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(DeviceClasses, NonArrayDriveIdentity) {
  const std::string drive = handle("1"), hbaA = handle("90", "CISS:A"), hbaB = handle("91", "CISS:B");
  Schema::NonVantleArrayPhysicalDrive underA(drive, hbaA), underB(drive, hbaB), againA(drive, hbaA);
  EXPECT_NE(underA.UniqueID(), underB.UniqueID());
  EXPECT_TRUE(underA == againA);
  // the formula: CRC-32 of the key in a zero-filled 1024-byte block
  Schema::NonVantleArrayPhysicalDrive empty("", "");
  uint8_t block[1024] = {};
  const std::string key = Core::SysMod::toDeviceInfo({}) + Core::SysMod::toDeviceInfo({});
  std::memcpy(block, key.data(), key.size());
  EXPECT_EQ(key.size(), 108u);
  EXPECT_EQ(empty.UniqueID(), "NONVAPD:" + std::to_string(crc32(0, block, 1024)));
  // long handles that differ only late are still different drives
  const std::string longA = handle(std::string(1100, '1') + "A"), longB = handle(std::string(1100, '1') + "B");
  EXPECT_NE(Schema::NonVantleArrayPhysicalDrive(longA, longA).UniqueID(),
            Schema::NonVantleArrayPhysicalDrive(longB, longB).UniqueID());
  PD array(drive, 1, PD::DATA);
  EXPECT_FALSE(underA == static_cast<const Core::Device&>(array));
}

TEST(DeviceClasses, SepRules) {
  struct Case {
    const char* product;
    const char* revision;
    bool staticModes, zoning;
  };
  const Case cases[] = {
      {"SEPBP-24SFF     ", "3.10", true, true},
      {"SEPBP-24SFF     ", " 3.2", true, true},
      {"SEPBP-24SFF     ", "3.09", true, false},
      {"SEPBP-12LFF     ", "2", true, false},
      {"SEPBP-12LFF     ", "1.99", false, false},
      {"SEPBP-12LFF", "5.0", false, false},  // trailing blanks are part of the id
      {"SEPEX-4U60      ", "v3.5", false, false},
  };
  for (const auto& c : cases) {
    Schema::SEP sep(handle("12"), false, "");
    set(sep, "ATTR_NAME_PRODUCT_ID", c.product);
    set(sep, "ATTR_NAME_FIRMWARE_REVISION", c.revision);
    EXPECT_EQ(sep.SupportsStaticZoningModes(), c.staticModes) << c.product << c.revision;
    EXPECT_EQ(sep.SupportSEPZoning(), c.zoning) << c.product << c.revision;
  }
  EXPECT_FALSE(Schema::SEP(handle("1"), false, "").SupportSEPZoning());
  EXPECT_EQ(Schema::SEP::sepType(3), "ATTR_VALUE_SEP_TYPE_SSP");
  EXPECT_EQ(Schema::SEP::sepType(255), "ATTR_VALUE_SEP_TYPE_SIMPLE");
  Schema::SEP one(handle("12"), true, "a"), same(handle("12"), true, "b"), other(handle("12", "CISS:FF"), true, "a");
  EXPECT_TRUE(one == same);
  EXPECT_FALSE(one == other);
}

TEST(DeviceClasses, EnclosureIdentity) {
  Schema::StorageEnclosure printable(1, "S", "SN 1"), control(1, "S", std::string("SN\t1")),
      controlAgain(1, "S", std::string("SN\t1")), high(1, "S", std::string("SN\x80"));
  EXPECT_EQ(printable.uniqueIdentifier(), "SN 1");
  EXPECT_EQ(control.uniqueIdentifier().rfind("CHK_", 0), 0u);
  EXPECT_EQ(high.uniqueIdentifier().rfind("CHK_", 0), 0u);
  // the same enclosure is the same device on every discovery
  EXPECT_TRUE(control == controlAgain);
  Tree t;
  DevicePtr kept = t.add(new Schema::StorageEnclosure(1, "S", "E1"));
  auto& enclosure = static_cast<Schema::StorageEnclosure&>(*kept);
  enclosure.AddDriveCageLocation({0, 1});
  enclosure.AddDriveCageLocation({0, 1});
  EXPECT_EQ(enclosure.driveCageLocationList().size(), 2u);
  DevicePtr found(new Schema::StorageEnclosure(1, "S", "E1"));
  static_cast<Schema::StorageEnclosure&>(*found).AddDriveCageLocation({2, 3});
  t.controller->receive(found);
  ASSERT_EQ(enclosure.driveCageLocationList().size(), 1u);
  EXPECT_EQ(enclosure.driveCageLocationList().front().first, 2);
  enclosure.UpdateWith(kept);
  EXPECT_EQ(enclosure.driveCageLocationList().size(), 1u);
}

TEST(DeviceClasses, HostBusAdapterPaths) {
  struct Case {
    std::vector<std::pair<const char*, std::string>> attributes;
    std::string id;
  };
  const std::string node = "/dev/sg9";
  const std::string nodeCrc = std::to_string(crc32(0, reinterpret_cast<const Bytef*>(node.data()), node.size()));
  const Case cases[] = {
      {{}, "HBA::Fallthru:"},
      {{{"ATTR_NAME_DEVICE_NODE_NAME", node}, {"ATTR_NAME_DEVICE_IDE_CHANNEL", "1"}, {"ATTR_NAME_PCI_BUS", "3"}},
       "HBA:" + nodeCrc + ":1"},
      {{{"ATTR_NAME_DEVICE_NODE_NAME", node}}, "HBA:" + nodeCrc},
      {{{"ATTR_NAME_PCI_BUS", "3"}, {"ATTR_NAME_PCI_FUNCTION", "1"}}, "HBA:3_1"},
      {{{"ATTR_NAME_PCI_DOMAIN", "0"}, {"ATTR_NAME_PCI_BUS", "3"}, {"ATTR_NAME_PCI_DEVICE", "0"}, {"ATTR_NAME_PCI_FUNCTION", "1"}},
       "HBA:0_3_0_1"},
      {{{"ATTR_NAME_SAS_ADDRESS", "500605B0"}}, "HBA:"},
      {{{"ATTR_NAME_MARKETING_NAME", "Adapter"}}, "HBA:Adapter"},
  };
  for (const auto& c : cases) {
    Schema::HostBusAdapter hba("h");
    for (const auto& a : c.attributes) set(hba, a.first, a.second);
    EXPECT_EQ(hba.toString(), c.id);
  }
  Schema::HostBusAdapter list("h");
  Core::List<Core::AttributeValue> addresses;
  addresses.push_back(Core::AttributeValue("500605B0000000AA"));
  list.Receive(Core::Attribute("ATTR_NAME_SAS_ADDRESS", Core::AttributeValue(Common::Any(addresses))));
  EXPECT_EQ(list.toString(), "HBA:500605B0000000AA");
  Schema::HostBusAdapter a("h1"), b("h2");
  EXPECT_TRUE(a == b);
}

TEST(DeviceClasses, VolumesAndGroups) {
  Schema::StorageVolume blanks("h", "", "", "   ", "x"), byHandle("vol-h", "", "", "", "x"),
      sameHandle("vol-h", "", "", "", " x "), otherId("vol-h2", "", "", "", "x");
  EXPECT_EQ(blanks.uniqueIdentifier(), "VSN_");
  EXPECT_EQ(byHandle.uniqueIdentifier().rfind("CHK_", 0), 0u);
  EXPECT_TRUE(byHandle == sameHandle);
  EXPECT_FALSE(byHandle == otherId);
  EXPECT_EQ(blanks.getValueFor("ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER"), "");
  Schema::ParityGroup p2(2, drives({5, 1, 9})), p2b(2, drives({7}));
  Schema::MirrorGroup m2(2, drives({5}));
  EXPECT_TRUE(p2 == p2b);
  EXPECT_FALSE(p2 == m2);
  std::vector<unsigned short> order(p2.groupList().begin(), p2.groupList().end());
  EXPECT_EQ(order, (std::vector<unsigned short>{5, 1, 9}));
  Tree t;
  DevicePtr ld = t.add(new Schema::LogicalDrive(1, "h"));
  DevicePtr group = t.add(new Schema::ParityGroup(2, drives({5, 1, 9})), ld);
  ld->receive(DevicePtr(new Schema::ParityGroup(2, drives({7}))));
  EXPECT_EQ(static_cast<Schema::ParityGroup&>(*group).groupList().size(), 1u);
}

}  // namespace device_classes_test
