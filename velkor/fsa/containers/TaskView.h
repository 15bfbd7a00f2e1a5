// The tasks running on a container or a drive, as the checks of the
// container layer see them. The task lists belong to the adapter layer
// (AIF requests), which lends a view to the context's container state.
//
// Offers: FsaContainerTaskView
#pragma once

#include <cstdint>
#include <vector>

#include "velkor/fsa/transport/Context.h"
#include "velkor/fsa/transport/FsaStatus.h"

class FsaContainerTaskView {
 public:
  virtual ~FsaContainerTaskView() = default;
  // The function codes of the tasks running on the container (3: clear).
  virtual std::vector<uint32_t> containerTasks(FSAAPI_CONTEXT* c, uint32_t container) const = 0;
  // The function codes of the tasks running on the drive.
  virtual std::vector<uint32_t> driveTasks(FSAAPI_CONTEXT* c, uint32_t handle) const = 0;
  // Stops every task running on the drive, in list order, then waits for
  // each to finish: 1, or 6 when the adapter refuses to stop one (the
  // remaining ones are then left running).
  virtual FSA_STATUS stopDriveTasks(FSAAPI_CONTEXT* c, uint32_t handle) const = 0;
};
