#include "velkor/tavor/core/OperationReturn.h"

#include "velkor/tavor/core/Names.h"

namespace Core {

namespace Result = Interface::TAVORMod::OperationReturn;

OperationReturn::OperationReturn() : OperationReturn(Result::ATTR_VALUE_STATUS_SUCCESS) {}

OperationReturn::OperationReturn(const std::string& status) {
  Receive(Attribute(Result::ATTR_NAME_STATUS, AttributeValue(status)));
}

OperationReturn::operator bool() const {
  return getValueFor(Result::ATTR_NAME_STATUS) == Result::ATTR_VALUE_STATUS_SUCCESS;
}

}  // namespace Core
