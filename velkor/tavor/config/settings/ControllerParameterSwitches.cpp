#include "velkor/tavor/config/settings/ControllerParameterSwitches.h"

#include <cstdio>
#include <vector>

#include "velkor/tavor/command/bmic/BmicTraits.h"
#include "velkor/tavor/core/Capability.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/flash/FilterControllerStatus.h"
#include "velkor/tavor/storage/operations/helpers/ControllerFacts.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/operations/helpers/Numbers.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/Finders.h"

namespace Operations {

namespace {

namespace R = Interface::TAVORMod::OperationReturn;
using CapPtr = Common::shared_ptr<Core::Capability>;

constexpr const char* kRelaxedOrdering = "ATTR_NAME_PCIE_RELAXED_ORDERING";
constexpr const char* kScanDuration = "ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS";
constexpr std::size_t kSpinupDuration = 286;
constexpr std::size_t kRelaxedOrderingPending = 291;

Core::FilterReturn switchRefusal(const char* reason, const char* comment) {
  Core::FilterReturn v(false);
  v.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON, reason));
  v.Receive(Core::Attribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT", comment));
  return v;
}

// Senses the parameter block, lets `change` edit a copy, and writes it back.
template <class Change>
void changeParameters(Schema::ArrayController& controller, Core::OperationReturn& result, std::size_t needed,
                      const Change& change) {
  SenseControllerCommand<SenseControllerParametersTrait> sense;
  if (!DeviceCommandReturn::executeCommand(sense, controller, result)) return;
  std::vector<uint8_t> block(sense.data(), sense.data() + sense.capacity());
  if (block.size() < needed) {
    result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(R::ATTR_VALUE_STATUS_FAILURE)));
    return;
  }
  change(block);
  SetControllerCommand<SetControllerParametersTrait> set(block.data(), block.size());
  DeviceCommandReturn::executeCommand(set, controller, result);
}

class WritePCIeRelaxedOrderingFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    Core::FilterReturn verdict = FilterOFAStatus(true).applyImpl(device);
    if (!verdict.isAvailable()) return verdict;
    verdict = FilterControllerStatus().applyImpl(device);
    if (!verdict.isAvailable()) return verdict;
    Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    if (!controller || !facts::isTrue(*controller, "ATTR_NAME_PCIE_RELAXED_ORDERING_SUPPORTED"))
      return switchRefusal("ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED",
                           "The controller reports it does not support setting PCIe Relaxed Ordering");
    return verdict;
  }
};

class WriteManageExpanderScanDurationFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    if (!controller)
      return switchRefusal("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", "Array Controller not found or bad status");
    Core::FilterReturn verdict = FilterControllerStatus().applyImpl(controller);
    if (!verdict.isAvailable()) return verdict;
    verdict = FilterOFAStatus(true).applyImpl(controller);
    if (!verdict.isAvailable()) return verdict;
    if (!facts::isTrue(*controller, "ATTR_NAME_EXPANDER_MINIMUM_SPINUP_TIME_SUPPORTED"))
      return switchRefusal("ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", "Controller does not support this command");
    return verdict;
  }
};

}  // namespace

Core::OperationReturn WritePCIeRelaxedOrdering::visit(Schema::ArrayController& controller) {
  Core::OperationReturn result;
  result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(R::ATTR_VALUE_STATUS_SUCCESS)));
  if (!hasArgument(kRelaxedOrdering)) {
    DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_MISSING, kRelaxedOrdering, result);
    return result;
  }
  const bool enable = getArgValue(kRelaxedOrdering) == "ATTR_VALUE_PCIE_RELAXED_ORDERING_ENABLE";
  changeParameters(controller, result, kRelaxedOrderingPending + 1,
                   [&](std::vector<uint8_t>& block) { block[kRelaxedOrderingPending] = enable ? 1 : 0; });
  return result;
}

Common::shared_ptr<Core::Capability> WritePCIeRelaxedOrdering::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
  CapPtr root(new Core::Capability);
  const std::string current = device ? device->getValueFor("ATTR_NAME_PCIE_RELAXED_ORDERING_CURRENT") : "";
  CapPtr cls(new CapabilityClass(kRelaxedOrdering, "ATTR_VALUE_INSTANCE_TYPE_STRING", "ATTR_VALUE_CARDINALITY_SINGLE",
                                 "ATTR_VALUE_ACTION_ABSOLUTE", "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
  cls->Subscribe(CapPtr(new CapabilityInstance("ATTR_VALUE_PCIE_RELAXED_ORDERING_ENABLE", false,
                                               current == "ATTR_VALUE_PCIE_RELAXED_ORDERING_CURRENT_ENABLED")));
  cls->Subscribe(CapPtr(new CapabilityInstance("ATTR_VALUE_PCIE_RELAXED_ORDERING_DISABLE", true,
                                               current == "ATTR_VALUE_PCIE_RELAXED_ORDERING_CURRENT_DISABLED")));
  root->Subscribe(cls);
  return root;
}

Common::shared_ptr<Core::Filter> WritePCIeRelaxedOrdering::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new WritePCIeRelaxedOrderingFilter);
}

Core::OperationReturn WriteManageExpanderScanDuration::visit(Schema::ArrayController& controller) {
  Core::OperationReturn result;
  result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(R::ATTR_VALUE_STATUS_SUCCESS)));
  if (!hasArgument(kScanDuration)) {
    DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_MISSING, kScanDuration, result);
    return result;
  }
  uint64_t duration = 0, timeout = 0;
  numbers::parseDecimal(controller.getValueFor("ATTR_NAME_EXPANDER_SCAN_TIMEOUT_SECONDS"), 0xFFFF, timeout);
  // A number that does not fit is refused, never cut to one that passes.
  if (!numbers::parseDecimal(getArgValue(kScanDuration), timeout, duration)) {
    DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_INVALID, kScanDuration, result);
    return result;
  }
  changeParameters(controller, result, kSpinupDuration + 2, [&](std::vector<uint8_t>& block) {
    block[kSpinupDuration] = static_cast<uint8_t>(duration);
    block[kSpinupDuration + 1] = static_cast<uint8_t>(duration >> 8);
  });
  return result;
}

Common::shared_ptr<Core::Capability> WriteManageExpanderScanDuration::getCapabilityPtr(
    Common::shared_ptr<Core::Device> device) {
  CapPtr root(new Core::Capability);
  uint64_t current = 0, maximum = 0;
  if (device) {
    numbers::parseDecimal(device->getValueFor(kScanDuration), 0xFFFF, current);
    numbers::parseDecimal(device->getValueFor("ATTR_NAME_EXPANDER_SCAN_TIMEOUT_SECONDS"), 0xFFFF, maximum);
  }
  CapPtr cls(new CapabilityClass(kScanDuration, "ATTR_VALUE_INSTANCE_TYPE_BLOCK", "ATTR_VALUE_CARDINALITY_SINGLE",
                                 "ATTR_VALUE_ACTION_ABSOLUTE", "ATTR_VALUE_INSTANCE_RANGE_OPEN"));
  char text[16];
  std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(maximum));
  cls->Receive(Core::Attribute("ATTR_NAME_MAXIMUM_VALUE", Core::AttributeValue(text)));
  cls->Receive(Core::Attribute("ATTR_NAME_MINIMUM_VALUE", Core::AttributeValue("0")));
  std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(current));
  cls->Subscribe(CapPtr(new CapabilityInstance(text, true, true)));
  root->Subscribe(cls);
  return root;
}

Common::shared_ptr<Core::Filter> WriteManageExpanderScanDuration::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new WriteManageExpanderScanDurationFilter);
}

}  // namespace Operations
