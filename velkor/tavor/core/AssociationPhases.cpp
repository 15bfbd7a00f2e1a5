// The association phases around a re-enumeration: every association of the
// affected part of the tree is deleted first and built again after the
// top-down walk, when every device it may point to exists.
#include "velkor/tavor/core/Device.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/core/Filter.h"
#include "velkor/tavor/core/OperationRegistry.h"

namespace Core {

namespace {
DeviceList childrenOf(const Device& device) {
  DeviceList children;
  for (auto it = device.beginChild(); it != device.endChild(); ++it) children.push_back(*it);
  return children;
}
}  // namespace

void Device::DeleteAssociationsFor(Common::shared_ptr<Device> device,
                                   const ReenumeratePredicate& predicate, ResultList& results) {
  Lock hold(*this);
  device->DeleteAssociations(results, false);
  if (predicate.canReenumerateChildrenFor(device, false))
    for (const auto& child : childrenOf(*device)) DeleteAssociationsFor(child, predicate, results);
}

void Device::CreateAssociations(ResultList& results, const ReenumeratePredicate& predicate) {
  Lock hold(*this);
  Common::shared_ptr<Device> self = getDevicePtr();
  auto* registry = dynamic_cast<OperationRegistry*>(this);
  if (!self || !registry) return;
  for (auto it = registry->beginRegisteredOperation(); it != registry->endRegisteredOperation();
       ++it) {
    Common::shared_ptr<DeviceOperation> operation = *it;
    if (operation->eType() != DeviceOperation::ASSOCIATION) continue;
    if ((operation->typeModifier() & 4u) == 0) continue;
    const std::string name = operation->name();
    if (!predicate.canPerformAssociateFor(self, name)) continue;
    FilterReturn verdict = operation->pFilter()->applyImpl(self);
    if (verdict.isAvailable()) {
      results.push_back(perform(operation));
    } else {
      addUnavailableReason(verdict, name);
    }
  }
}

void Device::CreateAssociationsFor(Common::shared_ptr<Device> device,
                                   const ReenumeratePredicate& predicate, ResultList& results) {
  Lock hold(*this);
  device->CreateAssociations(results, predicate);
  if (predicate.canReenumerateChildrenFor(device, true))
    for (const auto& child : childrenOf(*device)) CreateAssociationsFor(child, predicate, results);
}

}  // namespace Core
