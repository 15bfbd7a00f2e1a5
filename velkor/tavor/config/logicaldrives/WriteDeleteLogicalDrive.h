// The configuration operation that deletes a logical drive: its shape and
// the undo record of the deleted drive. Its work (the visit, Undo and Redo)
// is not built yet: each answers a failure that says so.
#pragma once

#include <cstdint>
#include <string>

#include "velkor/tavor/command/undo/CmdManager.h"
#include "velkor/tavor/core/CapabilityPublisher.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/ConfigNames.h"
#include "velkor/tavor/storage/schema/Visitors.h"

namespace Operations {

class WriteDeleteLogicalDrive : public Schema::VisitorLogicalDrive,
                                public Core::DeviceOperation,
                                public Core::CapabilityPublisher,
                                public TavorapiCommand {
 public:
  // What Undo, Redo and ToString read of the deleted drive.
  struct UndoRecord {
    std::string controllerUniqueId, arrayUniqueId, logicalDriveUniqueId;
    std::string volumeVisibility, raidLevel, stripeSize, sectorCount, usableBlocks, arrayAccelerator;
    uint32_t logicalDriveNumber = 0;
    bool masterBootRecord = false;
  };

  WriteDeleteLogicalDrive();
  Core::OperationReturn visit(Schema::LogicalDrive& device) override;
  bool Undo() override;
  bool Redo() override;
  std::string ToString() const override;

  UndoRecord m_undo;

 protected:
  std::string nameImpl() const override;
  int eTypeImpl() const override { return 1; }
};

}  // namespace Operations
