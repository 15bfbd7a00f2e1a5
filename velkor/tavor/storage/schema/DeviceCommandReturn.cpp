#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"

#include <cstring>

namespace DeviceCommandReturn {

namespace R = Interface::TAVORMod::OperationReturn;

void publish(Core::OperationReturn& result, const char* name, const std::string& value) {
  Core::AttributePublisher::Publish(result, Core::Attribute(name, Core::AttributeValue(value)),
                                    false);
}

namespace {
std::string number(const char* format, long long value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}
}  // namespace

bool publishFailure(const SCSIStatus& status, Core::OperationReturn& result) {
  if (status.i32LowLevelStatus() != 0) {
    publish(result, R::ATTR_NAME_LOW_LEVEL_STATUS, number("%lld", status.i32LowLevelStatus()));
  } else {
    publish(result, R::ATTR_NAME_SCSI_COMMAND_STATUS, number("%lld", status.wCommandStatus()));
    publish(result, R::ATTR_NAME_SCSI_STATUS, number("%lld", status.bScsiStatus()));
    publish(result, R::ATTR_NAME_SCSI_SENSE_KEY, number("%lld", status.bSenseKey()));
    publish(result, R::ATTR_NAME_SCSI_ASC, number("%lld", status.bASC()));
    publish(result, R::ATTR_NAME_SCSI_ASCQ, number("%lld", status.bASCQ()));
  }
  const char* text = status.hasStatusDescription() ? status.statusDescription()
                                                   : R::ATTR_VALUE_STATUS_FAILURE;
  // A command that failed without any code (the send itself said no) is a
  // failure, whatever the table gives for all-zero codes.
  const bool noCode = status.i32LowLevelStatus() == 0 && status.wCommandStatus() == 0 && status.bScsiStatus() == 0 &&
                      status.bSenseKey() == 0 && status.bASC() == 0 && status.bASCQ() == 0;
  if (noCode) text = R::ATTR_VALUE_STATUS_FAILURE;
  publish(result, R::ATTR_NAME_STATUS, text);
  return std::strcmp(text, R::ATTR_VALUE_STATUS_SUCCESS) == 0;
}

void ArgumentProblem(const char* status, const char* argumentName, Core::OperationReturn& result) {
  if (status != nullptr && *status != '\0') publish(result, R::ATTR_NAME_STATUS, status);
  if (argumentName != nullptr && *argumentName != '\0') publish(result, "ATTR_NAME_ARGUMENT_NAME", argumentName);
}

bool publishFailure(const NVMECommand& status, Core::OperationReturn& result) {
  if (status.i32LowLevelStatus() != 0) {
    publish(result, R::ATTR_NAME_LOW_LEVEL_STATUS, number("%lld", status.i32LowLevelStatus()));
  } else {
    publish(result, R::ATTR_NAME_SCSI_COMMAND_STATUS, number("%lld", status.wCommandStatus()));
    publish(result, R::ATTR_NAME_NVME_COMMAND_STATUS, number("%lld", status.wProtocolStatus()));
  }
  // An NVMe command has no status description of its own: a failed one fails.
  publish(result, R::ATTR_NAME_STATUS, R::ATTR_VALUE_STATUS_FAILURE);
  return false;
}

}  // namespace DeviceCommandReturn
