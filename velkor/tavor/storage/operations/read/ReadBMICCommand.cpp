#include "velkor/tavor/storage/operations/read/ReadBMICCommand.h"

#include <cerrno>

#include "velkor/tavor/command/bmic/BmicCommand.h"
#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/storage/operations/discover/OfaFilter.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Operations {

namespace {

namespace R = Interface::TAVORMod::OperationReturn;
constexpr const char* kArgument = "ATTR_NAME_BMIC_COMMAND";
constexpr uint32_t kLargestRead = 64 * 1024;

class ReadBMICCommandFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    Core::FilterReturn verdict(true);
    Core::DeviceFinder finder(device);
    finder.AddAttribute(Core::Attribute(Interface::TAVORMod::Device::ATTR_NAME_TYPE,
                                        Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    Common::shared_ptr<Core::Device> controller = finder.find(Core::DeviceFinder::DIRECTION_UP);
    if (controller.get() != nullptr) verdict = FilterOFAStatus(false).applyImpl(controller);
    if (verdict.isAvailable() && dynamic_cast<BMICDevice*>(device.get()) == nullptr) {
      verdict.setAvailable(false);
      verdict.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                      "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_BMIC_DEVICE"));
    }
    return verdict;
  }
};

// The device as the caller's command sees it: every request reaches the
// real device unless it would write or move more than the largest read, in
// which case nothing is sent and the command fails.
class ReadOnlyBMICDevice : public BMICDevice {
 public:
  explicit ReadOnlyBMICDevice(BMICDevice& device) : device_(device) {}
  uint16_t maxLogicalUnits() const override { return device_.maxLogicalUnits(); }
  uint16_t maxPhysicalUnits() const override { return device_.maxPhysicalUnits(); }
  bool sendBMICCommand(BmicCommand& command) const override {
    auto& request = command.Request();
    if (request.direction != Interface::SysMod::Command::TRANSFER_IN || request.dataLength > kLargestRead) {
      request.lowLevelStatus = EPERM;
      refused_ = true;
      return false;
    }
    return device_.sendBMICCommand(command);
  }
  uint32_t readSizeFromCacheFor(const uint8_t& opcode) override { return device_.readSizeFromCacheFor(opcode); }
  void WriteSizeToCacheFor(const uint8_t& opcode, const uint32_t& size) override {
    device_.WriteSizeToCacheFor(opcode, size);
  }
  bool refused() const { return refused_; }

 private:
  BMICDevice& device_;
  mutable bool refused_ = false;
};

}  // namespace

Common::shared_ptr<Core::Filter> ReadBMICCommand::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new ReadBMICCommandFilter);
}

Core::OperationReturn ReadBMICCommand::visit(Core::Device& device) {
  Core::OperationReturn result;
  if (!hasArgument(kArgument)) {
    DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_MISSING, kArgument, result);
    return result;
  }
  // A device that takes no BMIC command fails: an untouched buffer must not
  // read as the controller's answer.
  auto* bmic = dynamic_cast<BMICDevice*>(&device);
  if (bmic == nullptr) {
    result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, R::ATTR_VALUE_STATUS_FAILURE));
    result.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                   "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_BMIC_DEVICE"));
    return result;
  }
  const Common::Any value = getArgAnyValue(kArgument).value();
  BmicCommand* command = value.type() == typeid(BmicCommand*) ? value.value<BmicCommand*>() : nullptr;
  if (command == nullptr) {
    DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_INVALID, kArgument, result);
    return result;
  }
  // The filter is not consulted by perform: a refusal is made here as well.
  const Core::FilterReturn verdict = pFilter()->applyImpl(device.getDevicePtr());
  if (!verdict.isAvailable()) {
    result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, R::ATTR_VALUE_STATUS_FAILURE));
    result.Receive(verdict);
    return result;
  }
  ReadOnlyBMICDevice readOnly(*bmic);
  DeviceCommandReturn::executeCommand(*command, readOnly, result);
  if (readOnly.refused()) DeviceCommandReturn::ArgumentProblem(R::ATTR_VALUE_STATUS_ARGUMENT_INVALID, kArgument, result);
  return result;
}

}  // namespace Operations
