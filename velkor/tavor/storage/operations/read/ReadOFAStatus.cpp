#include "velkor/tavor/storage/operations/read/ReadOFAStatus.h"

#include <cstdint>
#include <optional>

#include "common/ByteView.h"
#include "velkor/tavor/core/Filter.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;

// The initiate-status form of the activation command.
constexpr uint32_t kInitiateStatus = 3;

// Firmware state codes and what they publish; any other code is unknown.
struct OfaState {
  uint8_t code;
  const char* value;
};
constexpr OfaState kOfaStates[] = {
    {1, "ATTR_VALUE_OFA_STATUS_FLUSHING"},
    {2, "ATTR_VALUE_OFA_STATUS_PAUSING_BKGND"},
    {3, "ATTR_VALUE_OFA_STATUS_FINAL_CHECK"},
    {4, "ATTR_VALUE_OFA_STATUS_HOST_CALMING"},
    {5, "ATTR_VALUE_OFA_STATUS_METADATA_PREP"},
    {6, "ATTR_VALUE_OFA_STATUS_RESETTING"},
    {0xFB, "ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING"},
    {0xFC, "ATTR_VALUE_OFA_STATUS_NOT_RUNNING_LAST_ATTEMPT_ABORTED"},
    {0xFD, "ATTR_VALUE_OFA_STATUS_INITIATE_PENDING"},
    {0xFE, "ATTR_VALUE_OFA_STATUS_NOT_RUNNING_LAST_ATTEMPT_FAILED"},
    {0xFF, "ATTR_VALUE_OFA_STATUS_NOT_RUNNING"},
};

const char* ofaStateValue(uint8_t code) {
  for (const OfaState& s : kOfaStates)
    if (s.code == code) return s.value;
  return "ATTR_VALUE_OFA_STATUS_UNKNOWN";
}

// Codes after which no activation runs or has started: no percentage.
bool ofaStateHasPercent(uint8_t code) { return code < 0xFC; }
// An activation waiting for its delay, or about to start.
bool ofaStateHasDelay(uint8_t code) { return code == 0xFB || code == 0xFD; }

void storeOfa(Schema::ArrayController& controller, const char* name, Common::Any value) {
  controller.Receive(Core::Attribute(name, Core::AttributeValue(std::move(value))));
}

class ReadOFAStatusFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    Core::FilterReturn verdict;
    const char* comment = nullptr;
    if (!device->hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_OFA_SUPPORTED))
      comment = "OFA Not supported on this controller";
    else if (!device->hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_OFA_ENABLED))
      comment = "OFA supported but not Enabled on this controller";
    if (comment == nullptr) return verdict;
    verdict.setAvailable(false);
    verdict.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                    "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"));
    verdict.Receive(Core::Attribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT", comment));
    return verdict;
  }
};

}  // namespace

void ReadOFAStatus::PublishOFAAttributes(Schema::ArrayController& controller, Core::OperationReturn& result) {
  controller.Clear(AC::ATTR_NAME_OFA_STATUS);
  controller.Clear(AC::ATTR_NAME_OFA_STATUS_PERCENT_COMPLETE);
  controller.Clear(AC::ATTR_NAME_OFA_DELAY_TIME_SET);
  controller.Clear(AC::ATTR_NAME_OFA_DELAY_TIME_REMAINING);
  if (!controller.hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_OFA_SUPPORTED)) return;
  if (!controller.hasAttributeAndIsTrue(AC::ATTR_NAME_CONTROLLER_OFA_ENABLED)) {
    storeOfa(controller, AC::ATTR_NAME_OFA_STATUS, std::string(AC::ATTR_VALUE_OFA_STATUS_NOT_ENABLED));
    return;
  }
  SenseOFAClass<SenseOFAInitiateStatusTrait, kInitiateStatus> request;
  request.PassThrough(true);
  if (!DeviceCommandReturn::executeCommand(request, controller, result)) return;
  const common::ByteView reply(request.data(), request.capacity());
  const std::optional<uint8_t> code = reply.u8(0);
  const std::optional<uint8_t> percent = reply.u8(1);
  const std::optional<uint16_t> delaySet = reply.u16le(2);
  const std::optional<uint16_t> delayLeft = reply.u16le(4);
  if (!code || !percent || !delaySet || !delayLeft) return;  // the buffer holds 16 bytes
  storeOfa(controller, AC::ATTR_NAME_OFA_STATUS, std::string(ofaStateValue(*code)));
  if (ofaStateHasPercent(*code))
    storeOfa(controller, AC::ATTR_NAME_OFA_STATUS_PERCENT_COMPLETE, static_cast<unsigned char>(*percent));
  if (ofaStateHasDelay(*code)) {
    storeOfa(controller, AC::ATTR_NAME_OFA_DELAY_TIME_SET, static_cast<unsigned short>(*delaySet));
    // The activation starts within the minute: shown as one minute left.
    storeOfa(controller, AC::ATTR_NAME_OFA_DELAY_TIME_REMAINING,
             static_cast<unsigned short>(*delayLeft == 0 ? 1 : *delayLeft));
  }
}

Core::OperationReturn ReadOFAStatus::visit(Schema::ArrayController& controller) {
  Core::OperationReturn result;
  PublishOFAAttributes(controller, result);
  return result;
}

std::string ReadOFAStatus::nameImpl() const { return AC::OPERATION_READ_CONTROLLER_OFA_STATUS; }

Common::shared_ptr<Core::Filter> ReadOFAStatus::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new ReadOFAStatusFilter);
}

}  // namespace Operations
