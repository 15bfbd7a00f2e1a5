// The split cache and backup status support, and SSD caching of logical
// units: support, version, the RAID levels it handles, its memory, its
// caching algorithms, cache-line sizes and strip/stripe limits.
//
// Decisions beyond the plain steps:
// - Each publisher removes what it owns first, so that SSD caching, the
//   split cache or its read allocation error never outlive a controller
//   that stopped reporting them.
// - A page member is read only when the page's length covers it; an
//   uncovered cache-line byte reads as 0.
#include <cstdint>
#include <cstdio>
#include <string>

#include "velkor/tavor/storage/operations/helpers/CapabilityMask.h"
#include "velkor/tavor/storage/operations/read/CommandBytes.h"
#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ControllerPowerAndCache.h"
#include "velkor/tavor/storage/operations/read/SSDCacheSenseCommands.h"
#include "velkor/tavor/storage/schema/DeviceCommandReturn.h"

// The LU cache RAM information: C1h with LUN byte 1, subcommand 3.
class SenseControllerCacheRamInfo : public SenseControllerCacheConfigStatusBase {
 public:
  SenseControllerCacheRamInfo() : SenseControllerCacheConfigStatusBase(3, 0) {}
};

namespace Operations::controller_info {

namespace {

constexpr const char* kCacheInfoAttributes[] = {
    "ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR",
    "ATTR_NAME_HAS_SPLITCACHE",
    "ATTR_NAME_BACKUP_POWER_AND_FENLOW_BACKUP_STATUS_SUPPORTED",
};

constexpr const char* kLUCacheAttributes[] = {
    "ATTR_NAME_SSD_CACHING_SUPPORTED",
    "ATTR_NAME_SSD_CACHING_VERSION",
    "ATTR_NAME_SSD_CACHING_RAID1_RAID10_ENABLED",
    "ATTR_NAME_SSD_CACHING_RAID5_RAID50_ENABLED",
    "ATTR_NAME_SSD_CACHING_RAID6_RAID60_ENABLED",
    "ATTR_NAME_SSD_CACHING_RAID5_WRITEBACK_ENABLED",
    "ATTR_NAME_SSD_CACHING_4K_DATA_VOLS_SUPPORTED",
    "ATTR_NAME_SSD_CACHING_4K_CACHE_VOLS_SUPPORTED",
    "ATTR_NAME_SSD_CACHING_MEMORY_AVAILABLE",
    "ATTR_NAME_SSD_CACHING_MEMORY_USED",
    "ATTR_NAME_SSD_CACHING_CONFIG_CACHE_LINE_SUPPORTED",
    "ATTR_NAME_SSD_CACHING_64KB_CACHE_LINE_SUPPORTED",
    "ATTR_NAME_SSD_CACHING_128KB_CACHE_LINE_SUPPORTED",
    "ATTR_NAME_SSD_CACHING_256KB_CACHE_LINE_SUPPORTED",
    "ATTR_NAME_SSD_CACHING_MAX_STRIP_SIZE_KB",
    "ATTR_NAME_SSD_CACHING_MIN_STRIP_SIZE_KB",
    "ATTR_NAME_SSD_CACHING_MAX_STRIPE_SIZE_KB",
    "ATTR_NAME_SSD_CACHING_MIN_STRIPE_SIZE_KB",
};

// The six attributes of one caching algorithm record, "ALGO<k>" in the name.
constexpr const char* kAlgorithmFields[] = {"TYPE", "BYTES_PER_CACHE_LINE", "FIXED_HEADER_SIZE",
                                            "DATAVOLS_PER_CACHEVOL", "MAXCACHEVOL_BITS", "MAXDATAVOL_BITS"};

std::string algorithmName(unsigned k, const char* field) {
  char name[80];
  std::snprintf(name, sizeof name, "ATTR_NAME_SSD_CACHING_ALGO%u_%s", k, field);
  return name;
}

struct LUCache {
  bool supported = false;
  uint8_t version = 0;
  bool raid1 = false, raid5 = false, raid6 = false, raid5WriteBack = false;
  bool cacheLineConfigurable = false;
  bool line64 = true, line128 = false, line256 = false;
  bool stripLimitsValid = false;
  uint32_t maxStrip = 0, minStrip = 0, maxStripe = 0, minStripe = 0;
};

uint32_t pageU32(const FeaturePage& page, std::size_t k) {
  return uint32_t{page.byte(k)} | uint32_t{page.byte(k + 1)} << 8 | uint32_t{page.byte(k + 2)} << 16 |
         uint32_t{page.byte(k + 3)} << 24;
}

LUCache luCacheOf(const Bytes& identify, const Bytes& senseFeature, bool useSenseFeature) {
  LUCache c;
  if (useSenseFeature) {
    const FeaturePage page(senseFeature, true, 1, 2);
    const uint8_t flags = page.byte(4);
    if (!page.counts() || (flags & 0x20) == 0) return c;
    c.supported = true;
    c.raid1 = flags & 0x02;
    c.raid5 = flags & 0x04;
    c.raid6 = flags & 0x08;
    c.raid5WriteBack = flags & 0x10;
    c.version = page.length() >= 3 ? page.byte(6) : 0;
    if (page.length() >= 16) {
      c.stripLimitsValid = true;
      c.maxStrip = pageU32(page, 7);
      c.minStrip = pageU32(page, 11);
      c.maxStripe = pageU32(page, 15);
      c.minStripe = pageU32(page, 19);
    }
    if (flags & 0x80) {
      const uint8_t lines = page.byte(23);
      c.cacheLineConfigurable = true;
      c.line64 = lines & 0x01;
      c.line128 = lines & 0x02;
      c.line256 = lines & 0x04;
    }
    return c;
  }
  const uint8_t bits = u8At(identify, identify::kFeaturesSupported + 6);
  if ((bits & 0x01) == 0) return c;
  c.supported = true;
  c.version = u8At(identify, identify::kFeaturesSupported + 7);
  if (c.version >= 2) {
    c.raid1 = bits & 0x02;
    c.raid5 = bits & 0x04;
    c.raid6 = bits & 0x08;
    c.raid5WriteBack = bits & 0x10;
  }
  return c;
}

// Memory and algorithm records of the LU cache RAM information; nothing
// when the sense fails.
void publishCacheRamInfo(Schema::ArrayController& controller) {
  SenseControllerCacheRamInfo command;
  Core::OperationReturn own;
  if (!DeviceCommandReturn::executeCommand(command, controller, own) || !own) return;
  const Bytes b = commandBytes(command);
  set(controller, "ATTR_NAME_SSD_CACHING_MEMORY_AVAILABLE", u32Value(u32At(b, 7)));
  set(controller, "ATTR_NAME_SSD_CACHING_MEMORY_USED", u32Value(u32At(b, 3)));
  const uint16_t valid = u16At(b, 0);
  const unsigned records = valid < 9 ? 0 : (valid - 9u) / 7u;
  for (unsigned k = 0; k < records && k < 4; ++k) {
    const std::size_t at = 11 + 7 * k;
    const Core::AttributeValue values[] = {u8Value(u8At(b, at)),      u8Value(u8At(b, at + 1)),
                                           u16Value(u16At(b, at + 2)), u8Value(u8At(b, at + 4)),
                                           u8Value(u8At(b, at + 5)),  u8Value(u8At(b, at + 6))};
    for (std::size_t f = 0; f < std::size(kAlgorithmFields); ++f)
      set(controller, algorithmName(k, kAlgorithmFields[f]).c_str(), values[f]);
  }
}

Core::AttributeValue s32Value(int32_t value) { return Core::AttributeValue(Common::Any(value)); }

}  // namespace

void publishCacheInfo(Schema::ArrayController& controller, const Bytes& identify, const Bytes& senseFeature,
                      bool useSenseFeature) {
  for (const char* name : kCacheInfoAttributes) controller.Clear(name);
  const bool vantleMode = controller.isVantleArrayMode();
  bool splitCache = false, backupStatus = false, readAllocationError = false;
  if (useSenseFeature) {
    const FeaturePage page(senseFeature, true, 1, 1);
    const uint8_t flags = page.counts() ? page.byte(4) : 0;
    splitCache = flags & 0x02;
    backupStatus = flags & 0x10;
    readAllocationError = splitCache && (flags & 0x01);
  } else {
    splitCache = identify::evenMoreFlag(identify, 13);
    readAllocationError = splitCache && identify::evenMoreFlag(identify, 26);
  }
  if (readAllocationError)
    set(controller, "ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR", "ATTR_VALUE_SPLITCACHE_READ_ALLOCATION_ERROR_TRUE");
  if (vantleMode) setFlag(controller, "ATTR_NAME_HAS_SPLITCACHE", splitCache);
  setFlag(controller, "ATTR_NAME_BACKUP_POWER_AND_FENLOW_BACKUP_STATUS_SUPPORTED", backupStatus);
}

void publishLUCacheSupport(Schema::ArrayController& controller, const Bytes& identify, const Bytes& senseFeature,
                           bool useSenseFeature) {
  for (const char* name : kLUCacheAttributes) controller.Clear(name);
  for (unsigned k = 0; k < 4; ++k)
    for (const char* field : kAlgorithmFields) controller.Clear(algorithmName(k, field));
  if (!controller.isVantleArrayMode()) return;
  const LUCache c = luCacheOf(identify, senseFeature, useSenseFeature);
  const bool effective = c.supported && Interface::StorageMod::GlobalCapabilityMaskClass::m_VantleCacheSupport != 0;
  setFlag(controller, "ATTR_NAME_SSD_CACHING_SUPPORTED", effective);
  if (!effective) return;
  set(controller, "ATTR_NAME_SSD_CACHING_VERSION", u8Value(c.version));
  setFlag(controller, "ATTR_NAME_SSD_CACHING_RAID1_RAID10_ENABLED", c.raid1);
  setFlag(controller, "ATTR_NAME_SSD_CACHING_RAID5_RAID50_ENABLED", c.raid5);
  setFlag(controller, "ATTR_NAME_SSD_CACHING_RAID6_RAID60_ENABLED", c.raid6);
  setFlag(controller, "ATTR_NAME_SSD_CACHING_RAID5_WRITEBACK_ENABLED", c.raid5WriteBack);
  setFlag(controller, "ATTR_NAME_SSD_CACHING_4K_DATA_VOLS_SUPPORTED", false);
  setFlag(controller, "ATTR_NAME_SSD_CACHING_4K_CACHE_VOLS_SUPPORTED", false);
  publishCacheRamInfo(controller);
  setFlag(controller, "ATTR_NAME_SSD_CACHING_CONFIG_CACHE_LINE_SUPPORTED", c.cacheLineConfigurable);
  setFlag(controller, "ATTR_NAME_SSD_CACHING_64KB_CACHE_LINE_SUPPORTED", c.line64);
  setFlag(controller, "ATTR_NAME_SSD_CACHING_128KB_CACHE_LINE_SUPPORTED", c.line128);
  setFlag(controller, "ATTR_NAME_SSD_CACHING_256KB_CACHE_LINE_SUPPORTED", c.line256);
  if (c.stripLimitsValid) {
    set(controller, "ATTR_NAME_SSD_CACHING_MAX_STRIP_SIZE_KB", u32Value(c.maxStrip));
    set(controller, "ATTR_NAME_SSD_CACHING_MIN_STRIP_SIZE_KB", u32Value(c.minStrip));
    if (!c.cacheLineConfigurable) {
      set(controller, "ATTR_NAME_SSD_CACHING_MAX_STRIPE_SIZE_KB", u32Value(c.maxStripe));
      set(controller, "ATTR_NAME_SSD_CACHING_MIN_STRIPE_SIZE_KB", u32Value(c.minStripe));
    }
  } else {
    set(controller, "ATTR_NAME_SSD_CACHING_MAX_STRIP_SIZE_KB", s32Value(64));
    set(controller, "ATTR_NAME_SSD_CACHING_MIN_STRIP_SIZE_KB", s32Value(8));
    set(controller, "ATTR_NAME_SSD_CACHING_MAX_STRIPE_SIZE_KB", s32Value(64));
    set(controller, "ATTR_NAME_SSD_CACHING_MIN_STRIPE_SIZE_KB", s32Value(64));
  }
}

}  // namespace Operations::controller_info
