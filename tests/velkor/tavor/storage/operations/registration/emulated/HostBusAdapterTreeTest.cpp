// The storage module's own registration builds the host-bus-adapter part of
// the tree: a re-enumeration of the root finds a CSMI adapter (with an
// enclosure behind an expander), an NVMe adapter and a plain adapter, and
// the drives behind each; a second re-enumeration keeps every device and
// adds none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/sys/BmicMachine.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/operations/registration/StorageModule.h"

namespace {

using testsupport::BmicMachine;

const char* const kCsmiAdapter = R"({"family": "bmic", "driver": "hbx2sas", "pci": "0000:81:00.0",
  "vendor": "0xabce", "device": "0x0097", "subsystemVendor": "0xabce", "subsystemDevice": "0x3090",
  "class": "0x010700", "host": 6, "node": "none",
  "csmi": {"sas": "500605B000000000",
    "phys": [{"phy": 4, "attachedType": 32, "protocols": 2, "attached": "500605B0000000A0"},
             {"phy": 5, "attachedType": 16, "protocols": 8, "attached": "5000C500000000C1"}],
    "expanders": [{"sas": "500605B0000000A0", "phys": [
        {"attachedType": 1, "protocols": 8, "attached": "5000CCCC000000A0"},
        {"attachedType": 1, "protocols": 8, "attached": "5000C500000000A1"}]}],
    "targets": [
      {"sas": "5000CCCC000000A0", "peripheral": 13, "vendor": "MAKER", "product": "BX1200 SEP", "serial": "SEPA"},
      {"sas": "5000C500000000A1", "vendor": "MAKER", "product": "ENCLOSED",
       "medium": {"naa": ["5000C500000000A1"], "blocks": 100}},
      {"sas": "5000C500000000C1", "vendor": "MAKER", "product": "DIRECT",
       "medium": {"naa": ["5000C500000000C1"], "blocks": 100}}]}})";

const char* const kNvmeAdapter = R"({"family": "bmic", "driver": "nvme", "pci": "0000:a1:00.0",
  "vendor": "0xabcf", "device": "0x0a54", "subsystemVendor": "0xabcf", "subsystemDevice": "0x0001",
  "class": "0x010802", "host": 9, "node": "none",
  "nvme": {"index": 0, "serial": "NV0001", "model": "NVME DISK", "firmware": "1.0", "blocks": 1000},
  "volumes": [{"name": "nvme0n1"}]})";

const char* const kPlainAdapter = R"({"family": "bmic", "driver": "sasgen", "pci": "0000:42:00.0",
  "vendor": "0x1f00", "device": "0x0042", "subsystemVendor": "0x1f00", "subsystemDevice": "0x0001",
  "class": "0x010700", "host": 8, "node": "none",
  "volumes": [{"name": "sdb", "vendor": "ATA", "model": "SATA SSD",
               "medium": {"blocks": 2000, "ata": {"serial": "SATA-SN-1", "model": "SATA SSD", "ssd": true}}}]})";

// Each device below the root, depth first: its depth, type and, for drives,
// the serial number that tells which one it is (the WWID for a drive that
// reports no serial number).
void describe(const Core::Device& device, int depth, std::vector<std::string>& out) {
  for (auto it = device.beginChild(); it != device.endChild(); ++it) {
    const Core::Device& d = **it;
    std::string line = std::string(2 * depth, ' ') + d.getValueFor("ATTR_NAME_TYPE");
    if (d.getValueFor("ATTR_NAME_TYPE") == "ATTR_VALUE_TYPE_NON_VANTLEARRAY_PHYSICAL_DRIVE")
      line += " " + (d.hasAttribute("ATTR_NAME_SERIAL_NUMBER") ? d.getValueFor("ATTR_NAME_SERIAL_NUMBER")
                                                                : d.getValueFor("ATTR_NAME_WWID"));
    if (d.getValueFor("ATTR_NAME_TYPE") == "ATTR_VALUE_TYPE_HBA") line += " " + d.getValueFor("ATTR_NAME_ADAPTER_TYPE");
    out.push_back(line);
    describe(d, depth + 1, out);
  }
}

void collect(const Core::Device& device, std::vector<const Core::Device*>& out) {
  for (auto it = device.beginChild(); it != device.endChild(); ++it) {
    out.push_back(it->get());
    collect(**it, out);
  }
}

TEST(HostBusAdapterTree, TheModuleRegistrationFindsAdaptersAndTheirDrives) {
  BmicMachine m(testsupport::machineWith({kCsmiAdapter, kNvmeAdapter, kPlainAdapter}));
  Interface::StorageMod::InitializeModule();
  Common::shared_ptr<Core::Device> root = (new Schema::ModRoot)->getDevicePtr();
  root->Reenumerate(Core::Device::ReenumeratePredicate());
  std::vector<std::string> tree;
  describe(*root, 0, tree);
  // Adapters in the order the adapter lists give them (CSMI, NVMe, others);
  // the plain adapter's SCSI host is also listed as an adapter found only as
  // a SCSI host, whose drives are not read (its ids are 0000).
  const std::vector<std::string> hbas = {
      "ATTR_VALUE_TYPE_HBA ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA",
      "  ATTR_VALUE_TYPE_STORAGE_ENCLOSURE",
      "    ATTR_VALUE_TYPE_NON_VANTLEARRAY_PHYSICAL_DRIVE 5000C500000000A1",
      "  ATTR_VALUE_TYPE_NON_VANTLEARRAY_PHYSICAL_DRIVE 5000C500000000C1",
      "ATTR_VALUE_TYPE_HBA ATTR_VALUE_ADAPTER_TYPE_NVME",
      "  ATTR_VALUE_TYPE_NON_VANTLEARRAY_PHYSICAL_DRIVE NV0001",
      "ATTR_VALUE_TYPE_HBA ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA",
      "  ATTR_VALUE_TYPE_NON_VANTLEARRAY_PHYSICAL_DRIVE SATA-SN-1",
      "ATTR_VALUE_TYPE_HBA ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA",
  };
  std::vector<std::string> found;
  bool below = false;
  for (const std::string& line : tree) {
    if (line.rfind("ATTR_VALUE_TYPE_HBA", 0) == 0) below = true;
    else if (line[0] != ' ') below = false;
    // The enclosure's own SEP and the volumes the storage-volume discovery
    // adds are other Parts' devices.
    if (below && line.find("SEP") == std::string::npos && line.find("STORAGE_VOLUME") == std::string::npos)
      found.push_back(line);
  }
  EXPECT_EQ(found, hbas);

  std::vector<const Core::Device*> first, second;
  collect(*root, first);
  root->Reenumerate(Core::Device::ReenumeratePredicate());
  collect(*root, second);
  EXPECT_EQ(second, first);
}

}  // namespace
