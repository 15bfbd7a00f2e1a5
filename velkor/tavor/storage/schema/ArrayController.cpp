#include "velkor/tavor/storage/schema/ArrayController.h"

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

FailedArrayController::FailedArrayController(const std::string& key) : m_key(key) {
  publishType(Interface::StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER);
}

bool FailedArrayController::operator==(const Core::Device& other) const {
  const auto* o = dynamic_cast<const FailedArrayController*>(&other);
  return o != nullptr && o->m_key == m_key;
}

}  // namespace Schema
