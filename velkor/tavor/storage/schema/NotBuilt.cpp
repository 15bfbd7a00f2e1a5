#include "velkor/tavor/storage/schema/NotBuilt.h"

#include "velkor/tavor/core/Names.h"

namespace Schema {

Core::OperationReturn NotBuiltYet(const std::string& operationName) {
  namespace R = Interface::TAVORMod::OperationReturn;
  Core::OperationReturn result(R::ATTR_VALUE_STATUS_FAILURE);
  result.Receive(Core::Attribute(R::ATTR_NAME_OPERATION_FAILURE_REASON,
                                 Core::AttributeValue(R::ATTR_VALUE_OPERATION_FAILURE_REASON_INTERNAL_ERROR)));
  result.Receive(Core::Attribute(R::ATTR_NAME_OPERATION_EXTENDED_INFO,
                                 Core::AttributeValue(operationName + " is not built yet")));
  return result;
}

}  // namespace Schema
