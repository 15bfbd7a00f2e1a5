#include "velkor/tavor/storage/operations/associate/AssociationArrayPhysicalDrive.h"

#include "velkor/tavor/storage/operations/associate/AssociationPredicates.h"
#include "velkor/tavor/storage/schema/Finders.h"

namespace Operations {

Core::OperationReturn AssociationArrayPhysicalDrive::visit(Core::Device& device) {
  Common::shared_ptr<Core::Device> source = device.getDevicePtr();
  DataDrivePredicate data;
  SpareDrivePredicate spare;
  TransientDataDrivePredicate transient;
  Predicates predicates;
  predicates.push_back(&data);
  predicates.push_back(&spare);
  predicates.push_back(&transient);
  buildAssociations(source, predicates, storageSystemFinder(source));
  return Core::OperationReturn();
}

}  // namespace Operations
