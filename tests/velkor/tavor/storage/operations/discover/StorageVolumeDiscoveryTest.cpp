// The operating system's block devices on a controller as storage volumes:
// their identity, bus type, use, geometry and sizes; the filter that needs
// drives below the controller; a refused pass keeps the volumes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "tests/velkor/tavor/sys/VolumeMachine.h"
#include "velkor/tavor/storage/operations/discover/DiscoverStorageVolume.h"
#include "velkor/tavor/storage/schema/VolumeDevices.h"

namespace storage_volume_discovery {

using discover_fixture::Tree;
using testsupport::BmicMachine;

const std::vector<std::string> kShown = {
    "ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "ATTR_NAME_VOLUME_MODEL", "ATTR_NAME_VOLUME_SERIAL_NUMBER",
    "ATTR_NAME_DRIVE_ACCESS_NAME",        "ATTR_NAME_VOLUME_BUS_TYPE", "ATTR_NAME_VOLUME_IN_USE",
    "ATTR_NAME_BLOCK_SIZE",               "ATTR_NAME_CYLINDERS",       "ATTR_NAME_HEADS",
    "ATTR_NAME_SECTORS",                  "ATTR_NAME_USEABLE_BLOCKS",  "ATTR_NAME_USEABLE_BYTES",
    "ATTR_NAME_NATIVE_BLOCK_SIZE"};

// The tree below `device` with the device's own unique id shown as "C".
std::string shortText(const Common::shared_ptr<Core::Device>& device, const std::vector<std::string>& names) {
  std::string out = Tree::textOf(device, names);
  const std::string prefix = device->getValueFor("ATTR_NAME_UNIQUE_ID");
  for (std::size_t at = out.find(prefix); !prefix.empty() && at != std::string::npos; at = out.find(prefix, at))
    out.replace(at, prefix.size(), "C");
  return out;
}

void give(const Common::shared_ptr<Core::Device>& device, const char* name, const char* value) {
  device->Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

// A logical drive seen as /dev/sdb (two partitions, one mounted twice), a
// disk without blocks, a removable one, one named by sysfs alone and one by
// its serial number alone, with 4096-byte blocks.
std::string arrayVolumes(const std::string& machineExtra = "") {
  const std::string c = discover_fixture::controller({}, R"({"physicalUnits": 128})", R"(, "volumes": [
      {"name": "sdb", "vendor": "MAK", "model": "LV1", "serial": "  VOL001  ",
       "naa": "600508B1001C0123456789ABCDEF0001", "physicalBlockSize": 4096, "size": 20971520,
       "geometry": {"heads": 255, "sectors": 63, "cylinders": 1305},
       "partitions": [{"number": 1, "start": 2048, "size": 4096}, {"number": 2, "start": 8192, "size": 8192}]},
      {"name": "sdc", "size": 0, "vendor": "MAK", "model": "EMPTY"},
      {"name": "sdd", "removable": true, "vendor": "MAK", "model": "CDROM"},
      {"name": "sde", "vendor": "LONGVENDOR", "model": "DISK", "uniqueId": "3600508b1001c0000000000000000abcd"},
      {"name": "sdf", "vendor": "MAK", "model": "LV2", "serial": "SER0009", "blockSize": 4096, "size": 1000}])");
  std::string d = testsupport::machineWith({c});
  return d.substr(0, d.size() - 1) + machineExtra + "}";
}

const char kSdb[] =
    "C,SV:600508B1001C0123456789ABCDEF0001 ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER=600508B1001C0123456789ABCDEF0001 "
    "ATTR_NAME_VOLUME_MODEL=MAK     LV1 ATTR_NAME_VOLUME_SERIAL_NUMBER=VOL001 ATTR_NAME_DRIVE_ACCESS_NAME=/dev/sdb "
    "ATTR_NAME_VOLUME_BUS_TYPE=ATTR_VALUE_VOLUME_BUS_TYPE_RAID ATTR_NAME_BLOCK_SIZE=512 ATTR_NAME_CYLINDERS=1305 "
    "ATTR_NAME_HEADS=255 ATTR_NAME_SECTORS=63 ATTR_NAME_USEABLE_BLOCKS=20971520 "
    "ATTR_NAME_USEABLE_BYTES=10737418240 ATTR_NAME_NATIVE_BLOCK_SIZE=4096\n";
const char kSdeIdentity[] =
    "C,SV:3600508b1001c0000000000000000abcd "
    "ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER=3600508b1001c0000000000000000abcd ATTR_NAME_VOLUME_MODEL=LONGVENDORDISK "
    "ATTR_NAME_VOLUME_SERIAL_NUMBER= ATTR_NAME_DRIVE_ACCESS_NAME=/dev/sde "
    "ATTR_NAME_VOLUME_BUS_TYPE=ATTR_VALUE_VOLUME_BUS_TYPE_RAID";
const char kSdeSizes[] =
    " ATTR_NAME_BLOCK_SIZE=512 ATTR_NAME_USEABLE_BLOCKS=2097152 ATTR_NAME_USEABLE_BYTES=1073741824 "
    "ATTR_NAME_NATIVE_BLOCK_SIZE=512";
// The useable bytes count 512-byte units, whatever the block size.
const char kSdfIdentity[] =
    "C,SV:VSN_SER0009 ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER= ATTR_NAME_VOLUME_MODEL=MAK     LV2 "
    "ATTR_NAME_VOLUME_SERIAL_NUMBER=SER0009 ATTR_NAME_DRIVE_ACCESS_NAME=/dev/sdf "
    "ATTR_NAME_VOLUME_BUS_TYPE=ATTR_VALUE_VOLUME_BUS_TYPE_RAID";
const char kSdfSizes[] =
    " ATTR_NAME_BLOCK_SIZE=4096 ATTR_NAME_USEABLE_BLOCKS=1000 ATTR_NAME_USEABLE_BYTES=512000 "
    "ATTR_NAME_NATIVE_BLOCK_SIZE=4096";

class StorageVolumeDiscovery : public ::testing::Test {
 protected:
  void SetUp() override { discover_fixture::useOperations<Operations::DiscoverStorageVolume>(); }
  void TearDown() override {
    discover_fixture::useOperations<>();
    discover_fixture::useOperationsOn<Schema::HostBusAdapter>();
  }
};

TEST_F(StorageVolumeDiscovery, ArrayControllerVolumesTwice) {
  BmicMachine m(arrayVolumes());
  testsupport::writeMountTables(m.machine());
  Tree tree(64, 128);
  give(tree.controller, "ATTR_NAME_PHYSICAL_DRIVE_COUNT", "2");
  const std::string expected = std::string(kSdb) + kSdeIdentity + kSdeSizes + "\n" + kSdfIdentity + kSdfSizes + "\n";
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r) << r.getValueFor("ATTR_NAME_OPERATION_NAME");
  EXPECT_EQ(shortText(tree.controller, kShown), expected);
  for (Core::Device* v : tree.children())
    EXPECT_EQ(v->getValueFor("ATTR_NAME_TYPE"), "ATTR_VALUE_TYPE_STORAGE_VOLUME");

  // Found again: the same devices, the same attributes; what the operation
  // no longer says of a volume goes, what others said stays.
  const auto first = tree.children();
  ASSERT_EQ(first.size(), 3u);
  first[1]->Receive(Core::Attribute("ATTR_NAME_CYLINDERS", Core::AttributeValue("7")));
  first[1]->Receive(Core::Attribute("ATTR_NAME_VOLUME_IN_USE", Core::AttributeValue("ATTR_VALUE_VOLUME_IN_USE_TRUE")));
  first[1]->Receive(Core::Attribute("ATTR_NAME_READ_BY_ANOTHER", Core::AttributeValue("kept")));
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  EXPECT_EQ(tree.children(), first);
  EXPECT_EQ(shortText(tree.controller, kShown), expected);
  EXPECT_EQ(first[1]->getValueFor("ATTR_NAME_READ_BY_ANOTHER"), "kept");
}

// A volume whose node does not open is still a volume, without sizes.
TEST_F(StorageVolumeDiscovery, VolumeWhoseNodeDoesNotOpenHasNoSizes) {
  BmicMachine m(arrayVolumes(R"(, "faults": [{"node": "/dev/sde", "call": "open", "errno": "ENOENT", "count": 99}])"));
  Tree tree(64, 128);
  give(tree.controller, "ATTR_NAME_PHYSICAL_DRIVE_COUNT", "1");
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  EXPECT_EQ(shortText(tree.controller, kShown),
            std::string(kSdb) + kSdeIdentity + "\n" + kSdfIdentity + kSdfSizes + "\n");
}

// The bus type and use texts of the volume handles, as the operating
// system gives them under controllers of several kinds (the operation is
// performed directly on a device made from the controller's handle).
TEST_F(StorageVolumeDiscovery, BusTypeAndUse) {
  const std::string legacy = R"({"family": "bmic", "driver": "fciss", "pci": "0000:07:00.0", "host": 10,
    "node": "none", "volumes": [
      {"name": "fciss!c0d0", "vendor": "MAK", "model": "LEGACY", "openCount": 2},
      {"name": "fciss!c0d1", "vendor": "MAK", "model": "LEGACY", "openCount": 1}]})";
  struct Case {
    const char* what;
    std::string machine;
    std::string handle;
    bool array;
    std::string tree;
  };
  using testsupport::volumeController;
  const Case cases[] = {
      {"SCSI pass-through, ATA and neither", testsupport::volumeControllers(),
       volumeController(testsupport::kSataKey, "satafoo", "010601", "DUMB_HBA"), false,
       "/dev/sdf ATTR_VALUE_VOLUME_BUS_TYPE_SCSI\n/dev/sdg ATTR_VALUE_VOLUME_BUS_TYPE_ATA\n"
       "/dev/sdh ATTR_VALUE_VOLUME_BUS_TYPE_OTHER\n"},
      {"NVMe", testsupport::volumeControllers(),
       volumeController(testsupport::kNvmeKey, "nvme", "010802", "NVME_DEVICE"), false,
       "/dev/nvme0n1 ATTR_VALUE_VOLUME_BUS_TYPE_NVME\n"},
      {"CSMI adapter", testsupport::volumeControllers(),
       volumeController(testsupport::kSataKey, "satafoo", "010601", "CSMI_HBA"), false,
       "/dev/sdf ATTR_VALUE_VOLUME_BUS_TYPE_SCSI\n/dev/sdg ATTR_VALUE_VOLUME_BUS_TYPE_SCSI\n"
       "/dev/sdh ATTR_VALUE_VOLUME_BUS_TYPE_SCSI\n"},
      {"legacy array driver: open twice in use, once not", testsupport::machineWith({legacy}),
       volumeController(testsupport::kLegacyKey, "fciss", "010400", "ARRAY_CONTROLLER"), true,
       "/dev/fciss/c0d0 ATTR_VALUE_VOLUME_BUS_TYPE_RAID ATTR_VALUE_VOLUME_IN_USE_TRUE\n"
       "/dev/fciss/c0d1 ATTR_VALUE_VOLUME_BUS_TYPE_RAID ATTR_VALUE_VOLUME_IN_USE_FALSE\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BmicMachine m(c.machine);
    Common::shared_ptr<Core::Device> root = (new Schema::ModRoot)->getDevicePtr();
    Common::shared_ptr<Core::Device> device(
        c.array ? static_cast<Core::Device*>(new Schema::ArrayController(c.handle, false, 64, 128, "K1"))
                : static_cast<Core::Device*>(new Schema::HostBusAdapter(c.handle)));
    root->receive(device);
    Common::shared_ptr<Core::DeviceOperation> op(new Operations::DiscoverStorageVolume);
    EXPECT_TRUE(device->perform(op));
    std::string text;
    for (auto it = device->beginChild(); it != device->endChild(); ++it) {
      text += (*it)->getValueFor("ATTR_NAME_DRIVE_ACCESS_NAME") + " " + (*it)->getValueFor("ATTR_NAME_VOLUME_BUS_TYPE");
      if ((*it)->hasAttribute("ATTR_NAME_VOLUME_IN_USE")) text += " " + (*it)->getValueFor("ATTR_NAME_VOLUME_IN_USE");
      text += "\n";
    }
    EXPECT_EQ(text, c.tree);
  }
}

TEST_F(StorageVolumeDiscovery, FilterOnArrayControllers) {
  BmicMachine m(arrayVolumes());
  Tree tree(64, 128);
  Operations::DiscoverStorageVolume op;
  const char* kNoDrives = "No physical drives means no possible logical drives or storage volumes";
  struct Case {
    const char* count;  // null: absent
    const char* ofa;    // null: absent
    const char* reason;  // null: available
    const char* comment;  // null: not looked at (the activation's own)
  };
  const Case cases[] = {
      {"2", nullptr, nullptr, nullptr},
      {"1", "ATTR_VALUE_OFA_STATUS_NOT_RUNNING", nullptr, nullptr},
      {nullptr, nullptr, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", kNoDrives},
      {"0", nullptr, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", kNoDrives},
      {"2", "ATTR_VALUE_OFA_STATUS_RUNNING", "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE", nullptr},
      {nullptr, "ATTR_VALUE_OFA_STATUS_RUNNING", "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.count ? c.count : "-") + " " + (c.ofa ? c.ofa : "-"));
    tree.controller->Clear("ATTR_NAME_PHYSICAL_DRIVE_COUNT");
    tree.controller->Clear("ATTR_NAME_OFA_STATUS");
    if (c.count) give(tree.controller, "ATTR_NAME_PHYSICAL_DRIVE_COUNT", c.count);
    if (c.ofa) give(tree.controller, "ATTR_NAME_OFA_STATUS", c.ofa);
    const Core::FilterReturn verdict = op.pFilter()->applyImpl(tree.controller);
    EXPECT_EQ(verdict.isAvailable(), c.reason == nullptr);
    EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), c.reason ? c.reason : "");
    if (c.comment || !c.reason)
      EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"), c.comment ? c.comment : "");
  }
  // Neither a controller nor an adapter: available.
  Common::shared_ptr<Core::Device> drive(new Schema::PhysicalDrive("", 1, Schema::PhysicalDrive::UNASSIGNED));
  EXPECT_TRUE(op.pFilter()->applyImpl(drive).isAvailable());
}

// An adapter needs a non-RAID drive somewhere below it.
TEST_F(StorageVolumeDiscovery, FilterOnAdapters) {
  BmicMachine m(testsupport::volumeControllers());
  Operations::DiscoverStorageVolume op;
  for (int depth : {0, 1, 2}) {
    SCOPED_TRACE(depth);
    Common::shared_ptr<Core::Device> root = (new Schema::ModRoot)->getDevicePtr();
    Common::shared_ptr<Core::Device> hba(new Schema::HostBusAdapter(
        testsupport::volumeController(testsupport::kSataKey, "satafoo", "010601", "CSMI_HBA")));
    root->receive(hba);
    Common::shared_ptr<Core::Device> parent = hba;
    if (depth == 2) {
      Common::shared_ptr<Core::Device> between(new Schema::RemoteVolume);
      hba->receive(between);
      parent = between;
    }
    if (depth > 0) parent->receive(Common::shared_ptr<Core::Device>(new Schema::NonVantleArrayPhysicalDrive("d", "")));
    const Core::FilterReturn verdict = op.pFilter()->applyImpl(hba);
    EXPECT_EQ(verdict.isAvailable(), depth > 0);
    if (depth == 0) {
      EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE");
      EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"),
                "No physical drives means no possible storage volumes");
    }
  }
}

// Refused (the drive count gone), the pass keeps the volumes and records why.
TEST_F(StorageVolumeDiscovery, RefusedPassKeepsTheVolumes) {
  BmicMachine m(arrayVolumes());
  Tree tree(64, 128);
  give(tree.controller, "ATTR_NAME_PHYSICAL_DRIVE_COUNT", "2");
  for (const auto& r : tree.reenumerate()) EXPECT_TRUE(r);
  const auto first = tree.children();
  const std::string before = shortText(tree.controller, kShown);
  ASSERT_EQ(first.size(), 3u);

  tree.controller->Clear("ATTR_NAME_PHYSICAL_DRIVE_COUNT");
  tree.reenumerate();
  EXPECT_EQ(tree.children(), first);
  EXPECT_EQ(shortText(tree.controller, kShown), before);
  auto reason = tree.controller->getUnavailableOperationReason("OPERATION_DISCOVER_STORAGE_VOLUMES");
  ASSERT_TRUE(reason);
  EXPECT_EQ(reason->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE");
}

}  // namespace storage_volume_discovery
