#include "velkor/tavor/flash/FilterControllerStatus.h"

#include "velkor/tavor/core/Device.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/operations/helpers/ControllerStatusFilter.h"
#include "velkor/tavor/storage/schema/Finders.h"

Core::FilterReturn FilterControllerStatus::applyImpl(Common::shared_ptr<Core::Device> device) const {
  Core::FilterReturn verdict = Operations::FilterControllerStatusNoEncryptionLockoutCheck().applyImpl(device);
  if (!verdict.isAvailable()) return verdict;
  Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
  if (!controller || controller->getValueFor("ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED") !=
                         "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE")
    return verdict;
  verdict.setAvailable(false);
  verdict.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                  "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED"));
  verdict.Receive(Core::Attribute(
      "ATTR_NAME_UNAVAILABLE_REASON_COMMENT",
      "The controller is locked due to a missing Encryption boot password - (pBootPasswordStatus->wStatus & BIT1)"));
  return verdict;
}
