// Splits a mirrored array in two. Its work is not built yet: performing it
// answers a failure that says so.
#pragma once

#include <string>

#include "velkor/tavor/core/CapabilityPublisher.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/ConfigNames.h"
#include "velkor/tavor/storage/schema/Visitors.h"

namespace Operations {

class WriteSplitArray : public Schema::VisitorArray, public Core::DeviceOperation, public Core::CapabilityPublisher {
 public:
  WriteSplitArray();
  Core::OperationReturn visit(Schema::Array& device) override;

 protected:
  std::string nameImpl() const override;
  int eTypeImpl() const override { return 1; }
};

}  // namespace Operations
