// The creations that can be undone: their names and the answers of their
// work, which is not built yet.
#include "velkor/tavor/config/create/WriteCreateArray.h"
#include "velkor/tavor/config/create/WriteCreateBootConnectorArray.h"
#include "velkor/tavor/config/create/WriteCreateCachingArray.h"
#include "velkor/tavor/config/create/WriteCreateCachingLogicalDrive.h"
#include "velkor/tavor/config/create/WriteCreateLogicalDrive.h"
#include "velkor/tavor/storage/schema/NotBuilt.h"

namespace Operations {

namespace CM = Interface::ConfigMod;

WriteCreateArray::WriteCreateArray() : Core::DeviceOperation(7) {}

Schema::PhysicalDriveMap WriteCreateArray::defaultDriveMap() {
  Schema::PhysicalDriveMap map;
  map.length = 16;
  map.InitializeDriveMap();
  return map;
}

Core::OperationReturn WriteCreateArray::visit(Schema::ArrayController&) { return Schema::NotBuiltYet(name()); }
bool WriteCreateArray::Undo() { return false; }
bool WriteCreateArray::Redo() { return false; }
std::string WriteCreateArray::ToString() const { return name() + " is not built yet"; }
std::string WriteCreateArray::nameImpl() const { return CM::ArrayController::OPERATION_WRITE_CREATE_ARRAY; }

std::string WriteCreateCachingArray::nameImpl() const {
  return CM::ArrayController::OPERATION_WRITE_CREATE_CACHING_ARRAY;
}
std::string WriteCreateBootConnectorArray::nameImpl() const {
  return CM::ArrayController::OPERATION_WRITE_CREATE_BOOT_CONNECTOR_ARRAY;
}

WriteCreateLogicalDrive::WriteCreateLogicalDrive() : Core::DeviceOperation(7) {}
Core::OperationReturn WriteCreateLogicalDrive::visit(Schema::Array&) { return Schema::NotBuiltYet(name()); }
bool WriteCreateLogicalDrive::Undo() { return false; }
bool WriteCreateLogicalDrive::Redo() { return false; }
std::string WriteCreateLogicalDrive::ToString() const { return name() + " is not built yet"; }
std::string WriteCreateLogicalDrive::nameImpl() const { return CM::Array::OPERATION_WRITE_CREATE_LOGICAL_DRIVE; }

Core::OperationReturn WriteCreateCachingLogicalDrive::visit(Schema::LogicalDrive&) {
  return Schema::NotBuiltYet(name());
}
std::string WriteCreateCachingLogicalDrive::nameImpl() const {
  return CM::Array::OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE;
}

}  // namespace Operations
