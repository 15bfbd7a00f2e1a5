#include "velkor/tavor/config/settings/WriteManageTasks.h"

#include <algorithm>
#include <vector>

#include "velkor/tavor/command/bmic/BmicTraits.h"
#include "velkor/tavor/core/Capability.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/flash/FilterControllerStatus.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/operations/helpers/Numbers.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/Finders.h"

namespace Operations {

namespace {

namespace R = Interface::TAVORMod::OperationReturn;
using CapPtr = Common::shared_ptr<Core::Capability>;

constexpr const char* kAction = "ATTR_NAME_MANAGE_TASK_ACTION";
constexpr const char* kTaskDelay = "ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED";
constexpr const char* kStart = "ATTR_VALUE_MANAGE_TASK_ACTION_START";
constexpr const char* kStop = "ATTR_VALUE_MANAGE_TASK_ACTION_STOP";

bool isSurfaceScan(const Core::Device& task) {
  return task.getValueFor("ATTR_NAME_TASK_TYPE") == "ATTR_VALUE_TASK_TYPE_SURFACE_SCAN";
}

// The parallel count the controller runs with: starting or stopping the
// scan must not change it.
uint8_t currentParallelCount(const Common::shared_ptr<Core::Device>& controller) {
  uint64_t count = 0;
  if (controller &&
      controller->getValueFor("ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED") ==
          "ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_TRUE" &&
      numbers::parseDecimal(controller->getValueFor("ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT"), 255, count) &&
      count != 0)
    return static_cast<uint8_t>(count);
  return 1;
}

class WriteManageTasksFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    Core::FilterReturn verdict(false);
    if (!controller) {
      verdict.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                      "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"));
      return verdict;
    }
    verdict = FilterControllerStatus().applyImpl(controller);
    if (!verdict.isAvailable()) return verdict;
    verdict = FilterOFAStatus(true).applyImpl(controller);
    if (!verdict.isAvailable()) return verdict;
    if (!controller->hasAttribute("ATTR_NAME_SURFACE_ANALYSIS_DELAY")) {
      verdict.setAvailable(false);
      verdict.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                      "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"));
    }
    return verdict;
  }
};

}  // namespace

Core::OperationReturn WriteManageTasks::visit(Schema::Tasks& task) {
  Core::OperationReturn result;
  result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(R::ATTR_VALUE_STATUS_SUCCESS)));
  if (!isSurfaceScan(task)) return result;
  if (!hasArgument(kAction)) {
    DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_MISSING, kAction, result);
    return result;
  }
  const std::string action = getArgValue(kAction);
  uint64_t delay = 0;
  if (action == kStart) {
    if (!hasArgument(kTaskDelay)) {
      DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_MISSING, kTaskDelay, result);
      return result;
    }
    // A delay that is no 16-bit number would reach the controller as a
    // different one (65536 as 0, which stops the scan): refused.
    if (!numbers::parseDecimal(getArgValue(kTaskDelay), 0xFFFF, delay)) {
      DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_INVALID, kTaskDelay, result);
      return result;
    }
    delay = std::min<uint64_t>(delay, 300);
  } else if (action != kStop) {
    DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_INVALID, kAction, result);
    return result;
  }
  std::vector<uint8_t> block(512, 0);
  block[0] = static_cast<uint8_t>(delay);
  block[1] = static_cast<uint8_t>(delay >> 8);
  block[2] = currentParallelCount(arrayControllerFinder(task.getDevicePtr()));
  SetControllerCommand<SetSurfaceAnalysisDelayTrait> set(block.data(), block.size());
  DeviceCommandReturn::executeCommand(set, static_cast<BMICDevice&>(task), result);
  return result;
}

Common::shared_ptr<Core::Capability> WriteManageTasks::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
  CapPtr root(new Core::Capability);
  if (!device || !isSurfaceScan(*device)) return root;
  Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
  const bool idle = controller && controller->hasAttribute("ATTR_NAME_SURFACE_ANALYSIS_DELAY") &&
                    controller->getValueFor("ATTR_NAME_SURFACE_ANALYSIS_DELAY") == "0";
  CapPtr action(new CapabilityClass(kAction, "ATTR_VALUE_INSTANCE_TYPE_STRING", "ATTR_VALUE_CARDINALITY_SINGLE",
                                    "ATTR_VALUE_ACTION_ABSOLUTE", "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
  CapPtr start(new CapabilityInstance(kStart, false, !idle));
  CapPtr delay(new CapabilityClass(kTaskDelay, "ATTR_VALUE_INSTANCE_TYPE_TIME", "ATTR_VALUE_CARDINALITY_SINGLE",
                                   "ATTR_VALUE_ACTION_ABSOLUTE", "ATTR_VALUE_INSTANCE_RANGE_OPEN"));
  delay->Receive(Core::Attribute("ATTR_NAME_MAXIMUM_VALUE", Core::AttributeValue("300")));
  delay->Receive(Core::Attribute("ATTR_NAME_MINIMUM_VALUE", Core::AttributeValue("0")));
  delay->Subscribe(CapPtr(new CapabilityInstance("30", true, false)));
  action->Subscribe(start);
  start->Subscribe(delay);
  action->Subscribe(CapPtr(new CapabilityInstance(kStop, true, idle)));
  root->Subscribe(action);
  return root;
}

Common::shared_ptr<Core::Filter> WriteManageTasks::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new WriteManageTasksFilter);
}

}  // namespace Operations
