#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"

#include <string>

#include "velkor/tavor/core/Device.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/Finders.h"

namespace Operations {

namespace {
constexpr const char* kOfaStatusName = "ATTR_NAME_OFA_STATUS";
constexpr const char* kOfaPending = "ATTR_VALUE_OFA_STATUS_INITIATE_PENDING";
}  // namespace

Core::FilterReturn FilterOFAStatus::applyImpl(Common::shared_ptr<Core::Device> device) const {
  Core::FilterReturn verdict;
  Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
  if (!controller || !Schema::ArrayController::IsOFARunning(controller)) return verdict;
  if (controller->getValueFor(kOfaStatusName) == kOfaPending && mRefusePending == 0) return verdict;
  verdict.setAvailable(false);
  verdict.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                  "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE"));
  verdict.Receive(Core::Attribute(
      "ATTR_NAME_UNAVAILABLE_REASON_COMMENT",
      "The controller is performing Online Firmware Activation or delay <= 1 minute, config changes are disabled."));
  return verdict;
}

}  // namespace Operations
