#include "velkor/fsa/adapter/ViewOfTasks.h"

#include <array>

#include "velkor/fsa/adapter/Tasks.h"
#include "velkor/fsa/containers/ContainerState.h"

namespace {

std::vector<uint32_t> functionsOf(const FSA_TASK_DESCRIPTOR* list, unsigned n) {
  std::vector<uint32_t> out;
  for (unsigned i = 0; i < n && i < kMaxTaskDescriptors; ++i) out.push_back(list[i].function);
  return out;
}

class AdapterTaskView : public FsaContainerTaskView {
 public:
  std::vector<uint32_t> containerTasks(FSAAPI_CONTEXT* c, uint32_t container) const override {
    std::array<FSA_TASK_DESCRIPTOR, kMaxTaskDescriptors> list{};
    return functionsOf(list.data(), AIF_GetTaskListForContainer(c, container, list.data()));
  }
  std::vector<uint32_t> driveTasks(FSAAPI_CONTEXT* c, uint32_t handle) const override {
    std::array<FSA_TASK_DESCRIPTOR, kMaxTaskDescriptors> list{};
    return functionsOf(list.data(), AIF_GetTaskListForScsi(c, handle, list.data()));
  }
};

}  // namespace

void FsaLendTaskView(FSAAPI_CONTEXT& context) {
  // One view serves every context: it keeps no state of its own.
  static const AdapterTaskView view;
  FsaContainerStateOf(context).taskView = &view;
}
