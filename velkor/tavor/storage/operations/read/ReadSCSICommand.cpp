#include "velkor/tavor/storage/operations/read/ReadSCSICommand.h"

#include <cstdio>
#include <vector>

#include "velkor/tavor/command/scsi/ScsiCdbCommands.h"
#include "velkor/tavor/command/scsi/ScsiCommand.h"
#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/core/Filter.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Operations {

namespace {

namespace R = Interface::TAVORMod::OperationReturn;
using Interface::SysMod::Command::SCSIRequest;

constexpr const char* kRequestArgument = "ATTR_NAME_SCSI_REQUEST";
constexpr const char* kCommandArgument = "ATTR_NAME_SCSI_COMMAND";
// The longest command block a SCSI device takes.
constexpr uint8_t kMaxCdbLength = 16;
constexpr unsigned kRequestSenseLength = 128;

std::string scsiDecimal(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%u", value);
  return text;
}

void publishScsi(Core::OperationReturn& result, const char* name, unsigned value) {
  result.Receive(Core::Attribute(name, Core::AttributeValue(scsiDecimal(value))));
}

// The caller's request, sent as the caller built it, in pass-through form
// past the command cache. The status fields the transfer sets are those of
// the command's own copy. Without a sense buffer of the caller's, the
// command's own sense area takes the sense that comes back with a failure.
class PrivateSCSICommand : public ScsiCommand {
 public:
  explicit PrivateSCSICommand(const SCSIRequest& request) : m_request(request) {}
  bool sendCommand(SCSIDevice& device) override {
    unsigned char* ownSense = request_.senseBuffer;
    const uint32_t ownSenseLength = request_.senseLength;
    request_ = m_request;
    if (request_.senseBuffer == nullptr || request_.senseLength == 0) {
      request_.senseBuffer = ownSense;
      request_.senseLength = ownSenseLength;
    }
    PassThrough(true);
    NoCache(true);
    return device.sendSCSICommand(*this);
  }
  uint8_t scsiStatus() { return Request()->scsiStatus; }

 private:
  SCSIRequest m_request;
};

// A read: data in or none, a command block of 1 to 16 bytes, a data buffer
// wherever data is to move.
bool usableReadRequest(const SCSIRequest& r) {
  using Interface::SysMod::Command::TRANSFER_IN;
  using Interface::SysMod::Command::TRANSFER_NONE;
  if (r.direction != TRANSFER_IN && r.direction != TRANSFER_NONE) return false;
  if (r.cdb == nullptr || r.cdbLength == 0 || r.cdbLength > kMaxCdbLength) return false;
  if (r.direction == TRANSFER_IN && r.dataLength != 0 && r.dataBuffer == nullptr) return false;
  return true;
}

class ReadSCSICommandFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    Core::FilterReturn verdict;
    Core::DeviceFinder finder(device);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"));
    if (Common::shared_ptr<Core::Device> controller = finder.find(Core::DeviceFinder::DIRECTION_DOWN)) {
      const Core::FilterReturn ofa = FilterOFAStatus(true).applyImpl(controller);
      verdict.setAvailable(ofa.isAvailable());
      verdict.Receive(ofa);
    }
    if (verdict.isAvailable() && dynamic_cast<SCSIDevice*>(device.get()) == nullptr) {
      verdict.setAvailable(false);
      verdict.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                      "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_SCSI_DEVICE"));
    }
    return verdict;
  }
};

}  // namespace

Core::OperationReturn ReadSCSICommand::visit(Core::Device& device) {
  Core::OperationReturn result;
  auto* scsi = dynamic_cast<SCSIDevice*>(&device);
  if (scsi == nullptr) {
    result = Core::OperationReturn(R::ATTR_VALUE_STATUS_FAILURE);
    result.Receive(Core::Attribute(R::ATTR_NAME_OPERATION_FAILURE_REASON,
                                   "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_SCSI_DEVICE"));
    return result;
  }
  if (hasArgument(kRequestArgument)) {
    // A value of another type than the request pointer holds none.
    SCSIRequest* request = getArgAnyValue(kRequestArgument).value().value<SCSIRequest*>();
    // Nothing to send, or not a read: refused before anything reaches the
    // device.
    if (request == nullptr || !usableReadRequest(*request)) {
      DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_INVALID, kRequestArgument, result);
      return result;
    }
    PrivateSCSICommand command(*request);
    DeviceCommandReturn::executeCommand(command, *scsi, result);
    const uint8_t status = command.scsiStatus();
    publishScsi(result, R::ATTR_NAME_SCSI_STATUS, status);
    if (status != 0) {
      // The sense that came back with the failed command is the truth; a
      // separate REQUEST SENSE only when none came back.
      if (command.bSenseKey() != 0 || command.bASC() != 0 || command.bASCQ() != 0) {
        publishScsi(result, R::ATTR_NAME_SCSI_SENSE_KEY, command.bSenseKey());
        publishScsi(result, R::ATTR_NAME_SCSI_ASC, command.bASC());
        publishScsi(result, R::ATTR_NAME_SCSI_ASCQ, command.bASCQ());
      } else {
        std::vector<unsigned char> sense(kRequestSenseLength, 0);
        SCSIRequestSense requestSense(sense.data(), kRequestSenseLength);
        if (requestSense(*scsi)) {
          publishScsi(result, R::ATTR_NAME_SCSI_SENSE_KEY, sense[2] & 0x0F);
          publishScsi(result, R::ATTR_NAME_SCSI_ASC, sense[12]);
          publishScsi(result, R::ATTR_NAME_SCSI_ASCQ, sense[13]);
        }
      }
    }
    return result;
  }
  if (hasArgument(kCommandArgument)) {
    ScsiCommand* command = getArgAnyValue(kCommandArgument).value().value<ScsiCommand*>();
    if (command != nullptr) {
      DeviceCommandReturn::executeCommand(*command, *scsi, result);
      return result;
    }
  }
  DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_INVALID, kCommandArgument, result);
  return result;
}

std::string ReadSCSICommand::nameImpl() const { return "OPERATION_READ_SCSI_COMMAND"; }

Common::shared_ptr<Core::Filter> ReadSCSICommand::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new ReadSCSICommandFilter);
}

}  // namespace Operations
