// The result of an operation: an attribute set whose status attribute says
// whether it worked; true exactly when the status is the success status.
#pragma once

#include <string>

#include "velkor/tavor/common/Convertible.h"
#include "velkor/tavor/core/Attributes.h"

namespace Core {

class OperationReturn : public AttributePublisher, public AttributeSource, public Common::Convertible {
 public:
  // The success status.
  OperationReturn();
  explicit OperationReturn(const std::string& status);
  explicit operator bool() const;
  std::string toString() const override { return std::string(); }
};

}  // namespace Core
