// A small device tree for the helpers' tests: a root, an array controller
// with a logical drive, and a failed array controller with one below it.
#pragma once

#include <string>

#include "velkor/tavor/core/ModRoot.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"

namespace helper_tree {

using DevicePtr = Common::shared_ptr<Core::Device>;

inline DevicePtr add(Core::Device* device, const DevicePtr& parent) {
  DevicePtr d(device);
  parent->receive(d);
  return d;
}

inline void set(const DevicePtr& device, const std::string& name, const std::string& value) {
  device->Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

struct Tree {
  DevicePtr root = (new Schema::ModRoot())->getDevicePtr();
  DevicePtr controller = add(new Schema::ArrayController("h", false, 32, 128, "7"), root);
  DevicePtr logicalDrive = add(new Schema::LogicalDrive(3, "ld"), controller);
  DevicePtr failed = add(new Schema::FailedArrayController("9"), root);
  DevicePtr underFailed = add(new Schema::LogicalDrive(4, "ld2"), failed);
};

}  // namespace helper_tree
