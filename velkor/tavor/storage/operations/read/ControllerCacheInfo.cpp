// The controller cache: whether cache operations are supported, its sizes,
// the read/write ratio (current and default), the transformation cache, and
// the drive write-cache policies.
#include <cstdint>
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "velkor/tavor/common/Conversion.h"
#include "velkor/tavor/storage/operations/read/ControllerBuffers.h"
#include "velkor/tavor/storage/operations/read/ReadArrayControllerInfo.h"
#include "velkor/tavor/storage/schema/StorageNames.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
using namespace controller_info;

// CACHE CONFIG STATUS fields read here.
namespace cache {
constexpr std::size_t kReadCacheSize = 4, kWriteCacheSize = 6, kTotalMemorySize = 38, kBatteryCount = 40;
constexpr std::size_t kParityReadErrors = 44, kParityWriteErrors = 46, kBoardPresent = 210;
constexpr std::size_t kShiftFactor = 217, kNonBatteryBackedMemorySize = 218;
constexpr std::size_t kPercentRead = 224, kPercentWrite = 225, kDefaultPercentRead = 226, kDefaultPercentWrite = 227;
}  // namespace cache

// A memory-size field scaled to KiB (32-bit arithmetic, the shift taken
// modulo 32).
uint32_t scaledKiB(const ReadArrayControllerInfo::Bytes& c, std::size_t field) {
  return static_cast<uint32_t>(u16At(c, field)) << (u8At(c, cache::kShiftFactor) % 32);
}

struct CacheSizes {
  uint32_t r, w, t, n, b;
  explicit CacheSizes(const ReadArrayControllerInfo::Bytes& c)
      : r(scaledKiB(c, cache::kReadCacheSize)),
        w(scaledKiB(c, cache::kWriteCacheSize)),
        t(scaledKiB(c, cache::kTotalMemorySize)),
        n(scaledKiB(c, cache::kNonBatteryBackedMemorySize)),
        // The battery-backed part; none when the figures disagree (N > T).
        b(n < t ? t - n : 0) {}
};

std::string ratioText(uint32_t readPercent, uint32_t writePercent) {
  return "ATTR_VALUE_CACHE_RATIO_" + decimal(readPercent) + "_" + decimal(writePercent);
}

// A firmware version as its dot-separated numbers ("6.08" -> 6, 8); empty
// when the text does not start with a digit.
std::vector<unsigned long> versionNumbers(const std::string& text) {
  std::vector<unsigned long> numbers;
  std::size_t i = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    unsigned long value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      value = value * 10 + static_cast<unsigned long>(text[i] - '0');
      if (value > 1000000000ul) value = 1000000000ul;
      ++i;
    }
    numbers.push_back(value);
    if (i + 1 < text.size() && text[i] == '.' && std::isdigit(static_cast<unsigned char>(text[i + 1]))) ++i;
    else break;
  }
  return numbers;
}

// The version text is a version below the minimum; a text that is no version
// is never below.
bool versionBelow(const std::string& text, const std::string& minimum) {
  const std::vector<unsigned long> v = versionNumbers(text), m = versionNumbers(minimum);
  if (v.empty()) return false;
  for (std::size_t i = 0; i < std::max(v.size(), m.size()); ++i) {
    const unsigned long a = i < v.size() ? v[i] : 0, b = i < m.size() ? m[i] : 0;
    if (a != b) return a < b;
  }
  return false;
}

// Controllers whose surface analysis needs at least this firmware, in the
// order they are tested.
struct SurfaceAnalysisRow {
  const char* controllerName;
  const char* minimumVersion;
};
constexpr SurfaceAnalysisRow kSurfaceAnalysisFirmware[] = {
    {"ATTR_VALUE_CONTROLLER_NAME_ARLAN", "6.26"},    {"ATTR_VALUE_CONTROLLER_NAME_ARLAN_E", "6.26"},
    {"ATTR_VALUE_CONTROLLER_NAME_BESSK", "8.55"},    {"ATTR_VALUE_CONTROLLER_NAME_BESSK_E", "8.55"},
    {"ATTR_VALUE_CONTROLLER_NAME_CALDER", "8.55"},   {"ATTR_VALUE_CONTROLLER_NAME_CORRAH", "6.44"},
    {"ATTR_VALUE_CONTROLLER_NAME_CALDER_E", "8.55"},
};

bool cacheUsable(const Core::Device& controller) {
  return controller.getValueFor(AC::ATTR_NAME_CACHE_OPERATIONS_SUPPORTED) == AC::ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_TRUE &&
         (controller.getValueFor(AC::ATTR_NAME_IS_SOFTWARE_RAID) == AC::ATTR_VALUE_IS_SOFTWARE_RAID_FALSE ||
          controller.getValueFor(AC::ATTR_NAME_CACHE_BOARD_PRESENT) == AC::ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE);
}

}  // namespace

// Without a total size the shares cannot be computed: the split is then read
// 100, write 0, as for a cache with no read or write part.
void ReadArrayControllerInfo::GetReadWriteCachePercent(const Bytes& c, uint8_t& readPercent, uint8_t& writePercent) {
  const uint8_t pr = u8At(c, cache::kPercentRead), pw = u8At(c, cache::kPercentWrite);
  if (static_cast<unsigned>(pr) + pw == 100) {
    readPercent = pr;
    writePercent = pw;
    return;
  }
  const CacheSizes s(c);
  if ((s.r == 0 && s.w == 0) || s.t == 0) {
    readPercent = 100;
    writePercent = 0;
    return;
  }
  readPercent = Conversion::clampPercentage(static_cast<uint8_t>(s.r * 100u / s.t));
  writePercent = Conversion::clampPercentage(static_cast<uint8_t>(s.w * 100u / s.t));
}

bool ReadArrayControllerInfo::areCacheOperationsSupported(const Bytes& identify, const Bytes& c,
                                                          const Bytes& senseFeature, bool useSenseFeature) {
  if (useSenseFeature) {
    const FeaturePage p(senseFeature, true, 0x01, 0x01);
    return p.counts() && p.bit(4, 2);
  }
  if (isExtraControllerFlagsValid(identify)) return !bitAt(identify, identify::kExtraControllerFlags, 7);
  return u8At(c, cache::kBoardPresent) != 0;
}

void ReadArrayControllerInfo::publishCacheRatioInfo(Core::Device& controller, const Bytes& identify, const Bytes& c) {
  const CacheSizes s(c);
  std::string defaultRatio = AC::ATTR_VALUE_CACHE_RATIO_50_50;
  if (controller.hasAttributeAndIsTrue(AC::ATTR_NAME_CACHE_MEMORY_NOT_FULLY_BATTERY_BACKED)) {
    const uint8_t m = static_cast<uint8_t>(static_cast<int>(
        Schema::ArrayController::calculateMaxWritePercent(controller, Schema::ArrayController::NBWC_BATTERY_BACKED)));
    const uint8_t w = static_cast<uint8_t>(m / 5 * 5);
    defaultRatio = ratioText(static_cast<uint8_t>(100 - w), w);
  }
  const uint8_t defaultRead = u8At(c, cache::kDefaultPercentRead), defaultWrite = u8At(c, cache::kDefaultPercentWrite);
  if (s.t == s.n) {
    defaultRatio = AC::ATTR_VALUE_CACHE_RATIO_100_0;
  } else if (defaultRead != 0 || defaultWrite != 0) {
    const uint8_t w = static_cast<uint8_t>(defaultWrite / 5 * 5);
    defaultRatio = ratioText(static_cast<uint8_t>(100 - w), w);
  }
  set(controller, "ATTR_NAME_DEFAULT_CACHE_RATIO", defaultRatio);
  std::string current = defaultRatio;
  if (identify::configuredLogicalDrives(identify) != 0) {
    uint8_t r = 0, w = 0;
    GetReadWriteCachePercent(c, r, w);
    if (w % 5 != 0) {
      w = static_cast<uint8_t>(w / 5 * 5);
      r = static_cast<uint8_t>(100 - w);
    }
    current = ratioText(r, w);
  }
  set(controller, AC::ATTR_NAME_CACHE_RATIO, current);
}

void ReadArrayControllerInfo::publishCacheSizeInfo(Schema::ArrayController& controller, const Bytes& c,
                                                   const Bytes& identify, const Bytes& senseFeature,
                                                   bool useSenseFeature, bool splitCache) {
  if (!controller.isVantleArrayMode() &&
      !(controller.hasTransformationMemory() && controller.getPowerlessTransformSupport()))
    return;
  const CacheSizes s(c);
  if (cacheUsable(controller)) {
    publish(controller, AC::ATTR_NAME_CACHE_PARITY_READ_ERRORS, decimal(u16At(c, cache::kParityReadErrors)));
    publish(controller, AC::ATTR_NAME_CACHE_PARITY_WRITE_ERRORS, decimal(u16At(c, cache::kParityWriteErrors)));
  }
  auto sizes = [&](const char* blocks, const char* kib, uint32_t value) {
    publish(controller, blocks, decimal(value * 2u));
    publish(controller, kib, decimal(value));
  };
  bool readWrite = splitCache;
  if (!splitCache) {
    sizes(AC::ATTR_NAME_CACHE_SIZE_TOTAL, AC::ATTR_NAME_CACHE_SIZE_TOTAL_KB, s.t);
    const unsigned sum = static_cast<unsigned>(u8At(c, cache::kPercentRead)) + u8At(c, cache::kPercentWrite);
    readWrite = sum <= 98 && (s.r != 0 || s.w != 0);
  }
  if (readWrite) {
    sizes(AC::ATTR_NAME_CACHE_SIZE_READ, AC::ATTR_NAME_CACHE_SIZE_READ_KB, s.r);
    sizes(AC::ATTR_NAME_CACHE_SIZE_WRITE, AC::ATTR_NAME_CACHE_SIZE_WRITE_KB, s.w);
  }
  sizes(AC::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BACKED, AC::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BACKED_KB, s.n);
  sizes(AC::ATTR_NAME_CACHE_SIZE_TOTAL_BACKED, AC::ATTR_NAME_CACHE_SIZE_TOTAL_BACKED_KB, s.b);
  const bool notFullyBacked = s.n != 0 && s.n < s.t;
  setFlag(controller, AC::ATTR_NAME_CACHE_MEMORY_NOT_FULLY_BATTERY_BACKED, notFullyBacked);

  uint32_t transformation = 0;
  if (u16At(c, cache::kBatteryCount) != 0) {
    if (controller.getValueFor(AC::ATTR_NAME_BATTERY_STATUS) == AC::ATTR_VALUE_BATTERY_STATUS_OK)
      transformation = controller.hasTransformationMemory() ? controller.getTransformationMemorySize() : s.b;
  } else if (controller.getPowerlessTransformSupport()) {
    transformation = controller.getTransformationMemorySize();
  }

  bool large = false;
  bool surfaceAnalysisUpdate = false;
  if (controller.hasAttribute(AC::ATTR_NAME_FIRMWARE_VERSION) && controller.hasAttribute(AC::ATTR_NAME_CONTROLLER_NAME)) {
    const std::string version = controller.getValueFor(AC::ATTR_NAME_FIRMWARE_VERSION);
    const std::string name = controller.getValueFor(AC::ATTR_NAME_CONTROLLER_NAME);
    if (useSenseFeature) {
      const FeaturePage p(senseFeature, true, 0x0C, 0x01);
      large = p.counts() && p.bit(4, 1);
    } else if ((u8At(identify, identify::kControllerFlags) >> 2) & 1u) {
      large = controller.hasAttributeAndIsTrue(AC::ATTR_NAME_CACHE_OPERATIONS_SUPPORTED) ||
              controller.getPowerlessTransformSupport();
      if (name == AC::ATTR_VALUE_CONTROLLER_NAME_CORRAH && versionBelow(version, "6.08")) large = false;
    }
    for (const SurfaceAnalysisRow& row : kSurfaceAnalysisFirmware) {
      if (name != row.controllerName) continue;
      surfaceAnalysisUpdate = versionBelow(version, row.minimumVersion);
      break;
    }
  }
  setFlag(controller, AC::ATTR_NAME_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE, surfaceAnalysisUpdate);
  uint32_t v = transformation * 2u;
  if (v > 0xFFFF && !large) v = 0xFFFF;
  set(controller, AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, decimal(v));
  set(controller, AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE_KB, decimal(v >> 1));
  setFlag(controller, AC::ATTR_NAME_CACHE_HAS_BBWC, s.b != 0);
  const std::string name = controller.getValueFor(AC::ATTR_NAME_CONTROLLER_NAME);
  if (name != AC::ATTR_VALUE_CONTROLLER_NAME_CORBEL_TARSK && name != AC::ATTR_VALUE_CONTROLLER_NAME_CORBEL_AHCI)
    publishCacheRatioInfo(controller, identify, c);
  if (controller.hasAttributeAndIsTrue(AC::ATTR_NAME_CACHE_MEMORY_NOT_FULLY_BATTERY_BACKED))
    publish(controller, AC::ATTR_NAME_CACHE_RATIO_MAX_WRITE_PERCENT,
            Core::AttributeValue(Common::Any(Schema::ArrayController::calculateMaxWritePercent(
                controller, Schema::ArrayController::NBWC_BATTERY_BACKED))));
}

std::string DecodeDWCPolicy(const std::string& name, const uint8_t* policy) {
  static const char* const kKinds[] = {"ATTR_NAME_DWC_POLICY_SAS_HDD",  "ATTR_NAME_DWC_POLICY_SAS_SSD",
                                       "ATTR_NAME_DWC_POLICY_SATA_HDD", "ATTR_NAME_DWC_POLICY_SATA_SSD",
                                       "ATTR_NAME_DWC_POLICY_NVME_HDD", "ATTR_NAME_DWC_POLICY_NVME_SSD"};
  if (policy == nullptr) return std::string();
  std::size_t kind = 0;
  while (kind < 6 && name.rfind(kKinds[kind], 0) != 0) ++kind;
  if (kind == 6) return std::string();
  unsigned shift = 0;
  if (name.find("UNCONFIGURED") != std::string::npos) shift = 2;
  else if (name.find("CONFIGURED") != std::string::npos) shift = 0;
  else if (name.find("HBA") != std::string::npos) shift = 4;
  switch ((policy[kind] >> shift) & 0x03) {
    case 0: return AC::ATTR_VALUE_DWC_POLICY_DWC_DEFAULT;
    case 1: return AC::ATTR_VALUE_DWC_POLICY_DWC_ENABLE;
    case 2: return AC::ATTR_VALUE_DWC_POLICY_DWC_DISABLE;
    default: return std::string();
  }
}

}  // namespace Operations
