#include "velkor/tavor/storage/operations/helpers/ControllerStatusFilter.h"

#include "velkor/tavor/core/Device.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/schema/Finders.h"

namespace Operations {

Core::FilterReturn FilterControllerStatusNoEncryptionLockoutCheck::applyImpl(
    Common::shared_ptr<Core::Device> device) const {
  Core::FilterReturn verdict;
  Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
  if (!controller || controller->getValueFor("ATTR_NAME_STATUS") == "ATTR_VALUE_STATUS_OK") return verdict;
  verdict.setAvailable(false);
  verdict.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                  "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK"));
  verdict.Receive(Core::Attribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT", "Controller attr ATTR_NAME_STATUS is not OK"));
  return verdict;
}

}  // namespace Operations
