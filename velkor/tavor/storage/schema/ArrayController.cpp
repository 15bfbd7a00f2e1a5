#include "velkor/tavor/storage/schema/ArrayController.h"

#include <algorithm>

#include "common/ByteView.h"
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
  if (o == nullptr || o == this) return;
  Clear();
  m_allowRAID56 = o->m_allowRAID56;
  m_allowNWayMirror = o->m_allowNWayMirror;
  m_raid5Supported = o->m_raid5Supported;
  m_extendedDriveMap = o->m_extendedDriveMap;
  m_over2TB = o->m_over2TB;
  m_splitMirror = o->m_splitMirror;
  m_raidMode = o->m_raidMode;
  m_powerlessTransform = o->m_powerlessTransform;
  m_transformationMemorySize = o->m_transformationMemorySize;
  const ConcreteBMICDevice& bmic = *o;
  if (bmic.handle() != ConcreteBMICDevice::handle() || bmic.maxLogicalUnits() != maxLogicalUnits() ||
      bmic.maxPhysicalUnits() != maxPhysicalUnits())
    static_cast<ConcreteBMICDevice&>(*this) = bmic;
  UpdateHandle(o->ConcreteSCSIDevice::handle());
}

namespace {

bool bit(const std::vector<uint8_t>& b, std::size_t at, unsigned n) {
  return at < b.size() && (b[at] >> n & 1) != 0;
}

}  // namespace

long ArrayController::getSenseFeaturePage(const std::vector<uint8_t>& senseFeature, uint8_t page,
                                           uint8_t subpage) {
  const std::size_t stated = common::ByteView(senseFeature).u16le(2).value_or(0);
  if (stated < 8) return -1;
  // Never past the bytes the controller returned, whatever it states.
  const std::size_t end = std::min(stated, senseFeature.size());
  std::size_t cursor = 4;
  while (cursor + 4 <= end) {
    if (senseFeature[cursor] == page && senseFeature[cursor + 1] == subpage) return static_cast<long>(cursor);
    cursor += 4 + static_cast<std::size_t>(common::ByteView(senseFeature).u16le(cursor + 2).value_or(0));
  }
  return -1;
}

bool ArrayController::isControllerModeFieldValid(const std::vector<uint8_t>& identify) {
  return bit(identify, 186, 4) && common::ByteView(identify).u32le(240).value_or(0) > 292 && identify.size() > 292;
}

bool ArrayController::isEvenMoreControllerFlagsValid(const std::vector<uint8_t>& identify) {
  return identify.size() >= 244 && bit(identify, 186, 4) && common::ByteView(identify).u32le(240).value_or(0) > 268;
}

void ArrayController::InitializeSupport(const std::vector<uint8_t>& identify,
                                        const std::vector<uint8_t>& senseFeature, bool useSenseFeature) {
  if (useSenseFeature) {
    const long at = getSenseFeaturePage(senseFeature, 2, 1);
    // Only a page whose own length covers the bytes read, inside the buffer.
    const std::size_t end = std::min<std::size_t>(common::ByteView(senseFeature).u16le(2).value_or(0), senseFeature.size());
    if (at >= 0 && common::ByteView(senseFeature).u16le(at + 2).value_or(0) >= 8 && static_cast<std::size_t>(at) + 12 <= end) {
      const std::size_t p = static_cast<std::size_t>(at);
      const uint32_t features = common::ByteView(senseFeature).u32le(p + 8).value_or(0);
      m_over2TB = bit(senseFeature, p + 4, 5);
      m_splitMirror = bit(senseFeature, p + 4, 6);
      m_extendedDriveMap = bit(senseFeature, p + 5, 3);
      m_raid5Supported = (features >> 3 & 1) != 0;
      m_allowNWayMirror = (features >> 10 & 1) != 0;
      m_allowRAID56 = true;
    }
  } else {
    m_extendedDriveMap = bit(identify, 145, 6);
    m_raid5Supported = m_allowRAID56 = !bit(identify, 184, 0);
    m_over2TB = bit(identify, 145, 7);
    m_splitMirror = bit(identify, 145, 4);
    m_allowNWayMirror = bit(identify, 123, 1);
  }
  m_raidMode = true;
  if (isControllerModeFieldValid(identify) && identify[292] != 0 && identify[292] != 2) m_raidMode = false;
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
