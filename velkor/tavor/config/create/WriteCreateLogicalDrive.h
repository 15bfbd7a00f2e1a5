// The configuration operation that creates a logical drive on an array: its
// shape, its undo record and the caching members its caching form sets. Its
// work (the visit, Undo and Redo) is not built yet: each answers a failure
// that says so.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "velkor/tavor/command/undo/CmdManager.h"
#include "velkor/tavor/core/CapabilityPublisher.h"
#include "velkor/tavor/core/DeviceOperation.h"
#include "velkor/tavor/storage/schema/ConfigNames.h"
#include "velkor/tavor/storage/schema/Visitors.h"

namespace Operations {

class WriteCreateLogicalDrive : public Schema::VisitorArray,
                                public Core::DeviceOperation,
                                public Core::CapabilityPublisher,
                                public TavorapiCommand {
 public:
  // What the creation keeps for Undo, Redo and ToString.
  struct undoData {
    std::string uniqueId;       // the device Undo and Redo look up again
    std::string raidLevel;      // the arguments of the creation
    std::string usableBlocks;
    std::string sizeInKiB;
    uint32_t logicalDriveNumber = 0;  // of the created drive (a 16-bit number)
    bool caching = false;             // a copy of the operation's caching flag
    std::array<uint8_t, 1024> configuration{};   // its logical-drive configuration (50h)
    std::array<uint8_t, 1024> identification{};  // the controller's identification (11h)
  };

  WriteCreateLogicalDrive();
  Core::OperationReturn visit(Schema::Array& device) override;
  bool Undo() override;
  bool Redo() override;
  std::string ToString() const override;

  undoData m_undo;
  bool m_caching = false;       // the new drive is a caching logical drive
  bool m_arrayTarget = false;   // the caching form was performed on an array
  uint16_t m_cachedDrive = 0;   // the caching form's logical drive to be cached

 protected:
  std::string nameImpl() const override;
  int eTypeImpl() const override { return 1; }
};

}  // namespace Operations
