#include "velkor/tavor/storage/operations/associate/AssociationMirrorGroupPhysicalDrive.h"

#include "velkor/tavor/storage/operations/associate/AssociationPredicates.h"
#include "velkor/tavor/storage/schema/Finders.h"

namespace Operations {

Core::OperationReturn AssociationMirrorGroupPhysicalDrive::visit(Core::Device& device) {
  Common::shared_ptr<Core::Device> source = device.getDevicePtr();
  DataDriveMirrorGroupPredicate members;
  Predicates predicates;
  predicates.push_back(&members);
  buildAssociations(source, predicates, storageSystemFinder(source));
  return Core::OperationReturn();
}

}  // namespace Operations
