// The narrow progress read of a logical drive: one status sense, and the
// status and rebuild or expansion progress, written on the drive and into
// the result. Offered only on a drive that a full read found rebuilding or
// expanding; never run by a refresh.
#pragma once

#include <string>

#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/LogicalDrive.h"

namespace Operations {

class ReadExpandRebuildInfo : public Schema::VisitorLogicalDrive, public Core::DeviceOperation {
 public:
  ReadExpandRebuildInfo() : Core::DeviceOperation(0) {}

  Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
  Core::OperationReturn visit(Core::Device& device) override { return Core::VisitorDevice::visit(device); }

 protected:
  std::string nameImpl() const override { return "OPERATION_READ_EXPAND_REBUILD_INFO"; }
  int eTypeImpl() const override { return READ; }
  Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
