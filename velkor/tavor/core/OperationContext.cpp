#include "velkor/tavor/core/OperationContext.h"

namespace Core {

const std::string OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID =
    "ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID";

std::string OperationContext::getContextItemValue(const std::string& name) const {
  auto it = items_.find(name);
  return it == items_.end() ? std::string() : it->second;
}

}  // namespace Core
