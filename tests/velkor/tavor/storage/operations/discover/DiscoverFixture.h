// A second-line controller on an emulated machine, built as a device under a
// root from the handle the adapter discovery gives, with the discover
// operations under test registered on the controller type, and the tree
// below it as text: one line per device, its unique id and the attributes
// the test names.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/velkor/tavor/sys/BmicMachine.h"
#include "velkor/tavor/command/iterators/DeviceIterators.h"
#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/DriveCage.h"
#include "velkor/tavor/storage/schema/DriveDevices.h"
#include "velkor/tavor/storage/schema/ExpanderDevices.h"
#include "velkor/tavor/storage/schema/PhysicalDrive.h"

namespace discover_fixture {

// The controller's description: a static-table identity on /dev/sg3, with
// the physical-LUN entries of the drive numbers given and `storage`.
inline std::string controller(const std::vector<std::string>& lunEntries, const std::string& storage,
                              const std::string& extra = "") {
  std::string d = R"({"family": "bmic", "driver": "vantlepqi", "pci": "0000:3b:00.0",
    "pciParent": "pci0000:3a/0000:3a:00.0", "vendor": "0x1e7a", "device": "0x0291",
    "subsystemVendor": "0x1e7a", "subsystemDevice": "0x1101", "host": 3, "sg": 3, "drives": [)";
  for (std::size_t i = 0; i < lunEntries.size(); ++i) d += (i ? ", " : "") + lunEntries[i];
  return d + R"(], "storage": )" + storage + extra + "}";
}

// A physical-LUN entry of drive n (bytes 6-7: n + 256, little end first).
inline std::string lun(unsigned n, bool tapeClass = false) {
  char text[160];
  std::snprintf(text, sizeof text, R"({"lun": "000000000000%02X%02X", "type": 1%s})", n & 0xFF, (n >> 8) + 1,
                tapeClass ? R"(, "flags": 1)" : "");
  return text;
}

// A physical-LUN entry of a device of another type (6: a SEP).
inline std::string lunOfType(unsigned n, unsigned type) {
  char text[160];
  std::snprintf(text, sizeof text, R"({"lun": "000000000000%02X%02X", "type": %u})", n & 0xFF, (n >> 8) + 1, type);
  return text;
}

// The device type's operation list holds exactly these operations, in this
// order, as the storage module's registration would put them there.
template <class Type, class... Operations>
void useOperationsOn() {
  auto& list = Type::sm_operations();
  list.clear();
  (list.push_back(Common::shared_ptr<Core::DeviceOperation>(new Operations)), ...);
}

// The controller type's list holds these operations; the types below a
// controller hold none.
template <class... Operations>
void useOperations() {
  useOperationsOn<Schema::PhysicalDrive>();
  useOperationsOn<Schema::TapeDrive>();
  useOperationsOn<Schema::SEP>();
  useOperationsOn<Schema::Expander>();
  useOperationsOn<Schema::StorageEnclosure>();
  useOperationsOn<Schema::HostBusAdapter>();
  useOperationsOn<Schema::DriveCage>();
  useOperationsOn<Schema::ArrayController, Operations...>();
}

// The root and the one controller of the machine under it.
struct Tree {
  Tree(uint16_t maxLogical, uint16_t maxPhysical, const std::string& key = "K1") {
    StorageAdapterIterator adapters;
    EXPECT_EQ(adapters.m_ArrayControllers.size(), 1u);
    if (adapters.m_ArrayControllers.empty()) return;
    controller = Common::shared_ptr<Core::Device>(
        new Schema::ArrayController(adapters.m_ArrayControllers.front(), false, maxLogical, maxPhysical, key));
    root->receive(controller);
  }
  Core::ResultList reenumerate() { return controller->Reenumerate(Core::Device::ReenumeratePredicate()); }
  // Every device below the controller, depth first: its unique id, then
  // " name=value" for each named attribute it has.
  std::string text(const std::vector<std::string>& names) const { return textOf(controller, names); }
  static std::string textOf(const Common::shared_ptr<Core::Device>& device, const std::vector<std::string>& names) {
    std::string out;
    for (auto it = device->beginChild(); it != device->endChild(); ++it) {
      out += (*it)->getValueFor("ATTR_NAME_UNIQUE_ID");
      for (const std::string& n : names)
        if ((*it)->hasAttribute(n)) out += " " + n + "=" + (*it)->getValueFor(n);
      out += "\n" + textOf(*it, names);
    }
    return out;
  }
  std::vector<Core::Device*> children() const {
    std::vector<Core::Device*> out;
    for (auto it = controller->beginChild(); it != controller->endChild(); ++it) out.push_back(it->get());
    return out;
  }

  Common::shared_ptr<Core::Device> root = (new Schema::ModRoot)->getDevicePtr();
  Common::shared_ptr<Core::Device> controller;
};

}  // namespace discover_fixture
