// Lends the container and device layers the adapter's task list: the
// function codes of the tasks running on a container, which the container
// checks test, and the number of tasks running on a drive.
//
// Offers:
//   FsaLendContainerTasks   sets the context's container-task source
#pragma once

#include "velkor/fsa/transport/Context.h"

void FsaLendContainerTasks(FSAAPI_CONTEXT& context);
