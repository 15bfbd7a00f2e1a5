// Host bus adapters under the root and the drives behind them: the
// adapter's identity from its handle, the drives read straight from the
// drive (SAS inquiries and capacity, ATA IDENTIFY through translation, NVMe
// IDENTIFY), keyed so that a second pass updates what the first found.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/storage/operations/discover/DiscoverHostBusAdapter.h"
#include "velkor/tavor/storage/operations/discover/DiscoverNonVantleArrayPhysicalDrive.h"
#include "velkor/tavor/storage/operations/discover/DiscoverStorageEnclosure.h"
#include "velkor/tavor/sys/DeviceHandle.h"

namespace hba_discovery {

using testsupport::BmicMachine;

// A CSMI adapter: an expander with a SEP and two drives behind it (one
// identified by a SCSI name string, one by an EUI-64 with more than 2^32
// blocks of 4096 bytes), and three direct drives: two NAA designators, an
// enclosure device that refuses its capacity, and a drive with no
// designator at all.
const char* const kCsmi = R"({"family": "bmic", "driver": "hbx2sas", "pci": "0000:81:00.0",
  "vendor": "0xabce", "device": "0x0097", "subsystemVendor": "0xabce", "subsystemDevice": "0x3090",
  "class": "0x010700", "host": 6, "node": "none",
  "csmi": {"slot": 2, "serial": "HBA0001", "sas": "500605B000000000",
    "phys": [{"phy": 4, "attachedType": 32, "protocols": 2, "attached": "500605B0000000A0"},
             {"phy": 5, "attachedType": 16, "protocols": 8, "attached": "5000C500000000C1"},
             {"phy": 6, "attachedType": 16, "protocols": 8, "attached": "5000C500000000C2"},
             {"phy": 7, "attachedType": 16, "protocols": 8, "attached": "5000C500000000C3"}],
    "expanders": [{"sas": "500605B0000000A0", "phys": [
        {"attachedType": 1, "protocols": 8, "attached": "5000CCCC000000A0"},
        {"attachedType": 1, "protocols": 8, "attached": "5000C500000000A1"},
        {"attachedType": 1, "protocols": 8, "attached": "5000C500000000A2"}]}],
    "targets": [
      {"sas": "5000CCCC000000A0", "peripheral": 13, "vendor": "MAKER", "product": "BX1200 SEP", "serial": "SEPA"},
      {"sas": "5000C500000000A1", "vendor": "MAKER", "product": "NAME DISK",
       "medium": {"name": "naa.ENCLOSED-ONE", "rotation": 7200, "rotationPage": "mode", "blocks": 1000}},
      {"sas": "5000C500000000A2", "vendor": "MAKER", "product": "EUI DISK",
       "medium": {"eui64": "00000000000000A2", "rotation": 1, "blocks": 5000000000, "blockSize": 4096,
                  "revision": "E2"}},
      {"sas": "5000C500000000C1", "vendor": "MAKER", "product": "SAS DISK", "serial": "  C1-SERIAL ",
       "medium": {"naa": ["5000C500000000C1", "5000C500000000C9"], "rotation": 1, "revision": "R1",
                  "blocks": 2097152}},
      {"sas": "5000C500000000C2", "peripheral": 13, "vendor": "MAKER", "product": "ENCLOSURE",
       "medium": {"capacity": false}},
      {"sas": "5000C500000000C3", "vendor": "MAKER", "product": "BARE DISK",
       "medium": {"blocks": 64, "blockSize": 520}}]}})";

// A plain SAS adapter: SATA drives behind the translation layer (an SSD,
// a 4K hard disk without world wide name), a volume that answers ATA only,
// one that answers nothing, one that answers SCSI but not IDENTIFY.
const char* const kGeneric = R"({"family": "bmic", "driver": "sasgen", "pci": "0000:42:00.0",
  "vendor": "0x1f00", "device": "0x0042", "subsystemVendor": "0x1f00", "subsystemDevice": "0x0001",
  "class": "0x010700", "host": 8, "node": "none",
  "volumes": [
    {"name": "sdb", "vendor": "ATA", "model": "SATA SSD",
     "medium": {"blocks": 2000, "ata": {"serial": "SATA-SN-1", "model": "SATA SSD MODEL", "firmware": "FW123456",
                                        "wwn": "5000CCA012345678", "ssd": true}}},
    {"name": "sdc", "vendor": "ATA", "model": "SATA HDD",
     "medium": {"blocks": 100, "ata": {"serial": "HDD", "model": "", "firmware": "AB12", "large": true}}},
    {"name": "sdd", "scsi": false, "ata": {"serial": "ATA-ONLY"}},
    {"name": "sde", "scsi": false},
    {"name": "sdf", "vendor": "X", "model": "NO IDENTIFY"}]})";

// An NVMe controller with two namespaces' block devices, by default
// formatted with 4096-byte blocks, firmware-update byte 14h.
std::string nvme(const std::string& volumeExtra = "", int updates = 0x14, int lbads = 12, int format = 0) {
  return R"({"family": "bmic", "driver": "nvme", "pci": "0000:a1:00.0", "vendor": "0xabcf", "device": "0x0a54",
  "subsystemVendor": "0xabcf", "subsystemDevice": "0x0001", "class": "0x010802", "host": 9, "node": "none",
  "nvme": {"index": 0, "serial": "NV0001  ", "model": "NVME DISK", "firmware": "1.0", "firmwareUpdates": )" +
         std::to_string(updates) + R"(, "blocks": 1000, "lbads": )" + std::to_string(lbads) + R"(, "format": )" +
         std::to_string(format) + R"(, "eui64": "0011223344556677"},
  "volumes": [{"name": "nvme0n1")" +
         volumeExtra + R"(}, {"name": "nvme0n2"}]})";
}

const std::vector<std::string> kAdapterAttributes = {
    "ATTR_NAME_ADAPTER_TYPE",      "ATTR_NAME_BUS_TYPE",          "ATTR_NAME_PCI_DOMAIN",
    "ATTR_NAME_PCI_BUS",           "ATTR_NAME_PCI_DEVICE",        "ATTR_NAME_PCI_FUNCTION",
    "ATTR_NAME_SLOT",              "ATTR_NAME_SUBSYSTEM_ID",      "ATTR_NAME_SUBSYSTEM_ID_HEX",
    "ATTR_NAME_DEVICE_ID",         "ATTR_NAME_DEVICE_ID_HEX",     "ATTR_NAME_HBA_NAME",
    "ATTR_NAME_MARKETING_NAME",    "ATTR_NAME_STATUS",            "ATTR_NAME_FIRMWARE_VERSION",
    "ATTR_NAME_OPTION_ROM_VERSION", "ATTR_NAME_SERIAL_NUMBER",    "ATTR_NAME_DEVICE_NODE_NAME",
    "ATTR_NAME_DEVICE_IDE_CHANNEL", "ATTR_NAME_NVME_DATA_EXTRACTION_METHOD"};

const std::vector<std::string> kDriveAttributes = {
    "ATTR_NAME_WWID",          "ATTR_NAME_INTERFACE",      "ATTR_NAME_PROTOCOL",
    "ATTR_NAME_MEDIA_TYPE",    "ATTR_NAME_DRIVE_MODEL",    "ATTR_NAME_SERIAL_NUMBER",
    "ATTR_NAME_FIRMWARE_REVISION", "ATTR_NAME_TOTAL_BLOCKS", "ATTR_NAME_TOTAL_KB",
    "ATTR_NAME_BLOCK_SIZE",    "ATTR_NAME_DEVICE_NODE_NAME",
    "ATTR_NAME_NVME_FW_ACTIVATION_WITHOUT_RESET_SUPPORT", "ATTR_NAME_NVME_FW_SLOT_COUNT",
    "ATTR_NAME_NVME_FW_SLOT_1_READ_ONLY"};

// The named attributes a device has, one " name=value" each, in the order named.
std::string attributesOf(const Core::Device& d, const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names)
    if (d.hasAttribute(n)) out += " " + n.substr(10) + "=" + d.getValueFor(n);
  return out;
}

// One line per child of a device: its type's short name and the attributes;
// sorted, so that the list order of the operating system does not matter.
std::vector<std::string> childLines(const Core::Device& parent, const std::vector<std::string>& names) {
  std::vector<std::string> lines;
  for (auto it = parent.beginChild(); it != parent.endChild(); ++it) {
    const std::string type = (*it)->getValueFor("ATTR_NAME_TYPE");
    lines.push_back(type.substr(type.rfind('_') + 1) + ":" + attributesOf(**it, names));
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::vector<Core::Device*> childrenOf(const Core::Device& parent) {
  std::vector<Core::Device*> out;
  for (auto it = parent.beginChild(); it != parent.endChild(); ++it) out.push_back(it->get());
  return out;
}

Core::Device* childOfType(const Core::Device& parent, const std::string& type) {
  for (auto it = parent.beginChild(); it != parent.endChild(); ++it)
    if ((*it)->getValueFor("ATTR_NAME_TYPE") == type) return it->get();
  return nullptr;
}

Core::Device* adapterOfType(const Core::Device& root, const std::string& adapterType, const std::string& bus) {
  for (auto it = root.beginChild(); it != root.endChild(); ++it)
    if ((*it)->getValueFor("ATTR_NAME_ADAPTER_TYPE") == adapterType && (*it)->getValueFor("ATTR_NAME_PCI_BUS") == bus)
      return it->get();
  return nullptr;
}

class HbaDiscovery : public ::testing::Test {
 protected:
  void SetUp() override {
    discover_fixture::useOperations<>();
    discover_fixture::useOperationsOn<Schema::HostBusAdapter, Operations::DiscoverStorageEnclosure,
                                      Operations::DiscoverNonVantleArrayPhysicalDrive>();
    discover_fixture::useOperationsOn<Schema::StorageEnclosure, Operations::DiscoverNonVantleArrayPhysicalDrive>();
    discover_fixture::useOperationsOn<Schema::ModRoot, Operations::DiscoverHostBusAdapter>();
  }
  void TearDown() override {
    discover_fixture::useOperations<>();
    discover_fixture::useOperationsOn<Schema::HostBusAdapter>();
    discover_fixture::useOperationsOn<Schema::StorageEnclosure>();
    discover_fixture::useOperationsOn<Schema::ModRoot>();
  }
  void reenumerate() {
    for (const auto& r : root->Reenumerate(Core::Device::ReenumeratePredicate())) EXPECT_TRUE(r);
  }
  Common::shared_ptr<Core::Device> root = (new Schema::ModRoot)->getDevicePtr();
};

// Every adapter that is not an array controller, with its identity; the
// SCSI host of the plain adapter is listed once more as an adapter found
// only as a SCSI host (location 0000000000, ids 0000).
TEST_F(HbaDiscovery, AdaptersJoinTheRootWithTheirIdentity) {
  BmicMachine m(testsupport::machineWith({kCsmi, kGeneric, nvme()}));
  reenumerate();
  const std::vector<std::string> expected = {
      "HBA: ADAPTER_TYPE=ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA BUS_TYPE=ATTR_VALUE_BUS_TYPE_PCI PCI_DOMAIN=0 "
      "PCI_BUS=129 PCI_DEVICE=0 PCI_FUNCTION=0 SLOT=2 SUBSYSTEM_ID=2882416784 SUBSYSTEM_ID_HEX=ABCE3090 "
      "DEVICE_ID=2882404503 DEVICE_ID_HEX=ABCE0097 MARKETING_NAME=Host Bus Adapter STATUS=ATTR_VALUE_STATUS_OK "
      "FIRMWARE_VERSION=0.0-0.0 OPTION_ROM_VERSION=0.0-0.0 SERIAL_NUMBER=HBA0001 DEVICE_NODE_NAME=/dev/hbx2ctl:CSMIDEVID:0",
      "HBA: ADAPTER_TYPE=ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA BUS_TYPE=ATTR_VALUE_BUS_TYPE_PCI PCI_DOMAIN=0 "
      "PCI_BUS=0 PCI_DEVICE=0 PCI_FUNCTION=0 SLOT=ATTR_VALUE_SLOT_UNKNOWN SUBSYSTEM_ID=0 "
      "SUBSYSTEM_ID_HEX=00000000 DEVICE_ID=0 DEVICE_ID_HEX=00000000 MARKETING_NAME=sasgen "
      "STATUS=ATTR_VALUE_STATUS_OK",
      "HBA: ADAPTER_TYPE=ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA BUS_TYPE=ATTR_VALUE_BUS_TYPE_PCI PCI_DOMAIN=0 "
      "PCI_BUS=66 PCI_DEVICE=0 PCI_FUNCTION=0 SLOT=ATTR_VALUE_SLOT_UNKNOWN SUBSYSTEM_ID=520093697 "
      "SUBSYSTEM_ID_HEX=1F000001 DEVICE_ID=520093762 DEVICE_ID_HEX=1F000042 MARKETING_NAME=Host Bus Adapter "
      "STATUS=ATTR_VALUE_STATUS_OK",
      "HBA: ADAPTER_TYPE=ATTR_VALUE_ADAPTER_TYPE_NVME BUS_TYPE=ATTR_VALUE_BUS_TYPE_PCI PCI_DOMAIN=0 "
      "PCI_BUS=161 PCI_DEVICE=0 PCI_FUNCTION=0 SLOT=ATTR_VALUE_SLOT_UNKNOWN SUBSYSTEM_ID=2882469889 "
      "SUBSYSTEM_ID_HEX=ABCF0001 DEVICE_ID=2882472532 DEVICE_ID_HEX=ABCF0A54 MARKETING_NAME=Host Bus Adapter "
      "STATUS=ATTR_VALUE_STATUS_OK DEVICE_NODE_NAME=/dev/nvme0 "
      "NVME_DATA_EXTRACTION_METHOD=ATTR_VALUE_NVME_DATA_EXTRACTION_METHOD_NATIVE",
  };
  EXPECT_EQ(childLines(*root, kAdapterAttributes), expected);
}

// A second pass matches every adapter, enclosure and drive to the device
// the first pass made, and adds none.
TEST_F(HbaDiscovery, ASecondPassUpdatesInPlace) {
  BmicMachine m(testsupport::machineWith({kCsmi, kGeneric, nvme()}));
  reenumerate();
  std::vector<Core::Device*> first = childrenOf(*root);
  for (Core::Device* adapter : childrenOf(*root)) {
    for (Core::Device* child : childrenOf(*adapter)) {
      first.push_back(child);
      for (Core::Device* grandchild : childrenOf(*child)) first.push_back(grandchild);
    }
  }
  reenumerate();
  std::vector<Core::Device*> second = childrenOf(*root);
  for (Core::Device* adapter : childrenOf(*root)) {
    for (Core::Device* child : childrenOf(*adapter)) {
      second.push_back(child);
      for (Core::Device* grandchild : childrenOf(*child)) second.push_back(grandchild);
    }
  }
  EXPECT_EQ(second, first);
  // 4 adapters, 1 enclosure, 2 enclosed drives, 2 direct SAS drives, 2 SATA drives, 2 NVMe drives.
  EXPECT_EQ(first.size(), 13u);
}

// SAS drives: the second NAA designator wins; a SCSI name string or an
// EUI-64 stands in for a missing NAA; the rotation rate comes from page B1h
// when listed, else from the rigid disk geometry page; a capacity beyond
// READ CAPACITY (10) comes from READ CAPACITY (16); a drive without a
// designator gets its capacity only; a non-disk device that refuses its
// capacity is left out; the enclosure's drives join the enclosure.
TEST_F(HbaDiscovery, SasDrivesAreReadThroughTheirInquiryPages) {
  BmicMachine m(testsupport::machineWith({kCsmi}));
  reenumerate();
  Core::Device* hba = adapterOfType(*root, "ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA", "129");
  ASSERT_NE(hba, nullptr);
  const std::vector<std::string> direct = {
      "DRIVE: TOTAL_BLOCKS=64 TOTAL_KB=32 BLOCK_SIZE=520",
      "DRIVE: WWID=5000C500000000C9 INTERFACE=ATTR_VALUE_INTERFACE_SAS_SSD PROTOCOL=ATTR_VALUE_PROTOCOL_SAS "
      "MEDIA_TYPE=ATTR_VALUE_MEDIA_TYPE_SSD DRIVE_MODEL=MAKER   SAS DISK SERIAL_NUMBER=C1-SERIAL "
      "FIRMWARE_REVISION=R1 TOTAL_BLOCKS=2097152 TOTAL_KB=1048576 BLOCK_SIZE=512",
      "ENCLOSURE: SERIAL_NUMBER=SEPA FIRMWARE_REVISION=1.00",
  };
  EXPECT_EQ(childLines(*hba, kDriveAttributes), direct);
  Core::Device* enclosure = childOfType(*hba, "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE");
  ASSERT_NE(enclosure, nullptr);
  const std::vector<std::string> enclosed = {
      "DRIVE: WWID=00000000000000A2 INTERFACE=ATTR_VALUE_INTERFACE_SAS_SSD_4K PROTOCOL=ATTR_VALUE_PROTOCOL_SAS "
      "MEDIA_TYPE=ATTR_VALUE_MEDIA_TYPE_SSD DRIVE_MODEL=MAKER   EUI DISK FIRMWARE_REVISION=E2 "
      "TOTAL_BLOCKS=5000000000 TOTAL_KB=20000000000 BLOCK_SIZE=4096",
      "DRIVE: WWID=naa.ENCLOSED-ONE INTERFACE=ATTR_VALUE_INTERFACE_SAS PROTOCOL=ATTR_VALUE_PROTOCOL_SAS "
      "MEDIA_TYPE=ATTR_VALUE_MEDIA_TYPE_HDD DRIVE_MODEL=MAKER   NAME DISK FIRMWARE_REVISION=1.00 "
      "TOTAL_BLOCKS=1000 TOTAL_KB=500 BLOCK_SIZE=512",
  };
  EXPECT_EQ(childLines(*enclosure, kDriveAttributes), enclosed);
}

// Pages the drive does not list are not asked for: the designated drive
// with page B1h gets pages 00h, 83h, 80h, B1h and READ CAPACITY (10); the
// enclosed drive that lists neither 80h nor B1h gets pages 00h and 83h,
// MODE SENSE and READ CAPACITY (10); a capacity past 32 bits adds READ
// CAPACITY (16). (Standard INQUIRY is left out: the topology discovery
// sends its own.)
TEST_F(HbaDiscovery, DrivesGetOnlyTheCommandsTheirPagesCallFor) {
  BmicMachine m(testsupport::machineWith({kCsmi}));
  reenumerate();
  auto commandsTo = [&m](const std::string& sas) {
    std::vector<std::string> out;
    for (const auto& frame : m.firmware().log()) {
      const auto& h = frame.header;
      if (frame.request != 0xCC770018u || h.size() < 60) continue;
      std::string address;
      for (int i = 24; i < 32; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", h[i]);
        address += pair;
      }
      if (address != sas || (h[44] == 0x12 && (h[45] & 1) == 0)) continue;
      char cdb[8];
      if (h[44] == 0x12)
        std::snprintf(cdb, sizeof cdb, "12/%02X", h[46]);
      else
        std::snprintf(cdb, sizeof cdb, "%02X", h[44]);
      out.push_back(cdb);
    }
    return out;
  };
  EXPECT_EQ(commandsTo("5000C500000000C1"), (std::vector<std::string>{"12/00", "12/83", "12/80", "12/B1", "25"}));
  EXPECT_EQ(commandsTo("5000C500000000A1"), (std::vector<std::string>{"12/00", "12/83", "5A", "25"}));
  EXPECT_EQ(commandsTo("5000C500000000A2"), (std::vector<std::string>{"12/00", "12/83", "12/B1", "25", "9E"}));
}

// Page 00h is looked at up to its 92nd code: a drive that lists page 83h
// as its 92nd code is identified; one that lists it as its 93rd is known
// by its capacity only.
TEST_F(HbaDiscovery, OnlyTheFirst92PageCodesCount) {
  struct Row {
    int fillers;  // codes listed before 00h, 80h/83h
    const char* expected;
  };
  const Row rows[] = {
      {90, "DRIVE: WWID=5000C500000000D1 TOTAL_BLOCKS=100"},
      {91, "DRIVE: TOTAL_BLOCKS=100"},
  };
  for (const Row& row : rows) {
    std::string fillers;
    for (int i = 0; i < row.fillers; ++i) fillers += (i ? ", " : "") + std::string("192");
    const std::string adapter = R"({"family": "bmic", "driver": "hbx2sas", "pci": "0000:81:00.0",
      "vendor": "0xabce", "device": "0x0097", "subsystemVendor": "0xabce", "subsystemDevice": "0x3090",
      "class": "0x010700", "host": 6, "node": "none",
      "csmi": {"sas": "500605B000000000",
        "phys": [{"phy": 5, "attachedType": 16, "protocols": 8, "attached": "5000C500000000D1"}],
        "targets": [{"sas": "5000C500000000D1", "vendor": "MAKER", "product": "MANY PAGES",
                     "medium": {"listedFirst": [)" + fillers + R"(], "naa": ["5000C500000000D1"], "blocks": 100}}]}})";
    BmicMachine m(testsupport::machineWith({adapter}));
    root = (new Schema::ModRoot)->getDevicePtr();
    reenumerate();
    Core::Device* hba = adapterOfType(*root, "ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA", "129");
    ASSERT_NE(hba, nullptr);
    EXPECT_EQ(childLines(*hba, {"ATTR_NAME_WWID", "ATTR_NAME_TOTAL_BLOCKS"}),
              std::vector<std::string>{row.expected})
        << row.fillers;
  }
}

// SATA drives behind the translation layer: IDENTIFY DEVICE words. An
// eight-character revision gives its last four; an all-zero world wide
// name and a blank model are not published; a volume that answers ATA only
// (no translation), one that answers nothing, and one that refuses
// IDENTIFY give no drive.
TEST_F(HbaDiscovery, SataDrivesAreReadWithIdentifyDevice) {
  BmicMachine m(testsupport::machineWith({kGeneric}));
  reenumerate();
  Core::Device* hba = adapterOfType(*root, "ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA", "66");
  ASSERT_NE(hba, nullptr);
  const std::vector<std::string> expected = {
      "DRIVE: INTERFACE=ATTR_VALUE_INTERFACE_SATA_4K PROTOCOL=ATTR_VALUE_PROTOCOL_SATA "
      "MEDIA_TYPE=ATTR_VALUE_MEDIA_TYPE_HDD SERIAL_NUMBER=HDD FIRMWARE_REVISION=AB12 TOTAL_BLOCKS=100 "
      "TOTAL_KB=400 BLOCK_SIZE=4096",
      "DRIVE: WWID=5000CCA012345678 INTERFACE=ATTR_VALUE_INTERFACE_SATA_SSD PROTOCOL=ATTR_VALUE_PROTOCOL_SATA "
      "MEDIA_TYPE=ATTR_VALUE_MEDIA_TYPE_SSD DRIVE_MODEL=SATA SSD MODEL SERIAL_NUMBER=SATA-SN-1 "
      "FIRMWARE_REVISION=3456 TOTAL_BLOCKS=2000 TOTAL_KB=1000 BLOCK_SIZE=512",
  };
  EXPECT_EQ(childLines(*hba, kDriveAttributes), expected);
  // The nominal capacity follows the block count and size it is made from.
  for (Core::Device* drive : childrenOf(*hba)) EXPECT_NE(drive->getValueFor("ATTR_NAME_MARKETING_BLOCKS"), "");
}

// NVMe drives: every volume reads namespace 1 of its adapter, so both
// publish the same identity under their own unique ids.
TEST_F(HbaDiscovery, NvmeVolumesReadTheirAdaptersIdentify) {
  BmicMachine m(testsupport::machineWith({nvme()}));
  reenumerate();
  Core::Device* hba = adapterOfType(*root, "ATTR_VALUE_ADAPTER_TYPE_NVME", "161");
  ASSERT_NE(hba, nullptr);
  const std::string identity =
      " WWID=0011223344556677 INTERFACE=ATTR_VALUE_INTERFACE_NVME_SSD_4K PROTOCOL=ATTR_VALUE_PROTOCOL_NVME "
      "MEDIA_TYPE=ATTR_VALUE_MEDIA_TYPE_SSD DRIVE_MODEL=NVME DISK SERIAL_NUMBER=NV0001 FIRMWARE_REVISION=1.0 "
      "TOTAL_BLOCKS=1000 TOTAL_KB=4000 BLOCK_SIZE=4096 DEVICE_NODE_NAME=";
  const std::string firmware =
      " NVME_FW_ACTIVATION_WITHOUT_RESET_SUPPORT=ATTR_VALUE_NVME_FW_ACTIVATION_WITHOUT_RESET_SUPPORT_TRUE "
      "NVME_FW_SLOT_COUNT=2 NVME_FW_SLOT_1_READ_ONLY=ATTR_VALUE_NVME_FW_SLOT_1_READ_ONLY_FALSE";
  EXPECT_EQ(childLines(*hba, kDriveAttributes),
            (std::vector<std::string>{"DRIVE:" + identity + "/dev/nvme0n1" + firmware,
                                      "DRIVE:" + identity + "/dev/nvme0n2" + firmware}));
  const std::vector<Core::Device*> drives = childrenOf(*hba);
  ASSERT_EQ(drives.size(), 2u);
  EXPECT_NE(drives[0]->getValueFor("ATTR_NAME_UNIQUE_ID"), drives[1]->getValueFor("ATTR_NAME_UNIQUE_ID"));
}

// The firmware-update byte and the LBA format, one row each.
TEST_F(HbaDiscovery, NvmeFirmwareSlotsAndFormats) {
  struct Row {
    int updates, lbads, format;
    const char* expected;
  };
  const Row rows[] = {
      {0x14, 12, 0,
       " INTERFACE=ATTR_VALUE_INTERFACE_NVME_SSD_4K BLOCK_SIZE=4096 "
       "NVME_FW_ACTIVATION_WITHOUT_RESET_SUPPORT=ATTR_VALUE_NVME_FW_ACTIVATION_WITHOUT_RESET_SUPPORT_TRUE "
       "NVME_FW_SLOT_COUNT=2 NVME_FW_SLOT_1_READ_ONLY=ATTR_VALUE_NVME_FW_SLOT_1_READ_ONLY_FALSE"},
      {0x03, 9, 0,
       " INTERFACE=ATTR_VALUE_INTERFACE_NVME_SSD BLOCK_SIZE=512 "
       "NVME_FW_ACTIVATION_WITHOUT_RESET_SUPPORT=ATTR_VALUE_NVME_FW_ACTIVATION_WITHOUT_RESET_SUPPORT_FALSE "
       "NVME_FW_SLOT_COUNT=1 NVME_FW_SLOT_1_READ_ONLY=ATTR_VALUE_NVME_FW_SLOT_1_READ_ONLY_TRUE"},
      // Bit 4 of the formatted LBA size (metadata at the end of a block) is
      // not part of the index: 0x12 selects format 2.
      {0x0F, 12, 0x12,
       " INTERFACE=ATTR_VALUE_INTERFACE_NVME_SSD_4K BLOCK_SIZE=4096 "
       "NVME_FW_ACTIVATION_WITHOUT_RESET_SUPPORT=ATTR_VALUE_NVME_FW_ACTIVATION_WITHOUT_RESET_SUPPORT_FALSE "
       "NVME_FW_SLOT_COUNT=7 NVME_FW_SLOT_1_READ_ONLY=ATTR_VALUE_NVME_FW_SLOT_1_READ_ONLY_TRUE"},
  };
  const std::vector<std::string> names = {"ATTR_NAME_INTERFACE", "ATTR_NAME_BLOCK_SIZE",
                                          "ATTR_NAME_NVME_FW_ACTIVATION_WITHOUT_RESET_SUPPORT",
                                          "ATTR_NAME_NVME_FW_SLOT_COUNT", "ATTR_NAME_NVME_FW_SLOT_1_READ_ONLY"};
  for (const Row& row : rows) {
    BmicMachine m(testsupport::machineWith({nvme("", row.updates, row.lbads, row.format)}));
    root = (new Schema::ModRoot)->getDevicePtr();
    reenumerate();
    Core::Device* hba = adapterOfType(*root, "ATTR_VALUE_ADAPTER_TYPE_NVME", "161");
    ASSERT_NE(hba, nullptr);
    const std::vector<Core::Device*> drives = childrenOf(*hba);
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(attributesOf(*drives[0], names), row.expected) << row.updates;
  }
}

// IDENTIFY controller refused: the adapter says no native data was read,
// and the volume is read through SCSI and labelled NVMe; IDENTIFY
// namespace refused alone: the drive is added without its capacity.
TEST_F(HbaDiscovery, NvmeFallsBackToScsiWhenIdentifyFails) {
  const std::string scsiMedium = R"(, "medium": {"naa": ["5000000000000001"], "rotation": 1, "blocks": 100})";
  {
    std::string d = testsupport::machineWith({nvme(scsiMedium)});
    d.insert(d.size() - 1, R"(, "faults": [{"family": "bmic", "command": "nvme 0x06", "status": 1, "level": "command", "count": "always"}])");
    BmicMachine m(d);
    reenumerate();
    Core::Device* hba = adapterOfType(*root, "ATTR_VALUE_ADAPTER_TYPE_NVME", "161");
    ASSERT_NE(hba, nullptr);
    EXPECT_EQ(hba->getValueFor("ATTR_NAME_NVME_DATA_EXTRACTION_METHOD"), "ATTR_VALUE_NVME_DATA_EXTRACTION_METHOD_NONE");
    EXPECT_EQ(childLines(*hba, kDriveAttributes),
              (std::vector<std::string>{
                  "DRIVE: WWID=5000000000000001 INTERFACE=ATTR_VALUE_INTERFACE_NVME_SSD "
                  "PROTOCOL=ATTR_VALUE_PROTOCOL_NVME MEDIA_TYPE=ATTR_VALUE_MEDIA_TYPE_SSD "
                  "TOTAL_BLOCKS=100 TOTAL_KB=50 BLOCK_SIZE=512 DEVICE_NODE_NAME=/dev/nvme0n1"}));
  }
  {
    std::string d = testsupport::machineWith({nvme()});
    d.insert(d.size() - 1, R"(, "faults": [{"family": "bmic", "command": "nvme 0x06", "status": 11, "level": "command", "from": 2, "count": 1}])");
    BmicMachine m(d);
    root = (new Schema::ModRoot)->getDevicePtr();
    reenumerate();
    Core::Device* hba = adapterOfType(*root, "ATTR_VALUE_ADAPTER_TYPE_NVME", "161");
    ASSERT_NE(hba, nullptr);
    const std::vector<std::string> lines = childLines(*hba, {"ATTR_NAME_SERIAL_NUMBER", "ATTR_NAME_TOTAL_BLOCKS"});
    EXPECT_EQ(lines, (std::vector<std::string>{"DRIVE: SERIAL_NUMBER=NV0001", "DRIVE: SERIAL_NUMBER=NV0001 TOTAL_BLOCKS=1000"}));
  }
}

// The adapter's attributes from its handle: one row per field case.
TEST(HbaProperties, FromTheHandle) {
  struct Row {
    const char* location;
    const char* slot;
    const char* subsystem;
    const char* type;
    const char* firmware;
    bool located;
    const char* expected;
  };
  const Row rows[] = {
      {"0000000000", "S:3", "1F", "CSMI_HBA", "", true,
       " ADAPTER_TYPE=ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA PCI_DOMAIN=0 PCI_BUS=0 PCI_DEVICE=0 PCI_FUNCTION=0 SLOT=3 "
       "SUBSYSTEM_ID=31 SUBSYSTEM_ID_HEX=0000001F"},
      {"FFFFFFFFFF", "UNKNOWN", "1f", "NVME_DEVICE", "2.1", true,
       " ADAPTER_TYPE=ATTR_VALUE_ADAPTER_TYPE_NVME SLOT=ATTR_VALUE_SLOT_UNKNOWN SUBSYSTEM_ID=31 "
       "SUBSYSTEM_ID_HEX=0000001F FIRMWARE_VERSION=2.1"},
      {"001A3B0C07", "X:3", "", "DUMB_HBA", "", true,
       " ADAPTER_TYPE=ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA PCI_DOMAIN=26 PCI_BUS=59 PCI_DEVICE=12 PCI_FUNCTION=7 "
       "SLOT=ATTR_VALUE_SLOT_UNKNOWN SUBSYSTEM_ID=0 SUBSYSTEM_ID_HEX=00000000"},
      {"FFFF3B0CFF", "S3", "123456789", "OTHER", "", true,
       " ADAPTER_TYPE=ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA PCI_BUS=59 PCI_DEVICE=12 SLOT=ATTR_VALUE_SLOT_UNKNOWN "
       "SUBSYSTEM_ID=0 SUBSYSTEM_ID_HEX=00000000"},
      {"000000000", "S:", "1F", "CSMI_HBA", "", false,
       " ADAPTER_TYPE=ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA SUBSYSTEM_ID=31 SUBSYSTEM_ID_HEX=0000001F"},
      {"", "S:3", "1F", "CSMI_HBA", "", false,
       " ADAPTER_TYPE=ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA SLOT=3 SUBSYSTEM_ID=31 SUBSYSTEM_ID_HEX=0000001F"},
  };
  const std::vector<std::string> names = {"ATTR_NAME_ADAPTER_TYPE", "ATTR_NAME_PCI_DOMAIN",   "ATTR_NAME_PCI_BUS",
                                          "ATTR_NAME_PCI_DEVICE",   "ATTR_NAME_PCI_FUNCTION", "ATTR_NAME_SLOT",
                                          "ATTR_NAME_SUBSYSTEM_ID", "ATTR_NAME_SUBSYSTEM_ID_HEX",
                                          "ATTR_NAME_FIRMWARE_VERSION"};
  for (const Row& row : rows) {
    Core::SysMod::HandleFields f;
    f[Core::SysMod::FIELD_PCI_LOCATION] = row.location;
    f[Core::SysMod::FIELD_SLOT] = row.slot;
    f[Core::SysMod::FIELD_SUBSYSTEM_ID] = row.subsystem;
    f[Core::SysMod::FIELD_DEVICE_TYPE] = row.type;
    f[Core::SysMod::FIELD_FIRMWARE_VERSION] = row.firmware;
    const std::string handle = Core::SysMod::toDeviceInfo(f);
    Common::shared_ptr<Core::Device> adapter(new Schema::HostBusAdapter(handle));
    EXPECT_EQ(Operations::DiscoverHostBusAdapter::SetHBAProperties(adapter.get(), handle), row.located)
        << row.location;
    EXPECT_EQ(attributesOf(*adapter, names), row.expected) << row.location << " " << row.slot;
    // Without a model table entry or a description, the generic name.
    EXPECT_EQ(adapter->getValueFor("ATTR_NAME_MARKETING_NAME"), "Host Bus Adapter");
    EXPECT_FALSE(adapter->hasAttribute("ATTR_NAME_HBA_NAME"));
  }
}

// The drive discovery's filter: adapters the library cannot talk to, and
// adapters whose identity was not read, one row each.
TEST(HbaDriveFilter, RefusesUnsupportedAndUndiscoveredAdapters) {
  struct Row {
    const char* marketingName;  // nullptr: none
    const char* subsystem;
    const char* device;
    const char* comment;        // nullptr: allowed
  };
  const Row rows[] = {
      {"Host Bus Adapter", "31", "7", nullptr},
      {"a zorVath adapter", "31", "7", "TAVORAPI doesn't know how to talk to Zorvath controllers"},
      {"Vosk and Zorvath", "31", "7", "TAVORAPI doesn't know how to talk to Zorvath controllers"},
      {"vosk 8i", "31", "7", "TAVORAPI doesn't know how to talk to VOSK controllers"},
      {nullptr, "0", "0", nullptr},
      {"Host Bus Adapter", "0", "7", "The HBA was not correctly discovered"},
      {"Host Bus Adapter", "31", "0", "The HBA was not correctly discovered"},
  };
  Operations::DiscoverNonVantleArrayPhysicalDrive operation;
  for (const Row& row : rows) {
    Common::shared_ptr<Core::Device> adapter(new Schema::HostBusAdapter(""));
    if (row.marketingName != nullptr) adapter->Receive(Core::Attribute("ATTR_NAME_MARKETING_NAME", row.marketingName));
    adapter->Receive(Core::Attribute("ATTR_NAME_SUBSYSTEM_ID", row.subsystem));
    adapter->Receive(Core::Attribute("ATTR_NAME_DEVICE_ID", row.device));
    const Core::FilterReturn verdict = operation.pFilter()->applyImpl(adapter);
    const std::string name = row.marketingName != nullptr ? row.marketingName : "(none)";
    EXPECT_EQ(verdict.isAvailable(), row.comment == nullptr) << name;
    if (row.comment == nullptr) continue;
    EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED");
    EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"), row.comment) << name;
  }
}

// The skip flag sends nothing; an enclosure without a recorded drive list
// yields no drive and succeeds.
TEST_F(HbaDiscovery, SkipAndEmptyEnclosure) {
  BmicMachine m(testsupport::machineWith({kCsmi}));
  Common::shared_ptr<Core::Device> drive(new Schema::NonVantleArrayPhysicalDrive("", ""));
  const std::size_t before = m.firmware().log().size();
  EXPECT_FALSE(Operations::DiscoverNonVantleArrayPhysicalDrive::ReadSASDeviceInfo(drive, false, true));
  EXPECT_EQ(m.firmware().log().size(), before);
  Common::shared_ptr<Core::Device> enclosure(new Schema::StorageEnclosure(1, "S", "E"));
  root->receive(enclosure);
  Common::shared_ptr<Core::DeviceOperation> operation(new Operations::DiscoverNonVantleArrayPhysicalDrive);
  EXPECT_TRUE(enclosure->perform(operation));
  EXPECT_TRUE(childrenOf(*enclosure).empty());
}

}  // namespace hba_discovery
