// A fake storage module on top of the fake tree: the root discovers the
// controllers of a scripted machine, a controller discovers its drives,
// reads its information and associates its drives both ways; a drive reads
// its own information. Changing the machine and re-enumerating shows what
// the tree does with added, changed and vanished devices.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/velkor/tavor/core/FakeTree.h"
#include "velkor/tavor/core/DeviceAssociationOperation.h"

namespace faketree {

struct Machine {
  struct Drive {
    std::string key;
    std::map<std::string, std::string> attributes;
  };
  struct Controller {
    std::string key;
    std::map<std::string, std::string> attributes;
    std::vector<Drive> drives;
  };
  std::vector<Controller> controllers;

  const Controller* controller(const std::string& key) const {
    for (const auto& c : controllers)
      if (c.key == key) return &c;
    return nullptr;
  }
  const Drive* drive(const std::string& key) const {
    for (const auto& c : controllers)
      for (const auto& d : c.drives)
        if (d.key == key) return &d;
    return nullptr;
  }
};

inline const char* const kController = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
inline const char* const kDrive = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
inline const char* const kAttached = "ASSOCIATION_ATTACHED_DRIVE";

// Associates a controller with the drives below it, on both sides.
class AssociateDrives : public Core::DeviceAssociationOperation {
 public:
  AssociateDrives() : Core::DeviceAssociationOperation(kDrive) {}
  Core::OperationReturn visit(Core::Device& device) override {
    ++calls;
    struct Below : AssociationPredicate {
      Below() : AssociationPredicate(kAttached, 3) {}
      bool operator()(DevicePtr device, DevicePtr candidate) const override {
        return candidate->pParent().get() == device.get();
      }
    } below;
    buildAssociation(device.getDevicePtr(), &below, DevicePtr());
    return Core::OperationReturn();
  }
  int calls = 0;

 protected:
  std::string nameImpl() const override { return "OPERATION_ASSOCIATE_CONTROLLER_DRIVES"; }
};

class Module {
 public:
  Module() : tree(rootOps) {
    discoverControllers = add(rootOps, "OPERATION_DISCOVER_CONTROLLERS", Core::DeviceOperation::DISCOVER, 7);
    discoverControllers->onVisit = [this](Core::Device& root, Operation&) {
      for (const auto& c : machine.controllers)
        root.receive(DevicePtr(new Node(kController, "AC:", c.key, controllerOps)));
      return Core::OperationReturn();
    };
    discoverDrives = add(controllerOps, "OPERATION_DISCOVER_PHYSICAL_DRIVES", Core::DeviceOperation::DISCOVER, 7);
    discoverDrives->onVisit = [this](Core::Device& controller, Operation&) {
      const Machine::Controller* c = machine.controller(keyOf(controller));
      if (c)
        for (const auto& d : c->drives)
          controller.receive(DevicePtr(new Node(kDrive, "PD:", d.key, driveOps)));
      return Core::OperationReturn();
    };
    readController = add(controllerOps, "OPERATION_READ_CONTROLLER_INFO", Core::DeviceOperation::READ, 15);
    readController->onVisit = [this](Core::Device& controller, Operation&) {
      const Machine::Controller* c = machine.controller(keyOf(controller));
      if (!c) return Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
      for (const auto& a : c->attributes) set(controller, a.first, a.second);
      return Core::OperationReturn();
    };
    associate = new AssociateDrives;
    controllerOps->push_back(Common::shared_ptr<Core::DeviceOperation>(associate));
    writeSettings = add(controllerOps, "OPERATION_WRITE_CONTROLLER_SETTINGS", Core::DeviceOperation::WRITE, 0);
    writeRefused = add(controllerOps, "OPERATION_WRITE_CLEAR_CONFIGURATION", Core::DeviceOperation::WRITE, 0);
    writeRefused->filter = Common::shared_ptr<Core::Filter>(new Refuse("ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED"));
    readDrive = add(driveOps, "OPERATION_READ_PHYSICAL_DRIVE_INFO", Core::DeviceOperation::READ, 7);
    readDrive->onVisit = [this](Core::Device& drive, Operation&) {
      const Machine::Drive* d = machine.drive(keyOf(drive));
      if (!d) return Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
      for (const auto& a : d->attributes) set(drive, a.first, a.second);
      return Core::OperationReturn();
    };
  }

  static std::string keyOf(const Core::Device& device) {
    auto* node = dynamic_cast<const Node*>(&device);
    return node ? node->key() : std::string();
  }
  // The child of the parent with that text form; empty when none.
  static DevicePtr child(const DevicePtr& parent, const std::string& text) {
    for (auto it = parent->beginChild(); it != parent->endChild(); ++it)
      if ((*it)->toString() == text) return *it;
    return DevicePtr();
  }

  Registry rootOps = newRegistry(), controllerOps = newRegistry(), driveOps = newRegistry();
  Machine machine;
  Tree tree;
  Operation *discoverControllers, *discoverDrives, *readController, *writeSettings, *writeRefused,
      *readDrive;
  AssociateDrives* associate;

 private:
  static Operation* add(Registry& registry, const char* name, int kind, unsigned modifier) {
    auto* op = new Operation(name, kind, modifier);
    registry->push_back(Common::shared_ptr<Core::DeviceOperation>(op));
    return op;
  }
};

}  // namespace faketree
