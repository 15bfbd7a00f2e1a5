#include "velkor/tavor/storage/operations/write/SendATACommand.h"

#include "velkor/tavor/command/ata/ATACommand.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/operations/write/PassThroughRecords.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/Finders.h"

namespace Operations {

namespace {

namespace R = Interface::TAVORMod::OperationReturn;
using Interface::SysMod::Command::ATARequest;

// The caller's record with the caller's time-out; on success the answer
// (registers, data, statuses) goes back into the record.
class PrivateATACommand : public ATACommand {
 public:
  explicit PrivateATACommand(ATARequest* record) : record_(record) {
    request_ = *record;
    SetTimeout(record->timeout);
    NoCache(true);
  }

 protected:
  void PostProcessCommand() override { *record_ = request_; }

 private:
  ATARequest* record_;
};

void publishAtaOutcome(Core::OperationReturn& result, bool ok, const ATACommand& command) {
  result.Receive(Core::Attribute(R::ATTR_NAME_STATUS,
                                 Core::AttributeValue(ok ? R::ATTR_VALUE_STATUS_SUCCESS : R::ATTR_VALUE_STATUS_FAILURE)));
  result.Receive(Core::Attribute("ATTR_NAME_ATA_RESULT_REGISTERS", Core::AttributeValue(command.ResultRegisters())));
}

class SendATACommandFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    Core::FilterReturn verdict;
    Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    if (controller) verdict = FilterOFAStatus(true).applyImpl(controller);
    if (!verdict.isAvailable()) return verdict;
    const char* reason = nullptr;
    const std::string type = device->getValueFor("ATTR_NAME_TYPE");
    if (dynamic_cast<ATADevice*>(device.get()) == nullptr)
      reason = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_AN_ATA_DEVICE";
    else if (type != "ATTR_VALUE_TYPE_PHYSICAL_DRIVE" && type != "ATTR_VALUE_TYPE_NON_VANTLEARRAY_PHYSICAL_DRIVE")
      reason = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
    else if (device->getValueFor("ATTR_NAME_PROTOCOL") != "ATTR_VALUE_PROTOCOL_SATA")
      reason = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
    if (reason != nullptr) {
      verdict.setAvailable(false);
      verdict.Receive(
          Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON, reason));
    }
    return verdict;
  }
};

}  // namespace

Core::OperationReturn SendATACommand::visit(Core::Device& device) {
  Core::OperationReturn result;
  result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(R::ATTR_VALUE_STATUS_SUCCESS)));
  auto* ata = dynamic_cast<ATADevice*>(&device);
  if (ata == nullptr) {
    result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue("ATTR_VALUE_STATUS_NOT_SUPPORTED")));
    return result;
  }
  if (hasArgument("ATTR_NAME_ATA_REQUEST")) {
    ATARequest* record = getArgAnyValue("ATTR_NAME_ATA_REQUEST").value().value<ATARequest*>();
    if (record == nullptr || !pass_through::usable(*record)) {
      DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_INVALID, "ATTR_NAME_ATA_REQUEST", result);
      return result;
    }
    PrivateATACommand command(record);
    const bool ok = command(*ata);
    publishAtaOutcome(result, ok, command);
    return result;
  }
  if (!hasArgument("ATTR_NAME_ATA_COMMAND")) {
    DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_MISSING, "ATTR_NAME_ATA_COMMAND", result);
    return result;
  }
  ATACommand* command = getArgAnyValue("ATTR_NAME_ATA_COMMAND").value().value<ATACommand*>();
  if (command == nullptr) {
    DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_INVALID, "ATTR_NAME_ATA_COMMAND", result);
    return result;
  }
  command->NoCache(true);
  const bool ok = (*command)(*ata);
  publishAtaOutcome(result, ok, *command);
  return result;
}

Common::shared_ptr<Core::Filter> SendATACommand::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new SendATACommandFilter);
}

}  // namespace Operations
