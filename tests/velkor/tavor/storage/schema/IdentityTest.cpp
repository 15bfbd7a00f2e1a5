// Which devices the tree takes for the same one, and the unique ids the
// small device classes publish.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/schema/Array.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/DriveCage.h"
#include "velkor/tavor/storage/schema/ExpanderDevices.h"
#include "velkor/tavor/storage/schema/LeafDevices.h"
#include "velkor/tavor/storage/schema/VolumeDevices.h"

namespace identity_test {

using DevicePtr = Common::shared_ptr<Core::Device>;
using Make = std::function<DevicePtr()>;

// A device handle: 28 fields joined by CR LF, with the unique key, the
// device index and the address.
std::string handle(const std::string& key, unsigned index, const std::string& address) {
  std::vector<std::string> f(28);
  f[3] = key;
  f[19] = std::to_string(index);
  f[21] = address;
  std::string out;
  for (std::size_t i = 0; i < f.size(); ++i) out += (i ? "\r\n" : "") + f[i];
  return out;
}

DriveMap drives(std::initializer_list<unsigned> numbers) {
  DriveMap m;
  m.length = 16;
  m.InitializeDriveMap();
  for (unsigned n : numbers) m.set(n);
  return m;
}

DevicePtr array(uint16_t number, std::initializer_list<unsigned> data, std::initializer_list<unsigned> lds = {}) {
  DriveMap logical = drives(lds);
  return DevicePtr(new Schema::Array(number, logical, drives(data), drives({}), drives({}), drives({}),
                                     drives({}), {}, Schema::Array::SPARE_DEDICATED, false));
}

template <class T, class... A>
Make make(A... args) {
  return [=] { return DevicePtr(new T(args...)); };
}

Make externalController(unsigned index, const char* box, const char* address) {
  return [=] {
    DevicePtr d(new Schema::ExternalArrayController(handle("/sys/pci/1", index, address)));
    d->Receive(Core::Attribute("ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX", Core::AttributeValue(box)));
    return d;
  };
}

TEST(Identity, PairsPerClass) {
  const struct {
    const char* what;
    Make a, b;
    bool same;
  } cases[] = {
      {"controllers with one key, other handles", make<Schema::ArrayController>(std::string("h1"), false, uint16_t{32}, uint16_t{128}, std::string("7")),
       make<Schema::ArrayController>(std::string("h2"), false, uint16_t{32}, uint16_t{128}, std::string("7")), true},
      {"controllers with other keys", make<Schema::ArrayController>(std::string("h"), false, uint16_t{32}, uint16_t{128}, std::string("7")),
       make<Schema::ArrayController>(std::string("h"), false, uint16_t{32}, uint16_t{128}, std::string("8")), false},
      {"failed controller and controller, one key", make<Schema::FailedArrayController>(std::string("7")),
       make<Schema::ArrayController>(std::string("h"), false, uint16_t{32}, uint16_t{128}, std::string("7")), false},
      {"expanders at one address", make<Schema::Expander>(handle("/sys/pci/1", 3, "CISS:0000000000000001")),
       make<Schema::Expander>(handle("/sys/pci/1", 4, "CISS:0000000000000001")), true},
      {"expanders at two addresses", make<Schema::Expander>(handle("/sys/pci/1", 3, "CISS:0000000000000001")),
       make<Schema::Expander>(handle("/sys/pci/1", 3, "CISS:0000000000000002")), false},
      {"external controllers (5, box 21) and (52, box 1)", externalController(5, "21", "CISS:0000000000000005"),
       externalController(52, "1", "CISS:0000000000000052"), false},
      {"arrays sharing a data drive", [] { return array(1, {1, 2}, {0}); }, [] { return array(2, {2, 3}, {0}); }, true},
      {"arrays with the same data drives", [] { return array(1, {4}); }, [] { return array(3, {4}, {1}); }, true},
      {"arrays with other drives and logical drives", [] { return array(1, {1}, {0}); }, [] { return array(1, {2}, {1}); }, false},
      {"arrays without data drives, two numbers", [] { return array(1, {}); }, [] { return array(2, {}); }, false},
      {"arrays without data drives, one number", [] { return array(2, {}); }, [] { return array(2, {}); }, true},
      {"cages (1, 12) and (11, 2)", make<Schema::DriveCage>(uint8_t{1}, uint8_t{12}, std::string("A"), drives({})),
       make<Schema::DriveCage>(uint8_t{11}, uint8_t{2}, std::string("A"), drives({})), false},
      {"cages at one place, other ports", make<Schema::DriveCage>(uint8_t{0}, uint8_t{5}, std::string("A"), drives({})),
       make<Schema::DriveCage>(uint8_t{0}, uint8_t{5}, std::string("B"), drives({})), false},
      {"cages at one place, other drives", make<Schema::DriveCage>(uint8_t{0}, uint8_t{5}, std::string("A"), drives({1})),
       make<Schema::DriveCage>(uint8_t{0}, uint8_t{5}, std::string("A"), drives({2})), true},
      {"extents with one number", make<Schema::DiskExtent>(uint32_t{1}, uint64_t{0}, uint64_t{10}, std::string("/"), std::string("sda1"), false),
       make<Schema::DiskExtent>(uint32_t{1}, uint64_t{99}, uint64_t{5}, std::string("/b"), std::string("x"), true), true},
      {"extents with two numbers", make<Schema::DiskExtent>(uint32_t{1}, uint64_t{0}, uint64_t{0}, std::string(), std::string(), false),
       make<Schema::DiskExtent>(uint32_t{2}, uint64_t{0}, uint64_t{0}, std::string(), std::string(), false), false},
      {"tasks with two names", make<Schema::Tasks>(std::string("h"), std::string("SurfaceScan")),
       make<Schema::Tasks>(std::string("h"), std::string("Other")), false},
      {"tasks with one name", make<Schema::Tasks>(std::string("h1"), std::string("SurfaceScan")),
       make<Schema::Tasks>(std::string("h2"), std::string("SurfaceScan")), true},
      {"sensors with one number", make<Schema::Sensor>(std::string("a"), uint16_t{7}), make<Schema::Sensor>(std::string("b"), uint16_t{7}), true},
      {"sensors with two numbers", make<Schema::Sensor>(std::string("a"), uint16_t{7}), make<Schema::Sensor>(std::string("a"), uint16_t{8}), false},
      {"slots with one designation", make<Schema::Slot>(std::string("PCI 1")), make<Schema::Slot>(std::string("PCI 1")), true},
      {"slots differing in case", make<Schema::Slot>(std::string("PCI 1")), make<Schema::Slot>(std::string("pci 1")), false},
      {"slots differing by a trailing space", make<Schema::Slot>(std::string("PCI 1")), make<Schema::Slot>(std::string("PCI 1 ")), false},
      {"phys with one index", make<Schema::Phy>(uint16_t{3}), make<Schema::Phy>(uint16_t{3}), true},
      {"phys with two indexes", make<Schema::Phy>(uint16_t{3}), make<Schema::Phy>(uint16_t{4}), false},
      {"a phy and a sensor", make<Schema::Phy>(uint16_t{3}), make<Schema::Sensor>(std::string(), uint16_t{3}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DevicePtr a = c.a(), b = c.b();
    EXPECT_EQ(*a == *b, c.same);
    EXPECT_EQ(*b == *a, c.same);
  }
}

std::size_t childrenOf(const DevicePtr& parent) {
  std::size_t n = 0;
  for (auto it = parent->beginChild(); it != parent->endChild(); ++it) ++n;
  return n;
}

// A tree: AC:7 with a task, a sensor, an array, an enclosure with cages, a
// drive with phys; a server with a slot; a volume with an extent.
TEST(Identity, UniqueIdsAndRediscovery) {
  DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
  DevicePtr ac(new Schema::ArrayController("h", false, 32, 128, "7"));
  root->receive(ac);

  DevicePtr task(new Schema::Tasks("h", "SurfaceScan"));
  EXPECT_EQ(task->toString(), "xxx");
  ac->receive(task);
  DevicePtr sensor(new Schema::Sensor("h", 7));
  EXPECT_EQ(sensor->toString(), "xxx");
  ac->receive(sensor);
  DevicePtr cageOne(new Schema::DriveCage(1, 12, "A", drives({1})));
  DevicePtr cageTwo(new Schema::DriveCage(11, 2, "A", drives({2})));
  DevicePtr cageThree(new Schema::DriveCage(0, 5, "1I", drives({3})));
  ac->receive(cageOne);
  ac->receive(cageTwo);
  ac->receive(cageThree);
  DevicePtr phyHolder(new Schema::Phy(65535));
  ac->receive(phyHolder);
  DevicePtr phy0(new Schema::Phy(0)), phy12(new Schema::Phy(12));
  phyHolder->receive(phy0);
  phyHolder->receive(phy12);

  EXPECT_EQ(task->toString(), "AC:7,Task:SurfaceScan");
  EXPECT_EQ(sensor->toString(), "AC:7,Sensor:7");
  EXPECT_EQ(cageOne->toString(), "AC:7,DC:112A");
  EXPECT_EQ(cageTwo->toString(), "AC:7,DC:112A");  // the same text, two devices
  EXPECT_EQ(cageThree->toString(), "AC:7,DC:051I");
  EXPECT_EQ(phyHolder->toString(), "AC:7,PY:65535");
  EXPECT_EQ(phy0->toString(), "AC:7,PY:65535,PY:0");
  EXPECT_EQ(phy12->toString(), "AC:7,PY:65535,PY:12");
  EXPECT_EQ(phy12->getPublicValueFor("ATTR_NAME_PHY_NUMBER").value(), Common::Any(uint16_t{12}));
  const std::size_t before = childrenOf(ac);
  EXPECT_EQ(before, 6u);

  // Discovered again: the same task, sensor and cages, no second ones; the
  // cage takes over the new drive map.
  ac->receive(DevicePtr(new Schema::Tasks("h", "SurfaceScan")));
  ac->receive(DevicePtr(new Schema::Sensor("h", 7)));
  ac->receive(DevicePtr(new Schema::DriveCage(1, 12, "A", drives({5}))));
  EXPECT_EQ(childrenOf(ac), before);
  const auto& cage = dynamic_cast<const Schema::DriveCage&>(*cageOne);
  EXPECT_TRUE(cage.installedDriveList().test(5));
  EXPECT_FALSE(cage.installedDriveList().test(1));

  DevicePtr server(new Schema::Server());
  root->receive(server);
  DevicePtr slot(new Schema::Slot(""));
  EXPECT_EQ(slot->toString(), "Slot:");
  DevicePtr volume(new Schema::StorageVolume("vh", "VOL1", "m", "s", "a"));
  ac->receive(volume);
  DevicePtr extent(new Schema::DiskExtent(0, 0, 0, "/", "sda1", false));
  volume->receive(extent);
  EXPECT_EQ(extent->toString(), volume->toString() + ",DE:0");
  EXPECT_EQ(Schema::FailedArrayController("9").toString(), "FAC:9");
}

TEST(Identity, DiskExtentAttributes) {
  Schema::DiskExtent zero(0, 0, 0, "/mnt", "sda1", false);
  EXPECT_EQ(zero.getValueFor("ATTR_NAME_DISK_EXTENT_NUMBER"), "0");
  EXPECT_EQ(zero.getValueFor("ATTR_NAME_DISK_EXTENT_OFFSET"), "0");
  EXPECT_EQ(zero.getValueFor("ATTR_NAME_DISK_EXTENT_SIZE"), "0");
  EXPECT_EQ(zero.getValueFor("ATTR_NAME_DISK_EXTENT_NAME"), "sda1");
  EXPECT_EQ(zero.getValueFor("ATTR_NAME_DISK_EXTENT_MOUNT_POINT"), "/mnt");
  EXPECT_EQ(zero.getValueFor("ATTR_NAME_DISK_EXTENT_WINDOWS_DYNAMIC_DISK"),
            "ATTR_VALUE_DISK_EXTENT_WINDOWS_DYNAMIC_DISK_FALSE");
  Schema::DiskExtent big(4294967295u, UINT64_MAX, UINT64_MAX, "", "", true);
  EXPECT_EQ(big.getValueFor("ATTR_NAME_DISK_EXTENT_NUMBER"), "4294967295");
  EXPECT_EQ(big.getValueFor("ATTR_NAME_DISK_EXTENT_OFFSET"), "18446744073709551615");
  EXPECT_EQ(big.getValueFor("ATTR_NAME_DISK_EXTENT_WINDOWS_DYNAMIC_DISK"),
            "ATTR_VALUE_DISK_EXTENT_WINDOWS_DYNAMIC_DISK_TRUE");
  // the type says extent but no number: never the same
  Schema::Slot notAnExtent("x");
  notAnExtent.Receive(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue("ATTR_VALUE_TYPE_DISK_EXTENT")));
  EXPECT_FALSE(zero == static_cast<const Core::Device&>(notAnExtent));
}

}  // namespace identity_test

namespace identity_test {

// A controller found again under a new handle (reset, driver reload) keeps
// its node and sends to the new handle with the new unit counts.
TEST(Identity, RediscoveredControllerTakesTheNewHandle) {
  DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
  DevicePtr first(new Schema::ArrayController("old", false, 32, 128, "7"));
  root->receive(first);
  auto* again = new Schema::ArrayController("new", false, 64, 256, "7");
  std::vector<uint8_t> identify(1024, 0);
  identify[184] = 1;  // no RAID 5
  again->InitializeSupport(identify, {}, false);
  root->receive(DevicePtr(again));
  std::size_t controllers = 0;
  for (auto it = root->beginChild(); it != root->endChild(); ++it) ++controllers;
  EXPECT_EQ(controllers, 1u);
  const auto& kept = dynamic_cast<const Schema::ArrayController&>(*first);
  EXPECT_EQ(kept.ConcreteBMICDevice::handle(), "new");
  EXPECT_EQ(kept.ConcreteSCSIDevice::handle(), "new");
  EXPECT_EQ(kept.maxLogicalUnits(), 64);
  EXPECT_EQ(kept.maxPhysicalUnits(), 256);
  EXPECT_FALSE(kept.RAID5Supported());
  EXPECT_FALSE(kept.allowRAID56());
}

}  // namespace identity_test
