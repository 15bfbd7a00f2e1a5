// The array moves: their names and the answer of their work, which is not
// built yet.
#include "velkor/tavor/config/arrays/WriteMoveArray.h"
#include "velkor/tavor/config/arrays/WriteMoveArrayAcrossBootConnector.h"
#include "velkor/tavor/storage/schema/NotBuilt.h"

namespace Operations {

namespace CM = Interface::ConfigMod;

WriteMoveArray::WriteMoveArray() : Core::DeviceOperation(7) {}
Core::OperationReturn WriteMoveArray::visit(Schema::Array&) { return Schema::NotBuiltYet(name()); }
std::string WriteMoveArray::nameImpl() const { return CM::Array::OPERATION_WRITE_MOVE_ARRAY; }

std::string WriteMoveArrayAcrossBootConnector::nameImpl() const {
  return CM::Array::OPERATION_WRITE_MOVE_ARRAY_ACROSS_BOOT_CONNECTOR;
}

}  // namespace Operations
