#include "velkor/tavor/storage/operations/associate/AssociationRemoteVolumeExternalController.h"

#include "velkor/tavor/storage/operations/associate/AssociationPredicates.h"
#include "velkor/tavor/storage/schema/Finders.h"

namespace Operations {

Core::OperationReturn AssociationRemoteVolumeExternalController::visit(Core::Device& device) {
  Common::shared_ptr<Core::Device> source = device.getDevicePtr();
  RemoteVolumeExternalControllerPredicate sameBox;
  buildAssociation(source, &sameBox, "ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER", storageSystemFinder(source));
  return Core::OperationReturn();
}

}  // namespace Operations
