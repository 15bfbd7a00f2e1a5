#include "velkor/backend/system/LibraryControllerOrder.h"

#include <cstdint>
#include <string>

#include "velkor/tavor/common/Algorithm.h"
#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/core/DeviceFinder.h"

namespace {

constexpr const char* kSlot = "ATTR_NAME_SLOT";

void findOfType(const Common::shared_ptr<Core::Device>& root, const char* type, Core::DeviceList& found) {
  Core::DeviceFinder finder(root);
  finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue(type)));
  finder.find(found, Core::DeviceFinder::DIRECTION_DOWN);
}

}  // namespace

bool slotSortPredicate(Common::shared_ptr<Core::Device> a, Common::shared_ptr<Core::Device> b) {
  if (!a->hasAttribute(kSlot) || !b->hasAttribute(kSlot)) return true;
  return Conversion::toNumber<int32_t>(a->getValueFor(kSlot)) < Conversion::toNumber<int32_t>(b->getValueFor(kSlot));
}

void findLibraryControllers(const Common::shared_ptr<Core::Device>& root, Core::DeviceList& found) {
  if (!root) return;
  findOfType(root, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER", found);
  findOfType(root, "ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER", found);
}

void sortBySlot(Core::DeviceList& controllers) {
  if (controllers.size() > 1) Common::sort(controllers.begin(), controllers.end(), slotSortPredicate);
}
