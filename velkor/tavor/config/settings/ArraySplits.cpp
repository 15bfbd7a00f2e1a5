// The array splits: their names and the answer of their work, which is not
// built yet.
#include "velkor/tavor/config/settings/WriteCreateSplitMirrorBackup.h"
#include "velkor/tavor/config/settings/WriteSplitArray.h"
#include "velkor/tavor/storage/schema/NotBuilt.h"

namespace Operations {

namespace CM = Interface::ConfigMod;

WriteSplitArray::WriteSplitArray() : Core::DeviceOperation(7) {}
Core::OperationReturn WriteSplitArray::visit(Schema::Array&) { return Schema::NotBuiltYet(name()); }
std::string WriteSplitArray::nameImpl() const { return CM::Array::OPERATION_WRITE_SPLIT_ARRAY; }

std::string WriteCreateSplitMirrorBackup::nameImpl() const {
  return CM::Array::OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP;
}

}  // namespace Operations
