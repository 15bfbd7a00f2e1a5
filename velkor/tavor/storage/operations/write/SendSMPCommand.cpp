#include "velkor/tavor/storage/operations/write/SendSMPCommand.h"

#include "velkor/tavor/command/scsi/LogicalIOCommand.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/Finders.h"

namespace Operations {

namespace {

namespace R = Interface::TAVORMod::OperationReturn;
using Interface::SysMod::Command::SMPRequest;

constexpr uint32_t kMaxSmpData = 1016;

bool usableSmp(const SMPRequest& r) {
  if (r.requestLength > kMaxSmpData || (r.requestLength != 0 && r.requestBuffer == nullptr)) return false;
  return r.responseLength == 0 || r.responseBuffer != nullptr;
}

void publishSmpOutcome(Core::OperationReturn& result, bool ok) {
  result.Receive(Core::Attribute(R::ATTR_NAME_STATUS,
                                 Core::AttributeValue(ok ? R::ATTR_VALUE_STATUS_SUCCESS : R::ATTR_VALUE_STATUS_FAILURE)));
}

Core::FilterReturn notApplicable(Core::FilterReturn verdict) {
  verdict.setAvailable(false);
  verdict.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                  "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"));
  return verdict;
}

class SendSMPCommandFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    Core::FilterReturn verdict;
    Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    if (controller) verdict = FilterOFAStatus(true).applyImpl(controller);
    auto* scsi = dynamic_cast<SCSIDevice*>(device.get());
    if (!verdict.isAvailable() || scsi == nullptr || !scsi->CanSendSMPCommand()) return notApplicable(verdict);
    return verdict;
  }
};

}  // namespace

Core::OperationReturn SendSMPCommand::visit(Schema::Expander& expander) {
  Core::OperationReturn result;
  result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(R::ATTR_VALUE_STATUS_SUCCESS)));
  SCSIDevice& scsi = expander;
  if (hasArgument("ATTR_NAME_SMP_REQUEST")) {
    SMPRequest* record = getArgAnyValue("ATTR_NAME_SMP_REQUEST").value().value<SMPRequest*>();
    if (record == nullptr || !usableSmp(*record)) {
      DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_INVALID, "ATTR_NAME_SMP_REQUEST", result);
      return result;
    }
    SMPCommand command;
    *command.Request() = *record;
    const bool ok = command(scsi);
    record->frameType = command.Request()->frameType;
    record->function = command.Request()->function;
    record->functionResult = command.Request()->functionResult;
    record->responseByte3 = command.Request()->responseByte3;
    publishSmpOutcome(result, ok);
    return result;
  }
  if (!hasArgument("ATTR_NAME_SMP_COMMAND")) {
    DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_MISSING, "ATTR_NAME_SMP_COMMAND", result);
    return result;
  }
  SMPCommand* command = getArgAnyValue("ATTR_NAME_SMP_COMMAND").value().value<SMPCommand*>();
  if (command == nullptr || !usableSmp(*command->Request())) {
    DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_INVALID, "ATTR_NAME_SMP_COMMAND", result);
    return result;
  }
  publishSmpOutcome(result, (*command)(scsi));
  return result;
}

Common::shared_ptr<Core::Filter> SendSMPCommand::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new SendSMPCommandFilter);
}

}  // namespace Operations
