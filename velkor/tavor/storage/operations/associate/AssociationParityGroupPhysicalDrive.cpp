#include "velkor/tavor/storage/operations/associate/AssociationParityGroupPhysicalDrive.h"

#include "velkor/tavor/storage/operations/associate/AssociationPredicates.h"
#include "velkor/tavor/storage/schema/Finders.h"

namespace Operations {

Core::OperationReturn AssociationParityGroupPhysicalDrive::visit(Core::Device& device) {
  Common::shared_ptr<Core::Device> source = device.getDevicePtr();
  DataDriveParityGroupPredicate members;
  Predicates predicates;
  predicates.push_back(&members);
  buildAssociations(source, predicates, storageSystemFinder(source));
  return Core::OperationReturn();
}

}  // namespace Operations
