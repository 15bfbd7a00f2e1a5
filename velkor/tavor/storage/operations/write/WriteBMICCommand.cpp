#include "velkor/tavor/storage/operations/write/WriteBMICCommand.h"

#include "velkor/tavor/command/bmic/BmicCommand.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/operations/write/PassThroughRecords.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"

namespace Operations {

namespace {

namespace R = Interface::TAVORMod::OperationReturn;
using Interface::SysMod::Command::BMICRequest;

// The caller's record, sent as it is on every try.
class PrivateBMICCommand : public BmicCommand {
 public:
  explicit PrivateBMICCommand(BMICRequest* record) : record_(record) { NoCache(true); }

 protected:
  bool sendCommand(BMICDevice& device) override {
    request_ = *record_;
    const bool sent = device.sendBMICCommand(*this);
    record_->lowLevelStatus = request_.lowLevelStatus;
    record_->commandStatus = request_.commandStatus;
    record_->scsiStatus = request_.scsiStatus;
    return sent;
  }

 private:
  BMICRequest* record_;
};

class WriteBMICCommandFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    Core::FilterReturn verdict;
    Common::shared_ptr<Core::Device> at = device;
    while (at && at->getValueFor("ATTR_NAME_TYPE") != "ATTR_VALUE_TYPE_ARRAY_CONTROLLER")
      at = at->hasParent() ? at->pParent() : Common::shared_ptr<Core::Device>();
    if (at) verdict = FilterOFAStatus(false).applyImpl(at);
    if (verdict.isAvailable() && dynamic_cast<BMICDevice*>(device.get()) == nullptr) {
      verdict.setAvailable(false);
      verdict.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                      "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_BMIC_DEVICE"));
    }
    return verdict;
  }
};

}  // namespace

Core::OperationReturn WriteBMICCommand::visit(Core::Device& device) {
  Core::OperationReturn result;
  result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(R::ATTR_VALUE_STATUS_SUCCESS)));
  auto* bmic = dynamic_cast<BMICDevice*>(&device);
  if (bmic == nullptr) {
    result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue("ATTR_VALUE_STATUS_NOT_SUPPORTED")));
    return result;
  }
  if (hasArgument("ATTR_NAME_BMIC_COMMAND")) {
    BmicCommand* command = getArgAnyValue("ATTR_NAME_BMIC_COMMAND").value().value<BmicCommand*>();
    if (command == nullptr) {
      DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_INVALID, "ATTR_NAME_BMIC_COMMAND", result);
      return result;
    }
    command->NoCache(true);
    DeviceCommandReturn::executeCommand(*command, *bmic, result);
    return result;
  }
  if (hasArgument("ATTR_NAME_BMIC_REQUEST")) {
    BMICRequest* record = getArgAnyValue("ATTR_NAME_BMIC_REQUEST").value().value<BMICRequest*>();
    if (record == nullptr || !pass_through::usable(*record)) {
      DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_INVALID, "ATTR_NAME_BMIC_REQUEST", result);
      return result;
    }
    PrivateBMICCommand command(record);
    DeviceCommandReturn::executeCommand(command, *bmic, result);
    return result;
  }
  DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_INVALID, "ATTR_NAME_BMIC_COMMAND", result);
  return result;
}

Common::shared_ptr<Core::Filter> WriteBMICCommand::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new WriteBMICCommandFilter);
}

}  // namespace Operations
