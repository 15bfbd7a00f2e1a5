#include "velkor/tavor/storage/operations/read/ReadArrayControllerBootableStatus.h"

#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/sys/BootOrder.h"
#include "velkor/tavor/sys/SystemVariables.h"

namespace Operations {

namespace {

constexpr const char kSlot[] = "ATTR_NAME_SLOT";
constexpr const char kSubsystemId[] = "ATTR_NAME_SUBSYSTEM_ID";
constexpr const char kCabinet[] = "ATTR_NAME_CABINET";
constexpr const char kFamily[] = "ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY";
constexpr const char kNotApplicable[] = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";

// Refuses devices it cannot answer for: not a controller, no legacy ROM
// variables (UEFI firmware), a controller without a known server slot.
class BootableStatusFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    Core::FilterReturn verdict;
    if (!device->hasAttributeAndIs(Interface::TAVORMod::Device::ATTR_NAME_TYPE,
                                   "ATTR_VALUE_TYPE_ARRAY_CONTROLLER")) {
      verdict = kNotApplicable;
      return verdict;
    }
    if (!Interface::SysMod::System::IsLegacyEVSupported()) {
      verdict = "ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_SUPPORTED";
      return verdict;
    }
    const bool placed = device->hasAttribute(kSlot) && device->hasAttribute(kSubsystemId) &&
                        !device->hasAttributeAndIs(kSlot, "ATTR_VALUE_SLOT_UNKNOWN") &&
                        !device->hasAttribute(kCabinet) &&
                        ReadArrayControllerBootableStatus::bootSlotOf(*device).has_value();
    if (!placed) verdict = kNotApplicable;
    return verdict;
  }
};

}  // namespace

std::optional<uint8_t> ReadArrayControllerBootableStatus::bootSlotOf(const Core::AttributeSource& device) {
  std::string slot = device.getValueFor(kSlot);
  if (device.hasAttributeAndIs(kFamily, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TAMBLE") && slot.size() > 1)
    slot.pop_back();
  // Read wide: a slot text of "259" must not wrap onto slot 3.
  const unsigned long long number = Conversion::toNumber<unsigned long long>(slot);
  if (number > 0xFF) return std::nullopt;
  return static_cast<uint8_t>(number);
}

Core::OperationReturn ReadArrayControllerBootableStatus::visit(Schema::ArrayController& controller) {
  Core::OperationReturn result;
  const uint32_t subsystemId = Conversion::toNumber<unsigned int>(controller.getValueFor(kSubsystemId));
  const std::optional<uint8_t> slot = bootSlotOf(controller);
  const bool boot = slot.has_value() && Core::SysMod::BootUtils::IsBootController(*slot, subsystemId);
  Core::AttributePublisher::Publish(
      controller,
      Core::Attribute("ATTR_NAME_IS_BOOT_CONTROLLER",
                      boot ? "ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE" : "ATTR_VALUE_IS_BOOT_CONTROLLER_FALSE"),
      false);
  return result;
}

Common::shared_ptr<Core::Filter> ReadArrayControllerBootableStatus::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new BootableStatusFilter);
}

}  // namespace Operations
