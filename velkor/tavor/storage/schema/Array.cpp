#include "velkor/tavor/storage/schema/Array.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "velkor/tavor/storage/schema/ArrayController.h"
#include "velkor/tavor/storage/schema/BmicCommandTemplates.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Schema {

namespace A = Interface::StorageMod::Array;

Array::Array(uint16_t number, const LogicalDriveMap& logicalDrives, const PhysicalDriveMap& data,
             const PhysicalDriveMap& transientData, const PhysicalDriveMap& spares,
             const PhysicalDriveMap& activeSpares, const PhysicalDriveMap& failed,
             const Common::list<LogicalDriveDetails>& details, ArraySpareType spareType,
             bool acceleratedIO)
    : m_details(details),
      m_number(number),
      m_logicalDrives(logicalDrives),
      m_data(data),
      m_transientData(transientData),
      m_spares(spares),
      m_activeSpares(activeSpares),
      m_failed(failed),
      m_spareType(spareType),
      m_acceleratedIO(acceleratedIO) {
  publishType(A::ATTR_VALUE_TYPE_ARRAY);
  char text[8];
  std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(number));
  publish(A::ATTR_NAME_ARRAY_NUMBER, text);
  if (spareType == SPARE_DEDICATED) publish(A::ATTR_NAME_SPARE_REBUILD_MODE, A::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED);
  if (spareType == SPARE_ROAMING) publish(A::ATTR_NAME_SPARE_REBUILD_MODE, A::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING);
}

bool Array::operator==(const Core::Device& other) const {
  const auto* o = dynamic_cast<const Array*>(&other);
  if (o == nullptr) return false;
  if (o->m_data.bits == m_data.bits) {
    // Arrays without data drives (all failed or missing) are told apart by
    // their numbers: two of them must not merge.
    const bool noDataDrives = std::all_of(m_data.bits.begin(), m_data.bits.end(),
                                          [](uint8_t b) { return b == 0; });
    return !noDataDrives || o->m_number == m_number;
  }
  if (o->m_logicalDrives.bits != m_logicalDrives.bits) return false;
  for (std::size_t i = 0; i < std::min(m_data.bits.size(), o->m_data.bits.size()); ++i)
    if ((m_data.bits[i] & o->m_data.bits[i]) != 0) return true;
  return false;
}

void Array::UpdateWith(Common::shared_ptr<Core::Device> discovered) {
  const auto* o = dynamic_cast<const Array*>(discovered.get());
  if (o == this) {
    m_deleted = false;
    return;
  }
  if (o == nullptr) return;
  m_number = o->m_number;
  m_logicalDrives = o->m_logicalDrives;
  m_data = o->m_data;
  m_transientData = o->m_transientData;
  m_spares = o->m_spares;
  m_activeSpares = o->m_activeSpares;
  m_failed = o->m_failed;
  m_spareType = o->m_spareType;
  m_details = o->m_details;
  m_acceleratedIO = o->m_acceleratedIO;
  m_deleted = false;
}

std::string Array::toStringImpl() const {
  std::string prefix;
  if (hasParent()) {
    Common::shared_ptr<Core::Device> controller = storageSystemFinder(pParent());
    if (controller.get() != nullptr) prefix = controller->toString();
  }
  return prefix + ",A:" + std::to_string(m_number);
}

std::string Array::driveTypeMixing(const uint8_t& code) {
  static const char* const kValues[] = {
      "NOT_ALLOWED", "NO_RESTRICTION", "SAS_HDD_ONLY", "SATA_HDD_ONLY", "SSD_ONLY",
      "SAS_SSD_ONLY", "SATA_SSD_ONLY", "SAS_ONLY",     "SATA_ONLY",     "NVME_ONLY"};
  return std::string("ATTR_VALUE_DRIVE_TYPE_MIXING_") + (code <= 9 ? kValues[code] : "NOT_ALLOWED");
}

namespace {
// Offsets in the cache configuration status.
constexpr std::size_t kReadCacheSize = 4, kWriteCacheSize = 6, kTotalMemorySize = 38,
                      kShiftFactor = 217, kDefaultRead = 226, kDefaultWrite = 227;

uint16_t get16(const uint8_t* b, std::size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
void put16(uint8_t* b, std::size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
}  // namespace

uint16_t Array::writeCacheSize(uint16_t totalMemory, double writePercent) {
  if (!(writePercent > 0)) return 0;  // also a percent that is not a number
  if (writePercent > 100) writePercent = 100;
  const uint64_t size = static_cast<uint64_t>(static_cast<double>(totalMemory) * writePercent / 100.0);
  return static_cast<uint16_t>(std::min<uint64_t>(size, totalMemory));
}

void Array::ResetCachePctsToDefault(Array& array, Core::OperationReturn& result) {
  SenseControllerCommand<SenseControllerCacheConfigStatusTrait> sense;
  if (!DeviceCommandReturn::executeCommand(sense, array, result)) return;
  std::vector<uint8_t> status(sense.data(), sense.data() + sense.capacity());
  double r = status[kDefaultRead], w = status[kDefaultWrite];
  if (r == 0 && w == 0) {
    r = 10;
    w = 90;
  }
  Common::shared_ptr<Core::Device> controller = arrayControllerFinder(array.getDevicePtr());
  if (controller.get() != nullptr) {
    const double m = ArrayController::calculateMaxWritePercent(*controller, ArrayController::NBWC_CONTROLLER);
    if (w > m) {
      r = 100 - m;
      w = m;
    }
  }
  // The shift factor scales the total and the result alike: the share is the
  // same without it, and cannot wrap.
  const uint16_t total = get16(status.data(), kTotalMemorySize);
  const uint16_t write = writeCacheSize(total, w);
  put16(status.data(), kWriteCacheSize, write);
  put16(status.data(), kReadCacheSize, 0);
  if (r > 0) put16(status.data(), kReadCacheSize, static_cast<uint32_t>(total - write));
  SetControllerCommand<SetControllerCacheConfigStatusTrait> set(status.data(), status.size());
  DeviceCommandReturn::executeCommand(set, array, result);
}

}  // namespace Schema
