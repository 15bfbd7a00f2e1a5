#include "velkor/tavor/storage/operations/write/WriteSCSICommand.h"

#include "velkor/tavor/command/scsi/ScsiCommand.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/operations/write/PassThroughRecords.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/Finders.h"

namespace Operations {

namespace {

namespace R = Interface::TAVORMod::OperationReturn;
using Interface::SysMod::Command::SCSIRequest;

// The caller's record, sent as it is; the device's statuses go back into it
// so that the caller sees how the command ended.
class PrivateSCSICommand : public ScsiCommand {
 public:
  explicit PrivateSCSICommand(SCSIRequest* record) : record_(record) { NoCache(true); }
  bool sendCommand(SCSIDevice& device) override {
    request_ = *record_;
    const bool sent = device.sendSCSICommand(*this);
    record_->lowLevelStatus = request_.lowLevelStatus;
    record_->commandStatus = request_.commandStatus;
    record_->scsiStatus = request_.scsiStatus;
    return sent;
  }

 private:
  SCSIRequest* record_;
};

// The controller that owns the device, looked for upwards: a drive behind a
// controller that is activating firmware is refused like the controller.
class WriteSCSICommandFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    Core::FilterReturn verdict;
    Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    if (controller) verdict = FilterOFAStatus(true).applyImpl(controller);
    if (verdict.isAvailable() && dynamic_cast<SCSIDevice*>(device.get()) == nullptr) {
      verdict.setAvailable(false);
      verdict.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                      "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_SCSI_DEVICE"));
    }
    return verdict;
  }
};

}  // namespace

Core::OperationReturn WriteSCSICommand::visit(Core::Device& device) {
  Core::OperationReturn result;
  result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(R::ATTR_VALUE_STATUS_SUCCESS)));
  auto* scsi = dynamic_cast<SCSIDevice*>(&device);
  if (scsi == nullptr) {
    result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue("ATTR_VALUE_STATUS_NOT_SUPPORTED")));
    return result;
  }
  if (hasArgument("ATTR_NAME_SCSI_REQUEST")) {
    SCSIRequest* record = getArgAnyValue("ATTR_NAME_SCSI_REQUEST").value().value<SCSIRequest*>();
    if (record == nullptr || !pass_through::usable(*record)) {
      DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_INVALID, "ATTR_NAME_SCSI_REQUEST", result);
      return result;
    }
    PrivateSCSICommand command(record);
    DeviceCommandReturn::executeCommand(command, *scsi, result);
    return result;
  }
  if (!hasArgument("ATTR_NAME_SCSI_COMMAND")) {
    DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_MISSING, "ATTR_NAME_SCSI_COMMAND", result);
    return result;
  }
  ScsiCommand* command = getArgAnyValue("ATTR_NAME_SCSI_COMMAND").value().value<ScsiCommand*>();
  if (command == nullptr) {
    DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_INVALID, "ATTR_NAME_SCSI_COMMAND", result);
    return result;
  }
  command->NoCache(true);
  DeviceCommandReturn::executeCommand(*command, *scsi, result);
  return result;
}

Common::shared_ptr<Core::Filter> WriteSCSICommand::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new WriteSCSICommandFilter);
}

}  // namespace Operations
