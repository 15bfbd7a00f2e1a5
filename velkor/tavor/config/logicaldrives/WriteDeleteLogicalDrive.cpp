#include "velkor/tavor/config/logicaldrives/WriteDeleteLogicalDrive.h"

#include "velkor/tavor/storage/schema/NotBuilt.h"

namespace Operations {

WriteDeleteLogicalDrive::WriteDeleteLogicalDrive() : Core::DeviceOperation(7) {}
Core::OperationReturn WriteDeleteLogicalDrive::visit(Schema::LogicalDrive&) { return Schema::NotBuiltYet(name()); }
bool WriteDeleteLogicalDrive::Undo() { return false; }
bool WriteDeleteLogicalDrive::Redo() { return false; }
std::string WriteDeleteLogicalDrive::ToString() const { return name() + " is not built yet"; }
std::string WriteDeleteLogicalDrive::nameImpl() const {
  return Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_DELETE_LOGICAL_DRIVE;
}

}  // namespace Operations
