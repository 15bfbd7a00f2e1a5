#include "velkor/tavor/storage/operations/discover/DiscoverTasks.h"

#include "common/ByteView.h"
#include "velkor/tavor/storage/operations/discover/KeepChildren.h"

#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/operations/discover/PublishText.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/LeafDevices.h"

namespace Operations {

namespace {

class DiscoverTasksFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    return FilterOFAStatus(false).applyImpl(device);
  }
};

}  // namespace

Core::OperationReturn DiscoverTasks::visit(Schema::ArrayController& controller) {
  Core::OperationReturn result;
  const std::string name = "SurfaceScan";
  auto* task = new Schema::Tasks(controller.ConcreteSCSIDevice::handle(), name);
  Common::shared_ptr<Core::Device> child(task);
  publishText(*task, "ATTR_NAME_TASK_NAME", name);
  publishText(*task, "ATTR_NAME_TASK_TYPE", "ATTR_VALUE_TASK_TYPE_SURFACE_SCAN");
  SenseControllerCommand<SenseSurfaceStatusTrait> command;
  // A failed read is reported; the task stays, without a status it can no
  // longer vouch for.
  if (DeviceCommandReturn::executeCommand(command, controller, result) && command.capacity() >= 102) {
    const uint16_t delay = common::ByteView(command.data(), command.capacity()).u16le(100).value_or(0);
    publishText(*task, "ATTR_NAME_TASK_STATUS",
                delay != 0 ? "ATTR_VALUE_TASK_STATUS_RUNNING" : "ATTR_VALUE_TASK_STATUS_STOPPED");
  }
  for (auto it = controller.beginChild(); it != controller.endChild(); ++it)
    if (**it == *task) (*it)->Clear("ATTR_NAME_TASK_STATUS");
  controller.receive(child);
  return result;
}

Common::shared_ptr<Core::Filter> DiscoverTasks::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new DiscoverTasksFilter);
}

void DiscoverTasks::keepChildrenWhenRefused(Core::Device& device) const { keepChildrenOfType(device, "ATTR_VALUE_TYPE_TASK"); }

}  // namespace Operations
