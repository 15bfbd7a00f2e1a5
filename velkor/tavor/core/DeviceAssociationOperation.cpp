#include "velkor/tavor/core/DeviceAssociationOperation.h"

#include "velkor/tavor/core/DeviceAssociation.h"
#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/core/Names.h"

namespace Core {

namespace Names = Interface::TAVORMod;

void DeviceAssociationOperation::AddAssociationFor(const std::string& name,
                                                   Common::shared_ptr<Device> owner,
                                                   Common::shared_ptr<Device> member) {
  if (owner->hasAssociation(name)) {
    Common::shared_ptr<DeviceAssociation> association = owner->getAssociation(name);
    if (findSame(association->beginDevice(), association->endDevice(), member.get()) ==
        association->endDevice())
      association->receive(member);
    return;
  }
  Common::shared_ptr<DeviceAssociation> association(new DeviceAssociation(name));
  association->receive(member);
  owner->receive(association);
}

Common::shared_ptr<Device> DeviceAssociationOperation::findRoot(Common::shared_ptr<Device> device) {
  DeviceFinder finder(device);
  finder.AddAttribute(Attribute(Names::Device::ATTR_NAME_TYPE,
                                AttributeValue(Names::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT)));
  return finder.find(DeviceFinder::DIRECTION_UP);
}

namespace {

DeviceList candidatesOfType(const Common::shared_ptr<Device>& root, const std::string& type) {
  DeviceFinder finder(root);
  finder.AddAttribute(Attribute(Names::Device::ATTR_NAME_TYPE, AttributeValue(type)));
  DeviceList candidates;
  finder.find(candidates, DeviceFinder::DIRECTION_DOWN);
  return candidates;
}

}  // namespace

int DeviceAssociationOperation::DoBuild(Common::shared_ptr<Device> device,
                                        const AssociationPredicate* predicate,
                                        const std::string& type, Common::shared_ptr<Device> root) {
  if (!root) root = findRoot(device);
  if (!root || !predicate) return 0;
  return applyPredicate(device, predicate, candidatesOfType(root, type));
}

int DeviceAssociationOperation::applyPredicate(const Common::shared_ptr<Device>& device,
                                               const AssociationPredicate* predicate, const DeviceList& candidates) {
  int count = 0;
  for (const auto& candidate : candidates) {
    if (!(*predicate)(device, candidate)) continue;
    if (predicate->directions & AssociationPredicate::DEVICE_LISTS_CANDIDATE) {
      AddAssociationFor(predicate->name, device, candidate);
      ++count;
    }
    if (predicate->directions & AssociationPredicate::CANDIDATE_LISTS_DEVICE) {
      AddAssociationFor(predicate->name, candidate, device);
      ++count;
    }
  }
  return count;
}

int DeviceAssociationOperation::buildAssociation(Common::shared_ptr<Device> device,
                                                 const AssociationPredicate* predicate,
                                                 const std::string& type,
                                                 Common::shared_ptr<Device> root) {
  return DoBuild(device, predicate, type, root);
}

int DeviceAssociationOperation::buildAssociation(Common::shared_ptr<Device> device,
                                                 const AssociationPredicate* predicate,
                                                 Common::shared_ptr<Device> root) {
  return DoBuild(device, predicate, candidateType_, root);
}

int DeviceAssociationOperation::buildAssociations(Common::shared_ptr<Device> device,
                                                  const Predicates& predicates,
                                                  Common::shared_ptr<Device> root) {
  if (!root) root = findRoot(device);
  if (!root) return 0;
  // One walk of the subtree serves every predicate of the list.
  const DeviceList candidates = candidatesOfType(root, candidateType_);
  int count = 0;
  for (const AssociationPredicate* p : predicates)
    if (p != nullptr) count += applyPredicate(device, p, candidates);
  return count;
}

}  // namespace Core
