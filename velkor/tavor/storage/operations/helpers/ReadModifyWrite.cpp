#include "velkor/tavor/storage/operations/helpers/ReadModifyWrite.h"

#include "velkor/tavor/core/Names.h"

namespace read_modify_write {

bool senseIsWhole(const SCSIStatus& sense, Core::OperationReturn& result) {
  constexpr uint16_t kDataUnderrun = 2;
  if (sense.wCommandStatus() != kDataUnderrun) return true;
  namespace R = Interface::TAVORMod::OperationReturn;
  result.Receive(Core::Attribute(R::ATTR_NAME_SCSI_COMMAND_STATUS, Core::AttributeValue("2")));
  result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(R::ATTR_VALUE_STATUS_FAILURE)));
  return false;
}

}  // namespace read_modify_write
