#include "velkor/tavor/storage/operations/write/WriteStorageReenumerate.h"

#include "velkor/tavor/core/Capability.h"
#include "velkor/tavor/core/DeviceFinder.h"
#include "velkor/tavor/core/Filter.h"
#include "velkor/tavor/core/Names.h"
#include "velkor/tavor/storage/operations/helpers/ControllerStatusFilter.h"

namespace Operations {

namespace {

namespace R = Interface::TAVORMod::OperationReturn;
using CapPtr = Common::shared_ptr<Core::Capability>;

constexpr const char* kReenumerateControllerType = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
constexpr const char* kReenumerateArrayType = "ATTR_VALUE_TYPE_ARRAY";
constexpr const char* kReenumerateLogicalDriveType = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
constexpr const char* kReenumerateTypeArgument = "ATTR_NAME_REENUMERATE_TYPE";
constexpr const char* kReenumerateDefault = "ATTR_VALUE_REENUMERATE_TYPE_DEFAULT";
constexpr const char* kReenumerateLogical = "ATTR_VALUE_REENUMERATE_TYPE_LOGICAL";
constexpr const char* kReenumeratePhysical = "ATTR_VALUE_REENUMERATE_TYPE_PHYSICAL";

std::string reenumeratedTypeOf(const Common::shared_ptr<Core::Device>& device) {
  return device ? device->getValueFor("ATTR_NAME_TYPE") : std::string();
}

bool isLogicalSide(const std::string& type) {
  return type == kReenumerateControllerType || type == kReenumerateArrayType || type == kReenumerateLogicalDriveType;
}

class WriteStorageReenumerateFilter : public Core::Filter {
 public:
  Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
    return FilterControllerStatusNoEncryptionLockoutCheck().applyImpl(device);
  }
};

}  // namespace

bool LogicalReenumeratePredicate::canPerformDiscoverFor(Common::shared_ptr<Core::Device> device,
                                                        const std::string& operation) const {
  const std::string type = reenumeratedTypeOf(device);
  if (type == kReenumerateControllerType) return operation == "OPERATION_DISCOVER_ARRAYS";
  return type == kReenumerateArrayType || type == kReenumerateLogicalDriveType;
}

bool LogicalReenumeratePredicate::canReenumerateChildrenFor(Common::shared_ptr<Core::Device> device, bool) const {
  return isLogicalSide(reenumeratedTypeOf(device));
}

bool LogicalReenumeratePredicate::canRegisterWriteOperationsFor(Common::shared_ptr<Core::Device>,
                                                                const std::string&) const {
  return true;
}

bool LogicalReenumeratePredicate::canRemoveStaleChildrenFor(Common::shared_ptr<Core::Device> device) const {
  const std::string type = reenumeratedTypeOf(device);
  return type == kReenumerateArrayType || type == kReenumerateLogicalDriveType;
}

bool isListOK(const Core::ResultList& results) {
  for (const Core::OperationReturn& result : results)
    if (!result) return false;
  return true;
}

Core::OperationReturn WriteStorageReenumerate::visit(Core::Device& device) {
  Core::OperationReturn result(R::ATTR_VALUE_STATUS_SUCCESS);
  std::string kind = kReenumerateDefault;
  if (hasArgument(kReenumerateTypeArgument)) kind = getArgValue(kReenumerateTypeArgument);
  Common::shared_ptr<Core::Device> self = device.getDevicePtr();
  bool ok = false;
  if (kind == kReenumerateLogical) {
    ok = isListOK(device.Reenumerate(LogicalReenumeratePredicate()));
  } else if (kind == kReenumeratePhysical) {
    const bool refreshed = isListOK(device.Refresh());
    // The enclosure pass runs also after a failed refresh.
    const bool rebuilt = rebuild(self, "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "OPERATION_DISCOVER_STORAGE_ENCLOSURES");
    ok = refreshed && rebuilt;
  } else {
    ok = isListOK(device.Reenumerate(Core::Device::ReenumeratePredicate()));
  }
  if (!ok) return Core::OperationReturn(R::ATTR_VALUE_STATUS_FAILURE);
  return result;
}

bool WriteStorageReenumerate::rebuild(Common::shared_ptr<Core::Device> device, const std::string& type,
                                      const std::string& discover) {
  if (!device) return false;
  // The discover takes out of the tree the devices of the type that it no
  // longer finds, and updates those it finds again in place.
  if (device->hasOperation(discover) && !device->perform(device->getOperation(discover))) return false;
  Core::DeviceFinder finder(device);
  finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue(type)));
  Core::DeviceList found;
  finder.find(found, Core::DeviceFinder::DIRECTION_DOWN);
  bool ok = true;
  for (const auto& each : found)
    if (!isListOK(each->Reenumerate(Core::Device::ReenumeratePredicate()))) ok = false;
  return ok;
}

Common::shared_ptr<Core::Capability> WriteStorageReenumerate::getCapabilityPtr(
    Common::shared_ptr<Core::Device> device) {
  CapPtr root(new Core::Capability);
  CapPtr kind(new CapabilityClass(kReenumerateTypeArgument, "ATTR_VALUE_INSTANCE_TYPE_STRING",
                                  "ATTR_VALUE_CARDINALITY_SINGLE", "ATTR_VALUE_ACTION_ABSOLUTE",
                                  "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
  kind->Subscribe(CapPtr(new CapabilityInstance(kReenumerateDefault, true, false)));
  if (reenumeratedTypeOf(device) == kReenumerateControllerType) {
    kind->Subscribe(CapPtr(new CapabilityInstance(kReenumerateLogical, false, false)));
    kind->Subscribe(CapPtr(new CapabilityInstance(kReenumeratePhysical, false, false)));
  }
  root->Subscribe(kind);
  return root;
}

Common::shared_ptr<Core::Filter> WriteStorageReenumerate::pFilterImpl() const {
  return Common::shared_ptr<Core::Filter>(new WriteStorageReenumerateFilter);
}

}  // namespace Operations
