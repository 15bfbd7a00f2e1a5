#include "velkor/tavor/storage/operations/discover/OfaFilter.h"

#include <string>

#include "velkor/tavor/core/Device.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/schema/Finders.h"

namespace Operations {

namespace {
constexpr const char* kOfaStatus = "ATTR_NAME_OFA_STATUS";
constexpr const char* kPending = "ATTR_VALUE_OFA_STATUS_INITIATE_PENDING";
}  // namespace

bool isOFARunning(const Core::Device& controller) {
  if (!controller.hasAttribute(kOfaStatus)) return false;
  static const char* const kNotRunning[] = {
      "ATTR_VALUE_OFA_STATUS_NOT_RUNNING", "ATTR_VALUE_OFA_STATUS_NOT_RUNNING_LAST_ATTEMPT_FAILED",
      "ATTR_VALUE_OFA_STATUS_NOT_RUNNING_LAST_ATTEMPT_ABORTED", "ATTR_VALUE_OFA_STATUS_NOT_ENABLED",
      "ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING"};
  const std::string status = controller.getValueFor(kOfaStatus);
  for (const char* value : kNotRunning)
    if (status == value) return false;
  return true;
}

Core::FilterReturn FilterOFAStatus::applyImpl(Common::shared_ptr<Core::Device> device) const {
  Core::FilterReturn verdict;
  Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
  if (!controller || !isOFARunning(*controller)) return verdict;
  if (controller->getValueFor(kOfaStatus) == kPending && !m_strict) return verdict;
  verdict.setAvailable(false);
  verdict.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                  "ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE"));
  verdict.Receive(Core::Attribute(
      "ATTR_NAME_UNAVAILABLE_REASON_COMMENT",
      "The controller is performing Online Firmware Activation or delay <= 1 minute, config changes are disabled."));
  return verdict;
}

}  // namespace Operations
