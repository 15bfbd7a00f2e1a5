// Associations that need more than drive maps: ports and their drives (by
// name, or by connector information in mixed mode), enclosures and the
// ports they are cabled to, operating-system volumes and what carries them,
// remote volumes and external controllers, redundancy groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/velkor/tavor/storage/operations/discover/DiscoverFixture.h"
#include "velkor/tavor/core/DeviceAssociation.h"
#include "velkor/tavor/storage/operations/associate/AssociationParityGroupPhysicalDrive.h"
#include "velkor/tavor/storage/operations/associate/AssociationPortDevice.h"
#include "velkor/tavor/storage/operations/associate/AssociationRemoteVolumeExternalController.h"
#include "velkor/tavor/storage/operations/associate/AssociationStorageEnclosurePort.h"
#include "velkor/tavor/storage/operations/associate/AssociationStorageVolumeDevice.h"
#include "velkor/tavor/storage/operations/discover/DiscoverPhysicalDrive.h"
#include "velkor/tavor/storage/schema/ExpanderDevices.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"
#include "velkor/tavor/storage/schema/VolumeDevices.h"

namespace cabling_and_volumes {

using discover_fixture::controller;
using discover_fixture::lun;
using discover_fixture::Tree;
using testsupport::BmicMachine;
using DevicePtr = Common::shared_ptr<Core::Device>;

void set(const DevicePtr& d, const char* name, const std::string& value) {
  d->Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

std::string members(const DevicePtr& d, const char* association) {
  Common::shared_ptr<Core::DeviceAssociation> a = d->getAssociation(association);
  std::string out;
  if (!a) return "-";
  for (auto m = a->beginDevice(); m != a->endDevice(); ++m)
    out += (out.empty() ? "" : " ") + (*m)->getValueFor("ATTR_NAME_UNIQUE_ID");
  return out;
}

void perform(const DevicePtr& d, Core::DeviceOperation* op) {
  Common::shared_ptr<Core::DeviceOperation> owned(op);
  EXPECT_TRUE(d->perform(owned));
}

// Drives 0-3 with their connector information; box 3 reached over
// connectors CN0 to CN2.
struct Machine {
  Machine() : machine(describe()), tree(32, 128) {
    discover_fixture::useOperations<Operations::DiscoverPhysicalDrive>();
    set(tree.controller, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK");
    tree.reenumerate();
    for (Core::Device* d : tree.children()) drives.push_back(d->getDevicePtr());
    discover_fixture::useOperations<>();
  }
  static std::string describe() {
    return testsupport::machineWith({controller(
        {lun(0), lun(1), lun(2), lun(3)},
        R"({"drives": [{"index": 0, "connectorInfo": [255, 3, 255, 255]}, {"index": 1, "connectorInfo": [1, 1, 1, 1]},
                       {"index": 2, "connectorInfo": [9, 9, 9, 9]}, {"index": 3, "connectorInfo": [0, 255, 255, 255]}],
            "logicalDrives": [{"number": 0, "data": [0, 1, 2, 3]}],
            "boxes": [{"box": 3, "port": "1I", "activePath": 1, "fixedLength": 1276, "connectors": 4,
                       "paths": [{"connector": "CN0"}, {"connector": "CN1   "}, {"connector": "CN2"}]}]})")});
  }
  DevicePtr port(unsigned number, const std::string& name, const std::string& connection) {
    DevicePtr p(new Schema::Port("", static_cast<uint16_t>(number)));
    set(p, "ATTR_NAME_PORT_NAME", name);
    if (!connection.empty()) set(p, "ATTR_NAME_PORT_CONNECTION_NUMBER", connection);
    tree.controller->receive(p);
    return p;
  }
  BmicMachine machine;
  Tree tree;
  std::vector<DevicePtr> drives;
};

TEST(CablingAssociation, PortsAndDrives) {
  struct Case {
    const char* what;
    bool mixedMode, drive2Unreadable;
    std::vector<std::string> portOf;  // port 0 ("1I", connection 3) and port 1 ("2I", connection 0)
  };
  const Case cases[] = {
      {"by name", false, false, {"AC:K1,PD:0 AC:K1,PD:2", "AC:K1,PD:1"}},
      {"by connector information", true, false, {"AC:K1,PD:0", "AC:K1,PD:3"}},
      // Drive 2's record cannot be read (its number names no drive): it is
      // on no port, not on the port of connection number 0 as a zero-filled
      // record would say.
      {"a drive whose identify fails", true, true, {"AC:K1,PD:0", "AC:K1,PD:3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m;
    if (c.mixedMode) set(m.tree.controller, "ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE");
    set(m.drives[0], "ATTR_NAME_PORT", "1I");
    set(m.drives[1], "ATTR_NAME_PORT", "2I");
    set(m.drives[2], "ATTR_NAME_PORT", "1I");
    if (c.drive2Unreadable) set(m.drives[2], "ATTR_NAME_DEVICE_NUMBER", "77");
    const DevicePtr ports[] = {m.port(0, "1I", "3"), m.port(1, "2I", "0")};
    m.machine.firmware().clearLog();
    for (const DevicePtr& p : ports) perform(p, new Operations::AssociationPortDevice);
    // In mixed mode every (port, drive) pair asks the drive's record once:
    // 2 ports x 4 drives; by name nothing is sent.
    int identifies = 0;
    for (const auto& f : m.machine.firmware().log())
      if (f.cdb.size() == 10 && f.cdb[0] == 0x26 && f.cdb[6] == 0x15) ++identifies;
    EXPECT_EQ(identifies, c.mixedMode ? 8 : 0);
    EXPECT_EQ(members(ports[0], "ASSOCIATION_PORT_DEVICE"), c.portOf[0]);
    EXPECT_EQ(members(ports[1], "ASSOCIATION_PORT_DEVICE"), c.portOf[1]);
    // Both ends: the drive lists its port.
    EXPECT_EQ(members(m.drives[0], "ASSOCIATION_PORT_DEVICE"), ports[0]->getValueFor("ATTR_NAME_UNIQUE_ID"));
  }
}

TEST(CablingAssociation, EnclosureAndPorts) {
  struct Case {
    const char* what;
    bool longNames;
    std::string linked;  // ports linked to the enclosure, of CN0, CN1, CN2, CN3, 1I
  };
  // Connector mask: active path 1, plus the connector map 4 (the structure
  // is longer than 1275 bytes): connectors 1 and 2.
  const Case cases[] = {
      {"long names", true, "CN1 CN2"},
      {"short name for every connector", false, "1I"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m;
    if (c.longNames)
      set(m.tree.controller, "ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED", "ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_TRUE");
    std::vector<DevicePtr> ports;
    unsigned n = 0;
    for (const char* name : {"CN0", "CN1", "CN2", "CN3", "1I"}) ports.push_back(m.port(n++, name, ""));
    DevicePtr enclosure(new Schema::StorageEnclosure(3, "ENCL", "ENCL|3|0"));
    set(enclosure, "ATTR_NAME_BOX_INDEX", "3");
    m.tree.controller->receive(enclosure);
    perform(enclosure, new Operations::AssociationStorageEnclosurePort);
    std::string linked;
    for (const DevicePtr& p : ports)
      if (members(p, "ASSOCIATION_STORAGE_ENCLOSURE_PORT") != "-")
        linked += (linked.empty() ? "" : " ") + p->getValueFor("ATTR_NAME_PORT_NAME");
    EXPECT_EQ(linked, c.linked);
  }
}

TEST(VolumeAssociation, VolumesAndWhatCarriesThem) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> controllerAttributes;
    std::string volumeIdentifier;
    std::string linked;
  };
  // The logical drive carries identifier LVID, the remote volume RVID, drive
  // 1 matches the volume's model and serial, drive 3 its WWID DRIVEWWID.
  const Case cases[] = {
      {"RAID mode: the logical drive", {}, "LVID", "LD"},
      {"RAID mode, no logical drive: the remote volume", {}, "RVID", "RV"},
      {"HBA mode: the drive, never the logical drive",
       {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}}, "LVID", "PD:1"},
      {"HBA mode enabled without a mode attribute", {{"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}},
       "DRIVEWWID", "PD:1 PD:3"},
      {"a mode attribute other than HBA or mixed is RAID mode",
       {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_RAID"},
        {"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}},
       "LVID", "LD"},
      {"mixed mode: the drive and, matching no logical drive, the remote volume",
       {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_MIXED"}}, "RVID", "PD:1 RV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine m;
    for (const auto& [name, value] : c.controllerAttributes) set(m.tree.controller, name, value);
    set(m.drives[1], "ATTR_NAME_DRIVE_MODEL", "  OSTREL  MODEL-X  ");
    set(m.drives[1], "ATTR_NAME_SERIAL_NUMBER", "OTHER");
    set(m.drives[1], "ATTR_NAME_VPD80_SERIAL_NUMBER", "  SER1 ");
    set(m.drives[3], "ATTR_NAME_WWID", "DRIVEWWID");
    DevicePtr ld(new Schema::LogicalDrive(0, ""));
    set(ld, "ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "LVID");
    m.tree.controller->receive(ld);
    DevicePtr rv(new Schema::RemoteVolume);
    set(rv, "ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "RVID");
    m.tree.controller->receive(rv);
    DevicePtr volume(new Schema::StorageVolume("", c.volumeIdentifier, "MODEL-X", "SER1", "/dev/sdb"));
    m.tree.controller->receive(volume);
    perform(volume, new Operations::AssociationStorageVolumeDevice);
    // Short names: the unique ids below the controller.
    std::string shortened;
    Common::shared_ptr<Core::DeviceAssociation> a = volume->getAssociation("ASSOCIATION_STORAGE_VOLUME_DEVICE");
    if (a)
      for (auto it = a->beginDevice(); it != a->endDevice(); ++it) {
        const std::string type = (*it)->getValueFor("ATTR_NAME_TYPE");
        const std::string tag = type == "ATTR_VALUE_TYPE_LOGICAL_DRIVE"  ? "LD"
                                : type == "ATTR_VALUE_TYPE_REMOTE_VOLUME" ? "RV"
                                                                          : "PD:" + (*it)->getValueFor("ATTR_NAME_DEVICE_NUMBER");
        shortened += (shortened.empty() ? "" : " ") + tag;
        // Both ends.
        EXPECT_EQ(members(*it, "ASSOCIATION_STORAGE_VOLUME_DEVICE"), volume->getValueFor("ATTR_NAME_UNIQUE_ID"));
      }
    EXPECT_EQ(shortened, c.linked);
  }
}

TEST(VolumeAssociation, RemoteVolumesAndExternalControllers) {
  Machine m;
  DevicePtr external(new Schema::ExternalArrayController(""));
  set(external, "ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX", "5");
  m.tree.controller->receive(external);
  struct Case {
    const char* box;  // null: none
    bool linked;
  };
  for (const Case& c : {Case{"5", true}, Case{"4", false}, Case{nullptr, false}}) {
    DevicePtr rv(new Schema::RemoteVolume);
    if (c.box) set(rv, "ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX", c.box);
    m.tree.controller->receive(rv);
    perform(rv, new Operations::AssociationRemoteVolumeExternalController);
    EXPECT_EQ(members(rv, "ASSOCIATION_REMOTE_VOLUME_EXTERNAL_CONTROLLER") != "-", c.linked) << (c.box ? c.box : "none");
    m.tree.controller->clear(rv);
  }
}

TEST(GroupAssociation, AParityGroupListsItsDrivesOnly) {
  Machine m;
  Common::list<unsigned short> members12;
  members12.push_back(1);
  members12.push_back(2);
  DevicePtr group(new Schema::ParityGroup(0, members12));
  m.tree.controller->receive(group);
  perform(group, new Operations::AssociationParityGroupPhysicalDrive);
  EXPECT_EQ(members(group, "ASSOCIATION_DATA_DRIVE"), "AC:K1,PD:1 AC:K1,PD:2");
  EXPECT_EQ(members(m.drives[1], "ASSOCIATION_DATA_DRIVE"), "-");
}

}  // namespace cabling_and_volumes
