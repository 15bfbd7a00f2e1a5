#include "velkor/tavor/storage/schema/ArrayController.h"

#include <algorithm>

#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Schema {

ArrayController::ArrayController(const std::string& handle, const bool& /*unused*/,
                                 const uint16_t& maxLogicalUnits, const uint16_t& maxPhysicalUnits,
                                 const std::string& key)
    : ConcreteBMICDevice(handle, maxLogicalUnits, maxPhysicalUnits),
      ConcreteSCSIDevice(handle),
      m_key(key) {
  publishType(Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
}

bool ArrayController::operator==(const Core::Device& other) const {
  const auto* o = dynamic_cast<const ArrayController*>(&other);
  return o != nullptr && o->m_key == m_key;
}

void ArrayController::UpdateWith(Common::shared_ptr<Core::Device> discovered) {
  const auto* o = dynamic_cast<const ArrayController*>(discovered.get());
  if (o == nullptr) return;
  Clear();
  m_transformationMemorySize = o->m_transformationMemorySize;
}

double ArrayController::calculateMaxWritePercent(const Core::Device& device, NBWCAction action) {
  namespace AC = Interface::StorageMod::ArrayController;
  namespace LD = Interface::StorageMod::LogicalDrive;
  if (action == NBWC_NONE) return 100.0;
  if (action == NBWC_CONTROLLER && device.getValueFor(LD::ATTR_NAME_NO_BATTERY_WRITE_CACHE) ==
                                       LD::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED)
    return 100.0;
  const uint32_t total = Conversion::toNumber<uint32_t>(device.getValueFor(AC::ATTR_NAME_CACHE_SIZE_TOTAL));
  const uint32_t nonBacked =
      Conversion::toNumber<uint32_t>(device.getValueFor(AC::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BACKED));
  // Without a known cache size, or with no battery-backed part, nothing of
  // the cache is backed: no write share.
  if (total == 0 || nonBacked >= total) return 0.0;
  const double share = static_cast<double>(total - nonBacked) / total * 100.0;
  return 5.0 * static_cast<int32_t>(std::min(share, 100.0) / 5.0);
}

FailedArrayController::FailedArrayController(const std::string& key) : m_key(key) {
  publishType(Interface::StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER);
}

bool FailedArrayController::operator==(const Core::Device& other) const {
  const auto* o = dynamic_cast<const FailedArrayController*>(&other);
  return o != nullptr && o->m_key == m_key;
}

}  // namespace Schema
