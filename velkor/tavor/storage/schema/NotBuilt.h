// The answer of an operation whose work is not built yet: a failure that
// names the operation, never a success.
#pragma once

#include <string>

#include "velkor/tavor/core/OperationReturn.h"

namespace Schema {

// Status ATTR_VALUE_STATUS_FAILURE, failure reason
// ATTR_VALUE_OPERATION_FAILURE_REASON_INTERNAL_ERROR, and as extended
// information "<operation name> is not built yet".
Core::OperationReturn NotBuiltYet(const std::string& operationName);

}  // namespace Schema
