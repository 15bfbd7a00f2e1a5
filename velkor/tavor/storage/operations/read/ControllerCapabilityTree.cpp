// The RAID levels and strip sizes a controller offers for a new logical
// drive, built anew on each request from the controller's attributes; and
// the minimum strip sizes copied from IDENTIFY CONTROLLER.
#include <cstdint>
#include <string>

#include "velkor/tavor/core/Capability.h"
#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ReadArrayControllerInfo.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace Cap = Interface::TAVORMod::Capability;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;

// The smallest strip offered when the controller names none (or names 0,
// which would never double into a sequence).
constexpr uint16_t kDefaultMinimumStrip = 16;

CapabilityPtr newClass(const char* attributeName) {
  return CapabilityPtr(new CapabilityClass(attributeName, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                           Cap::ATTR_VALUE_CARDINALITY_SINGLE, Cap::ATTR_VALUE_ACTION_NONE,
                                           Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
}

uint16_t u16Attribute(const Core::Device& device, const char* name) {
  return device.getPublicValueFor(name).value().value<uint16_t>();
}

// Default strip texts and the families whose limits are wider.
struct StripDefaults {
  std::string d0 = "256", d1 = "256", d10 = "256", d5 = "32", d50 = "32", d6 = "32", d60 = "32";
  bool wide = false, wide45 = false, wide6 = false;
  void all(const char* text) { d0 = d1 = d10 = d5 = d50 = d6 = d60 = text; }
};

bool oneOf(const std::string& value, std::initializer_list<const char*> choices) {
  for (const char* c : choices)
    if (value == c) return true;
  return false;
}

StripDefaults defaultsFor(const std::string& name, const std::string& family) {
  StripDefaults d;
  if (name == AC::ATTR_VALUE_CONTROLLER_NAME_GELMORN) {
    d.d5 = "128";
    d.wide45 = d.wide6 = true;
  } else if (oneOf(family, {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CORBEL, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TAMBLE})) {
    d.d0 = d.d1 = d.d10 = "512";
    d.d5 = d.d6 = "128";
    d.wide45 = d.wide6 = true;
  } else if (family == AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_DESSIK) {
    d.all("512");
    d.wide45 = d.wide6 = true;
  } else if (oneOf(family, {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BRACKEL, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QUILLET,
                            AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MERVALE, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PYXEN,
                            AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OEM1, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SANTORE})) {
    d.all("512");
    d.wide = d.wide45 = d.wide6 = true;
  } else if (oneOf(family, {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BRASSEN, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QRB_HOLBRIN,
                            AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_DORVISK})) {
    d.d5 = "128";
    d.wide45 = d.wide6 = true;
  } else if (name == AC::ATTR_VALUE_CONTROLLER_NAME_CORRAH) {
    d.d5 = "128";
    d.wide45 = d.wide6 = true;
  }
  return d;
}

}  // namespace

Common::shared_ptr<Core::Capability> ReadArrayControllerInfo::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
  CapabilityPtr root(new Core::Capability);
  Common::shared_ptr<Core::Device> system = storageSystemFinder(device);
  if (system.get() == nullptr) return root;
  auto* controller = dynamic_cast<Schema::ArrayController*>(device.get());
  if (system->getValueFor(Interface::TAVORMod::Device::ATTR_NAME_TYPE) == AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER &&
      controller != nullptr && controller->isVantleArrayMode())
    return getRaidCapabilityPtr(device);
  return root;
}

Common::shared_ptr<Core::Capability> ReadArrayControllerInfo::getRaidCapabilityPtr(Common::shared_ptr<Core::Device> device) {
  CapabilityPtr root(new Core::Capability);
  Common::shared_ptr<Core::Device> system = storageSystemFinder(device);
  if (system.get() == nullptr) return root;
  Core::DeviceFinder finder(system);
  finder.AddAttribute(Core::Attribute(Interface::TAVORMod::Device::ATTR_NAME_TYPE,
                                      Core::AttributeValue(AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)));
  Common::shared_ptr<Core::Device> found = finder.find(Core::DeviceFinder::DIRECTION_DOWN);
  auto* controller = dynamic_cast<Schema::ArrayController*>(found.get());
  if (controller == nullptr) return root;

  const StripDefaults d = defaultsFor(controller->getValueFor(AC::ATTR_NAME_CONTROLLER_NAME),
                                      controller->getValueFor(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY));
  const uint16_t x = u16Attribute(*controller, AC::ATTR_NAME_RAID_01_STRIPE_SIZE);
  const uint16_t z = u16Attribute(*controller, AC::ATTR_NAME_RAID_45_STRIPE_SIZE);
  const uint16_t s6 = u16Attribute(*controller, AC::ATTR_NAME_RAID_6_STRIPE_SIZE);
  // A limit the controller does not give (0) takes the fixed default of its
  // family, so that every offered level has strip sizes to choose from.
  const uint16_t fixed01 = 512, fixed45 = d.wide45 ? 512 : 128, fixed6 = d.wide6 ? 512 : 128;
  uint16_t max01 = fixed01, max45 = fixed45, max6 = fixed6;
  if (x != 0) {
    max01 = std::min<uint16_t>(x, d.wide ? 2048 : 512);
    if (z != 0) max45 = std::min<uint16_t>(z, 2048);
    if (s6 != 0) max6 = std::min<uint16_t>(s6, 2048);
  }
  uint16_t min01 = kDefaultMinimumStrip, minParity = kDefaultMinimumStrip;
  if (controller->hasAttributeAndIsTrue(AC::ATTR_NAME_MIN_STRIP_SIZE_SUPPORTED)) {
    if (controller->hasAttribute(AC::ATTR_NAME_MIN_RAID_0_1_STRIP_SIZE))
      min01 = u16Attribute(*controller, AC::ATTR_NAME_MIN_RAID_0_1_STRIP_SIZE);
    if (controller->hasAttribute(AC::ATTR_NAME_MIN_PARITY_STRIP_SIZE))
      minParity = u16Attribute(*controller, AC::ATTR_NAME_MIN_PARITY_STRIP_SIZE);
  }

  CapabilityPtr raid = newClass(LD::ATTR_NAME_RAID);
  root->Subscribe(raid);
  const bool nWay = controller->allowNWayMirror();
  const bool raid56 = controller->allowRAID56();
  publishStripInfo(raid, LD::ATTR_VALUE_RAID_0, min01, max01, d.d0);
  publishStripInfo(raid, LD::ATTR_VALUE_RAID_1, min01, max01, d.d1);
  if (nWay) publishStripInfo(raid, LD::ATTR_VALUE_RAID_1ZAD, min01, max01, d.d1);
  publishStripInfo(raid, LD::ATTR_VALUE_RAID_10, min01, max01, d.d10);
  if (nWay) publishStripInfo(raid, LD::ATTR_VALUE_RAID_10ZAD, min01, max01, d.d10);
  if (raid56 && controller->RAID5Supported()) publishStripInfo(raid, LD::ATTR_VALUE_RAID_5, minParity, max45, d.d5);
  if (raid56 && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_IS_PELION_SUPPORTED))
    publishStripInfo(raid, LD::ATTR_VALUE_RAID_6, minParity, max6, d.d6);
  if (raid56 && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_RAID_50_ENABLED))
    publishStripInfo(raid, LD::ATTR_VALUE_RAID_50, minParity, max45, d.d50);
  if (raid56 && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_RAID_60_ENABLED))
    publishStripInfo(raid, LD::ATTR_VALUE_RAID_60, minParity, max6, d.d60);
  return root;
}

void ReadArrayControllerInfo::publishStripInfo(Common::shared_ptr<Core::Capability>& raidClass, const char* level,
                                               unsigned short minimum, unsigned short maximum,
                                               const std::string& defaultText) {
  CapabilityPtr instance(new CapabilityInstance(level, false, false));
  raidClass->Subscribe(instance);
  CapabilityPtr blocks = newClass(LD::ATTR_NAME_STRIPE_SIZE);
  CapabilityPtr kib = newClass(LD::ATTR_NAME_STRIPE_SIZE_KB);
  instance->Subscribe(blocks);
  instance->Subscribe(kib);
  // A zero minimum would never double: the sequence starts at the default
  // minimum instead.
  uint64_t size = minimum != 0 ? minimum : kDefaultMinimumStrip;
  for (; size <= maximum; size *= 2) {
    const bool isDefault = std::to_string(size) == defaultText;
    blocks->Subscribe(CapabilityPtr(new CapabilityInstance(Core::AttributeValue(Common::Any(size)), isDefault, false)));
    kib->Subscribe(CapabilityPtr(new CapabilityInstance(Core::AttributeValue(Common::Any(size >> 1)), isDefault, false)));
  }
}

void ReadArrayControllerInfo::publishMinStripSize(Schema::ArrayController& controller, const Bytes& identify) {
  if (!controller.hasAttributeAndIsTrue(AC::ATTR_NAME_MIN_STRIP_SIZE_SUPPORTED)) return;
  using namespace controller_info;
  set(controller, AC::ATTR_NAME_MIN_RAID_0_1_STRIP_SIZE, u16Value(u16At(identify, identify::kMinRaid01StripSize)));
  set(controller, AC::ATTR_NAME_MIN_PARITY_STRIP_SIZE, u16Value(u16At(identify, identify::kMinParityStripSize)));
}

}  // namespace Operations
