// The task lists of containers and drives (AIF requests 102 and the like)
// as the container layer's checks see them: a view over this adapter's task
// calls, lent to the context's container state.
//
// Offers: FsaLendTaskView (the open lends it; callers that open contexts
// themselves may lend it too)
#pragma once

#include "velkor/fsa/transport/Context.h"

// Lends the view, and the adapter's event sender, to the context's container
// state for the context's life.
void FsaLendTaskView(FSAAPI_CONTEXT& context);
