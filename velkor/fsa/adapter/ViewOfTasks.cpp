#include "velkor/fsa/adapter/ViewOfTasks.h"
#include "common/ByteView.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "velkor/fsa/adapter/EventDelivery.h"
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
  FSA_STATUS stopDriveTasks(FSAAPI_CONTEXT* c, uint32_t handle) const override {
    std::array<FSA_TASK_DESCRIPTOR, kMaxTaskDescriptors> list{};
    const unsigned n = std::min<unsigned>(AIF_GetTaskListForScsi(c, handle, list.data()), kMaxTaskDescriptors);
    for (unsigned i = 0; i < n; ++i) {
      std::array<uint8_t, kStopRequestSize> request{};
      std::memcpy(request.data(), &kStopRequest, 4);
      std::memcpy(request.data() + 8, &list[i].taskId, 4);
      std::array<uint8_t, 512> answer{};
      AIF_SendFIB(c, request.data(), kStopRequestSize, answer.data(), 1);
      uint32_t outcome = 0;
      outcome = common::ByteView(answer).u32le(36).value_or(0);
      if (outcome != 1 && (outcome < 4 || outcome > 7)) return fsa_status::kGeneralFailure;
    }
    for (unsigned i = 0; i < n; ++i) {
      try {
        fsaTaskCallbacks(*c).WaitForTaskFinish(c, list[i].taskId);
      } catch (const FsaRaised&) {
      }
    }
    return 1;
  }

 private:
  static constexpr uint32_t kStopRequest = 104;
  static constexpr unsigned kStopRequestSize = 72;
};

}  // namespace

void FsaLendTaskView(FSAAPI_CONTEXT& context) {
  // One view serves every context: it keeps no state of its own.
  static const AdapterTaskView view;
  FsaContainerStateOf(context).taskView = &view;
  // The container layer announces its changes through the adapter's events.
  FsaContainerStateOf(context).sendEvent = AIF_SendEventToAllClients;
}
