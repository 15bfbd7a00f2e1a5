#include "velkor/fsa/adapter/ContainerTaskLink.h"

#include <vector>

#include "velkor/fsa/adapter/TaskCallbacks.h"
#include "velkor/fsa/adapter/Tasks.h"
#include "velkor/fsa/containers/ContainerState.h"

namespace {

std::vector<uint32_t> containerTaskFunctions(FSAAPI_CONTEXT& context, uint32_t container) {
  FSA_TASK_DESCRIPTOR list[kMaxTaskDescriptors];
  const unsigned n = AIF_GetTaskListForContainer(&context, container, list);
  std::vector<uint32_t> functions;
  for (unsigned i = 0; i < n && i < kMaxTaskDescriptors; ++i) functions.push_back(list[i].function);
  return functions;
}

unsigned deviceTaskCount(FSAAPI_CONTEXT& context, uint32_t handle) {
  FSA_TASK_DESCRIPTOR list[kMaxTaskDescriptors];
  return AIF_GetTaskListForScsi(&context, handle, list);
}

}  // namespace

void FsaLendContainerTasks(FSAAPI_CONTEXT& context) {
  FsaContainerStateOf(context).containerTasks = containerTaskFunctions;
  FsaContainerStateOf(context).deviceTaskCount = deviceTaskCount;
}
