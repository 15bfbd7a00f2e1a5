// How a logical drive is accelerated: the controller cache (from the
// cache-disabled map) or an SSD cache (as its cache LUN or its primary LUN),
// with the SSD cache's state, policy, algorithm, line size and flush progress.
#include <string>

#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ReadLogicalDriveInfo.h"
#include "velkor/tavor/storage/operations/read/SSDCacheSenseCommands.h"
#include "velkor/tavor/storage/schema/Finders.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Operations {

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
using namespace controller_info;

// Bit n of the cache-disabled map: the 32-bit map, or the extended map at
// its offset when the fixed length passes 9; a bit outside the map, or
// outside the bytes received, counts as clear.
bool disabledFor(const ReadLogicalDriveInfo::Bytes& cache, uint16_t number) {
  std::size_t at = 0, bits = 32;
  if (u32At(cache, 24) > 9) {
    at = u16At(cache, 9);
    bits = (static_cast<std::size_t>(u16At(cache, 20)) + 7) / 8 * 8;
  }
  if (number >= bits) return false;
  return (u8At(cache, at + number / 8) >> (number % 8)) & 1u;
}

const char* cacheState(uint8_t code) {
  switch (code) {
    case 1: return LD::ATTR_VALUE_LU_CACHE_STATE_GOOD;
    case 2: return LD::ATTR_VALUE_LU_CACHE_STATE_LIMITED;
    case 3: return LD::ATTR_VALUE_LU_CACHE_STATE_DDR_UNSAFE;
    case 4: return LD::ATTR_VALUE_LU_CACHE_STATE_CACHE_LUN_OFFLINE;
    case 8: return LD::ATTR_VALUE_LU_CACHE_STATE_PRIMARY_LUN_OFFLINE;
    case 16: return LD::ATTR_VALUE_LU_CACHE_STATE_DESTROYED;
    case 32: return LD::ATTR_VALUE_LU_CACHE_STATE_FLUSHING;
    case 64: return LD::ATTR_VALUE_LU_CACHE_STATE_CONFIGURING;
    case 128: return LD::ATTR_VALUE_LU_CACHE_STATE_PAIR_FAIL_AT_POWERUP;
    default: return LD::ATTR_VALUE_LU_CACHE_STATE_UNKNOWN;
  }
}

const char* writePolicy(uint8_t code) {
  switch (code) {
    case 1: return LD::ATTR_VALUE_CACHE_WRITE_POLICY_READONLY;
    case 2: return LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH;
    case 3: return LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK;
    default: return LD::ATTR_VALUE_CACHE_WRITE_POLICY_UNKNOWN;
  }
}

// Reasons 2, 3 and 6 have no value of their own here: they show as unknown.
const char* writePolicyStatus(uint8_t reason) {
  switch (reason) {
    case 0: return LD::ATTR_VALUE_CACHE_WRITE_POLICY_STATUS_OK;
    case 1: return LD::ATTR_VALUE_CACHE_WRITE_POLICY_STATUS_DDR_UNSAFE;
    case 4: return LD::ATTR_VALUE_CACHE_WRITE_POLICY_STATUS_CACHE_LUN_DEGRADED;
    case 5: return LD::ATTR_VALUE_CACHE_WRITE_POLICY_STATUS_DDR_UNSAFE_AND_LUN_DEGRADED;
    default: return LD::ATTR_VALUE_CACHE_WRITE_POLICY_STATUS_UNKNOWN;
  }
}

const char* requestedPolicy(uint8_t code) {
  switch (code) {
    case 1: return LD::ATTR_VALUE_CACHE_WRITE_POLICY_REQUESTED_READONLY;
    case 2: return LD::ATTR_VALUE_CACHE_WRITE_POLICY_REQUESTED_WRITETHROUGH;
    case 3: return LD::ATTR_VALUE_CACHE_WRITE_POLICY_REQUESTED_WRITEBACK;
    default: return LD::ATTR_VALUE_CACHE_WRITE_POLICY_REQUESTED_UNKNOWN;
  }
}

const char* algorithm(uint8_t code) {
  switch (code) {
    case 1: return LD::ATTR_VALUE_CACHE_ALGORITHM_HASHING;
    case 2: return LD::ATTR_VALUE_CACHE_ALGORITHM_HASHING2;
    case 3: return LD::ATTR_VALUE_CACHE_ALGORITHM_REGIONAL;
    case 4: return LD::ATTR_VALUE_CACHE_ALGORITHM_SIMPLE;
    default: return LD::ATTR_VALUE_CACHE_ALGORITHM_UNKNOWN;
  }
}

// The association and the two LUN numbers; Y (served by an SSD cache) for
// a primary LUN. False when the drive is neither.
bool associate(Schema::LogicalDrive& drive, uint8_t bits, uint16_t other, bool& accelerated) {
  const uint16_t own = drive.logicalDriveNumber();
  if (bits & 0x01) {
    publish(drive, LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN);
    publish(drive, LD::ATTR_NAME_PRIMARY_LUN, u16Value(other));
    publish(drive, LD::ATTR_NAME_CACHE_LUN, u16Value(own));
    return true;
  }
  if (bits & 0x02) {
    publish(drive, LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN);
    publish(drive, LD::ATTR_NAME_CACHE_LUN, u16Value(other));
    publish(drive, LD::ATTR_NAME_PRIMARY_LUN, u16Value(own));
    accelerated = true;
    return true;
  }
  return false;
}

}  // namespace

void ReadLogicalDriveInfo::publishAcceleratorInfo(Schema::LogicalDrive& drive, const Bytes& c) {
  Common::shared_ptr<Core::Device> controller = arrayControllerFinder(drive.getDevicePtr());
  auto controllerHas = [&](const char* name, const char* value) {
    return controller.get() != nullptr && controller->getValueFor(name) == value;
  };
  const bool permanentlyDisabled = controllerHas(AC::ATTR_NAME_CACHE_STATUS, AC::ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED);
  const uint16_t number = drive.logicalDriveNumber();

  bool arrayAccelerator = false;
  SenseControllerCommand<SenseControllerCacheConfigStatusTrait> status;
  if (status(drive)) {
    const Bytes cache(status.data(), status.data() + status.capacity());
    arrayAccelerator = !permanentlyDisabled && u8At(cache, 8) == 0 && !disabledFor(cache, number);
  }
  publish(drive, LD::ATTR_NAME_ARRAY_ACCELERATOR,
          arrayAccelerator ? LD::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED : LD::ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED);

  const bool ssdCaching = controllerHas(AC::ATTR_NAME_SSD_CACHING_SUPPORTED, AC::ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE);
  for (const char* n : {LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_NAME_PRIMARY_LUN, LD::ATTR_NAME_CACHE_LUN,
                        LD::ATTR_NAME_LU_CACHE_STATE, LD::ATTR_NAME_CACHE_ALGORITHM, LD::ATTR_NAME_CACHE_WRITE_POLICY,
                        LD::ATTR_NAME_SSD_CACHING_CACHE_LINE_SIZE_KB, LD::ATTR_NAME_DIRTY_CACHE_LINES,
                        LD::ATTR_NAME_STARTING_DIRTY_CACHE_LINES, LD::ATTR_NAME_CACHE_FLUSH_PROGRESS_PERCENT})
    drive.Clear(n);

  const uint8_t bits = u8At(c, 268);
  const uint16_t other = u16At(c, 271);
  bool accelerated = false;
  if (!ssdCaching) {
    if (u32At(c, 264) > 268 && bits != 0) {
      if (associate(drive, bits, other, accelerated))
        publish(drive, LD::ATTR_NAME_CACHE_WRITE_POLICY, writePolicy(u8At(c, 274)));
    } else {
      publish(drive, LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_NONE);
    }
  } else if (bits == 0) {
    publish(drive, LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_NONE);
  } else {
    const bool cacheLun = bits & 0x01, primaryLun = bits & 0x02;
    bool ended = false;
    SenseControllerCacheConfigStatistics statistics(number);
    if (statistics(drive)) {
      const Bytes s(statistics.data(), statistics.data() + statistics.capacity());
      const uint8_t state = u8At(s, 3);
      if (state == 16 && !cacheLun) {
        if (primaryLun) publish(drive, LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_NONE);
        ended = true;
      } else {
        publish(drive, LD::ATTR_NAME_LU_CACHE_STATE, cacheState(state));
        const uint32_t dirty = u32At(s, 4), starting = u32At(s, 108);
        if (cacheLun || primaryLun) publish(drive, LD::ATTR_NAME_DIRTY_CACHE_LINES, decimal(dirty));
        if (starting != 0) {
          publish(drive, LD::ATTR_NAME_STARTING_DIRTY_CACHE_LINES, decimal(starting));
          char text[64];
          std::snprintf(text, sizeof text, "%f",
                        (static_cast<double>(starting) - static_cast<double>(dirty)) / static_cast<double>(starting));
          publish(drive, LD::ATTR_NAME_CACHE_FLUSH_PROGRESS_PERCENT, std::string(text));
        }
        if (state == 16) {  // a destroyed cache LUN
          if (primaryLun) publish(drive, LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_NONE);
          ended = true;
        }
      }
    }
    if (!ended && associate(drive, bits, other, accelerated)) {
      publish(drive, LD::ATTR_NAME_CACHE_WRITE_POLICY, writePolicy(u8At(c, 274)));
      SenseControllerCacheConfigSettings settings(primaryLun ? other : number);
      if (settings(drive) && !controllerHas(AC::ATTR_NAME_SSD_CACHING_VERSION, "1")) {
        const Bytes s(settings.data(), settings.data() + settings.capacity());
        publish(drive, LD::ATTR_NAME_CACHE_WRITE_POLICY_STATUS, writePolicyStatus(u8At(s, 14)));
        publish(drive, LD::ATTR_NAME_CACHE_WRITE_POLICY_REQUESTED, requestedPolicy(u8At(s, 13)));
      }
      publish(drive, LD::ATTR_NAME_CACHE_ALGORITHM, algorithm(u8At(c, 273)));
      publish(drive, LD::ATTR_NAME_SSD_CACHING_CACHE_LINE_SIZE_KB, u32Value(u32At(c, 275) >> 1));
    }
  }
  const char* summary = accelerated          ? LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_SSD_CACHE
                        : arrayAccelerator   ? LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_CONTROLLER_CACHE
                        : (u8At(c, 26) & 8)  ? LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS
                                             : LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_ALL_DISABLED;
  publish(drive, LD::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, summary);
}

}  // namespace Operations
