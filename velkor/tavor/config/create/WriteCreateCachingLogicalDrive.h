// Creates a caching logical drive: a logical-drive creation with its caching
// flag set, performed on an array or on the logical drive to be cached.
#pragma once

#include "velkor/tavor/config/create/WriteCreateLogicalDrive.h"

namespace Operations {

class WriteCreateCachingLogicalDrive : public WriteCreateLogicalDrive, public Schema::VisitorLogicalDrive {
 public:
  WriteCreateCachingLogicalDrive() { m_caching = true; }
  using WriteCreateLogicalDrive::visit;
  Core::OperationReturn visit(Schema::LogicalDrive& device) override;

 protected:
  std::string nameImpl() const override;
};

}  // namespace Operations
