#include "velkor/tavor/storage/operations/write/RequeryPhysicalDevice.h"

#include "velkor/tavor/command/bmic/BmicTraits.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/operations/helpers/ControllerFacts.h"
#include "velkor/tavor/storage/operations/helpers/FilterOFAStatus.h"
#include "velkor/tavor/storage/operations/helpers/Numbers.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/Finders.h"

namespace Operations {

namespace {

namespace R = Interface::TAVORMod::OperationReturn;

// A device below the controller is named by its number; one without a
// usable number is not re-queried at all (asking for every device instead
// would do more than was asked).
Core::OperationReturn requeryByNumber(Core::Device& device) {
  uint64_t number = 0;
  if (!numbers::parseDecimal(device.getValueFor("ATTR_NAME_DEVICE_NUMBER"), 0xFFFFFFFEu, number)) {
    Core::OperationReturn result;
    result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(R::ATTR_VALUE_STATUS_FAILURE)));
    return result;
  }
  return RequeryPhysicalDevice::requery(device, static_cast<uint32_t>(number));
}

class RequeryPhysicalDeviceFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    Core::FilterReturn verdict;
    Common::shared_ptr<Core::Device> controller = storageSystemFinder(device);
    if (controller && controller->getValueFor("ATTR_NAME_TYPE") == "ATTR_VALUE_TYPE_ARRAY_CONTROLLER") {
      verdict = FilterOFAStatus(false).applyImpl(controller);
      if (!verdict.isAvailable()) return verdict;
    }
    if (!controller || !facts::isTrue(*controller, "ATTR_NAME_REQUERY_COMMAND_SUPPORTED")) {
      verdict.setAvailable(false);
      verdict.Receive(Core::Attribute(Interface::TAVORMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                      "ATTR_VALUE_UNAVAILABLE_REASON_COMMAND_UNSUPPORTED"));
    }
    return verdict;
  }
};

}  // namespace

Core::OperationReturn RequeryPhysicalDevice::requery(Core::Device& device, uint32_t specifier) {
  Core::OperationReturn result;
  result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue(R::ATTR_VALUE_STATUS_SUCCESS)));
  auto* bmic = dynamic_cast<BMICDevice*>(&device);
  if (bmic == nullptr) {
    result.Receive(Core::Attribute(R::ATTR_NAME_STATUS, Core::AttributeValue("ATTR_VALUE_STATUS_NOT_SUPPORTED")));
    return result;
  }
  uint8_t buffer[8] = {1, 0, 0, 0};
  for (int i = 0; i < 4; ++i) buffer[4 + i] = static_cast<uint8_t>(specifier >> (8 * i));
  SetControllerCommand<PerformDeviceManagementTrait> command(buffer, sizeof buffer);
  DeviceCommandReturn::executeCommand(command, *bmic, result);
  return result;
}

Core::OperationReturn RequeryPhysicalDevice::visit(Schema::ArrayController& device) { return requery(device, kAllDevices); }
Core::OperationReturn RequeryPhysicalDevice::visit(Schema::SEP& device) { return requeryByNumber(device); }
Core::OperationReturn RequeryPhysicalDevice::visit(Schema::Expander& device) { return requeryByNumber(device); }
Core::OperationReturn RequeryPhysicalDevice::visit(Schema::PhysicalDrive& device) { return requeryByNumber(device); }

Common::shared_ptr<Core::Filter> RequeryPhysicalDevice::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new RequeryPhysicalDeviceFilter);
}

}  // namespace Operations
