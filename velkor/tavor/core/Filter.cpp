#include "velkor/tavor/core/Filter.h"

#include "velkor/tavor/core/Names.h"

namespace Core {

FilterReturn& FilterReturn::operator=(const char* reason) {
  available_ = false;
  Receive(Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                    AttributeValue(reason)));
  return *this;
}

}  // namespace Core
