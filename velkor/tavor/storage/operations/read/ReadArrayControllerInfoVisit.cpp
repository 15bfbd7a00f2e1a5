// The visit of the controller information read: it sends the controller's
// sense commands and calls the publish functions in their fixed order. Not
// built yet: performing the read answers a failure that says so.
#include "velkor/tavor/storage/operations/read/ReadArrayControllerInfo.h"
#include "velkor/tavor/storage/schema/NotBuilt.h"

namespace Operations {

Core::OperationReturn ReadArrayControllerInfo::visit(Schema::ArrayController&) {
  return Schema::NotBuiltYet(name());
}

}  // namespace Operations
