#include "velkor/tavor/storage/operations/associate/AssociationArrayControllerPhysicalDrive.h"

#include "velkor/tavor/storage/operations/associate/AssociationPredicates.h"
#include "velkor/tavor/storage/operations/helpers/ControllerStatusFilter.h"
#include "velkor/tavor/storage/schema/Finders.h"

namespace Operations {

Core::OperationReturn AssociationArrayControllerPhysicalDrive::visit(Core::Device& device) {
  Common::shared_ptr<Core::Device> source = device.getDevicePtr();
  ArrayControllerUnassignedDrivePredicate unassigned;
  buildAssociation(source, &unassigned, storageSystemFinder(source));
  return Core::OperationReturn();
}

Common::shared_ptr<Core::Filter> AssociationArrayControllerPhysicalDrive::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new FilterControllerStatusNoEncryptionLockoutCheck);
}

}  // namespace Operations
