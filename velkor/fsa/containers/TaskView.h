// The tasks running on a container or a drive, as the checks of the
// container layer see them. The task lists belong to the adapter layer
// (AIF requests), which lends a view to the context's container state.
//
// Offers: FsaContainerTaskView
#pragma once

#include <cstdint>
#include <vector>

#include "velkor/fsa/transport/Context.h"

class FsaContainerTaskView {
 public:
  virtual ~FsaContainerTaskView() = default;
  // The function codes of the tasks running on the container (3: clear).
  virtual std::vector<uint32_t> containerTasks(FSAAPI_CONTEXT* c, uint32_t container) const = 0;
  // The function codes of the tasks running on the drive.
  virtual std::vector<uint32_t> driveTasks(FSAAPI_CONTEXT* c, uint32_t handle) const = 0;
};
